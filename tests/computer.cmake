# The partner program's window with its texts, a game it begins and the
# adviser once more on a real X display (Computer_Test, tests/CMakeLists.txt).
foreach(Funktion IN ITEMS Fenster_Texte Computer_Beginnt Ratgeber)
  add_test(NAME Computer_Test.Xvfb.${Funktion}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/hilfen/Mit_Xvfb.sh $<TARGET_FILE:Computer_Test> ${Funktion})
  set_tests_properties(Computer_Test.Xvfb.${Funktion} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/laufzeit;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/hilfen/Fremde_Lecks.supp"
    TIMEOUT 60)
endforeach()
