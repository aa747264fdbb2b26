fenster_test(Netzwerk_Test FUNKTIONEN
  Zug_Des_Partners Lesefehler_Verzeichnis Lesefehler_Zeit Ja_Vor_Dem_Zug Nein_Ohne_Zug
  Zug_Waehrend_Frage_Nein Zug_Waehrend_Frage_Ja Gewinn_Waehrend_Frage_Ja Andere_SpielArt
  Zweite_Wartezeit_Fragt_Wieder Letzter_Zug_Vor_Der_Meldung:Gewinn Letzter_Zug_Vor_Der_Meldung:Unentschieden
  Zweiter_Lesefehler:falsche_Zeit Zweiter_Lesefehler:leer Zweiter_Lesefehler:Verzeichnis
  Erster_Lesefehler_Vergeht:falsche_Zeit Erster_Lesefehler_Vergeht:leer Erster_Lesefehler_Vergeht:Verzeichnis
  Ja_Nach_Erstem_Lesefehler Zug_Waehrend_Frage_Nach_Lesefehler)

# One machine of a network game, played by a script (tests/netzwerk/).
add_executable(netzwerk_spieler netzwerk/Netzwerk_Spieler.cpp)
target_link_libraries(netzwerk_spieler PRIVATE fenster_test_hilfen)

# A partner that writes the shared file in place and slowly, without windows.
add_executable(langsamer_partner netzwerk/Langsamer_Partner.cpp)
target_link_libraries(langsamer_partner PRIVATE kern)

# Two processes of it play a whole game through one shared folder; so do one
# of it and the slow partner.
add_executable(netzwerk_zwei_rechner netzwerk/Netzwerk_Zwei_Rechner.cpp)
set_target_properties(netzwerk_zwei_rechner PROPERTIES AUTOMOC ON)
target_link_libraries(netzwerk_zwei_rechner PRIVATE Qt6::Test)
target_compile_definitions(netzwerk_zwei_rechner PRIVATE NETZWERK_SPIELER="$<TARGET_FILE:netzwerk_spieler>"
  LANGSAMER_PARTNER="$<TARGET_FILE:langsamer_partner>")
add_dependencies(netzwerk_zwei_rechner netzwerk_spieler langsamer_partner)
foreach(Partie Gewinn Unentschieden Langsamer_Partner)
  add_test(NAME Netzwerk_Zwei_Rechner.${Partie} COMMAND netzwerk_zwei_rechner ${Partie})
  set_tests_properties(Netzwerk_Zwei_Rechner.${Partie} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/laufzeit"
    TIMEOUT 120)
endforeach()

# The hand-off under load: a writer and a reader process on one shared file.
add_executable(uebergabe_stress netzwerk/Uebergabe_Stress.cpp)
target_link_libraries(uebergabe_stress PRIVATE kern GTest::gtest_main)
add_test(NAME Uebergabe_Stress COMMAND uebergabe_stress)
set_tests_properties(Uebergabe_Stress PROPERTIES TIMEOUT 120)
