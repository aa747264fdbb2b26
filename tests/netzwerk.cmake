fenster_test(Netzwerk_Test FUNKTIONEN
  Zug_Des_Partners Lesefehler_Verzeichnis Lesefehler_Zeit Ja_Vor_Dem_Zug Nein_Ohne_Zug
  Zug_Waehrend_Frage_Nein Zug_Waehrend_Frage_Ja Gewinn_Waehrend_Frage_Ja Andere_SpielArt)

# One machine of a network game, played by a script (tests/netzwerk/).
add_executable(netzwerk_spieler netzwerk/Netzwerk_Spieler.cpp)
target_link_libraries(netzwerk_spieler PRIVATE fenster_test_hilfen)

# Two processes of it play a whole game through one shared folder.
add_executable(netzwerk_zwei_rechner netzwerk/Netzwerk_Zwei_Rechner.cpp)
set_target_properties(netzwerk_zwei_rechner PROPERTIES AUTOMOC ON)
target_link_libraries(netzwerk_zwei_rechner PRIVATE kern Qt6::Test)
target_compile_definitions(netzwerk_zwei_rechner PRIVATE NETZWERK_SPIELER="$<TARGET_FILE:netzwerk_spieler>")
add_dependencies(netzwerk_zwei_rechner netzwerk_spieler)
foreach(Partie Gewinn Unentschieden)
  add_test(NAME Netzwerk_Zwei_Rechner.${Partie} COMMAND netzwerk_zwei_rechner ${Partie})
  set_tests_properties(Netzwerk_Zwei_Rechner.${Partie} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/laufzeit"
    TIMEOUT 120)
endforeach()

# Two real network shares, each mounted twice as two machines reach it (Samba
# through smbnetfs, SFTP through sshfs), started before and stopped after the
# tests that use them, also when those fail.
set(Freigaben ${CMAKE_CURRENT_BINARY_DIR}/freigaben)
add_test(NAME Freigaben.Start COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/netzwerk/freigaben.sh start ${Freigaben})
add_test(NAME Freigaben.Stopp COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/netzwerk/freigaben.sh stop ${Freigaben})
set_tests_properties(Freigaben.Start PROPERTIES FIXTURES_SETUP Freigaben SKIP_RETURN_CODE 77 TIMEOUT 60)
set_tests_properties(Freigaben.Stopp PROPERTIES FIXTURES_CLEANUP Freigaben TIMEOUT 60)
foreach(Freigabe Samba SFTP)
  add_test(NAME Netzwerk_Zwei_Rechner.Freigabe.${Freigabe} COMMAND netzwerk_zwei_rechner Freigabe:${Freigabe})
  set_tests_properties(Netzwerk_Zwei_Rechner.Freigabe.${Freigabe} PROPERTIES
    FIXTURES_REQUIRED Freigaben
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/laufzeit;KR_FREIGABEN=${Freigaben}"
    TIMEOUT 120)
endforeach()

# Two ordinary users, one per machine, through a sticky group folder.
add_test(NAME Konten COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/netzwerk/konten.sh)
set_tests_properties(Konten PROPERTIES FIXTURES_SETUP Konten SKIP_RETURN_CODE 77 TIMEOUT 60)
add_test(NAME Netzwerk_Zwei_Rechner.Gruppenordner COMMAND netzwerk_zwei_rechner Gruppenordner)
set_tests_properties(Netzwerk_Zwei_Rechner.Gruppenordner PROPERTIES
  FIXTURES_REQUIRED Konten
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  TIMEOUT 120)

# The hand-off under load: a writer and a reader process on one shared file.
add_executable(uebergabe_stress netzwerk/Uebergabe_Stress.cpp)
target_link_libraries(uebergabe_stress PRIVATE kern GTest::gtest_main)
add_test(NAME Uebergabe_Stress COMMAND uebergabe_stress)
set_tests_properties(Uebergabe_Stress PROPERTIES TIMEOUT 120)

# The stamped write and the verified read over both mounts of each share.
add_executable(freigabe_tests netzwerk/Freigabe_Test.cpp)
target_link_libraries(freigabe_tests PRIVATE kern GTest::gtest_main)
gtest_discover_tests(freigabe_tests DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES PROPERTIES
  FIXTURES_REQUIRED Freigaben
  ENVIRONMENT KR_FREIGABEN=${Freigaben}
  TIMEOUT 60)
