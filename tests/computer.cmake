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
