# The partner program "Kullerreihe – Computer": its window, its game through
# a real folder, the adviser and its command line. Under Wine the build tree
# is on drive Z:.
if(WIN32)
  set(Computer_Laufwerk Z:)
endif()
fenster_test(Computer_Test)
target_link_libraries(Computer_Test PRIVATE computer_fenster)
target_compile_definitions(Computer_Test PRIVATE RECHNER_BUCH="${Computer_Laufwerk}${Rechner_Buch_Bau}"
  KULLERREIHE_COMPUTER="${Computer_Laufwerk}$<TARGET_FILE:kullerreihe-computer>")
add_dependencies(Computer_Test kullerreihe-computer)

# The window with its texts, a game it begins and the adviser once more on a
# real X display.
if(NOT WIN32)
  foreach(Funktion IN ITEMS Fenster_Texte Computer_Beginnt Ratgeber)
    add_test(NAME Computer_Test.Xvfb.${Funktion}
      COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/Mit_Xvfb.sh $<TARGET_FILE:Computer_Test> ${Funktion})
    set_tests_properties(Computer_Test.Xvfb.${Funktion} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=xcb;XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/laufzeit;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/Fremde_Lecks.supp"
      TIMEOUT 60)
  endforeach()
endif()
