# The network game: the wait dialog, two machines on one shared folder, and
# the hand-off of the shared file under load.
fenster_test(Netzwerk_Test)

# One machine of a network game, played by a script (tests/netzwerk/).
add_executable(netzwerk_spieler netzwerk/Netzwerk_Spieler.cpp)
target_link_libraries(netzwerk_spieler PRIVATE fenster_test_hilfen warnungen)

# A partner that writes the shared file in place and slowly, without windows.
add_executable(langsamer_partner netzwerk/Langsamer_Partner.cpp)
target_link_libraries(langsamer_partner PRIVATE kern warnungen)

# Two processes of it play a whole game through one shared folder; so do one
# of it and the slow partner.
add_executable(netzwerk_zwei_rechner netzwerk/Netzwerk_Zwei_Rechner.cpp)
set_target_properties(netzwerk_zwei_rechner PROPERTIES AUTOMOC ON)
target_link_libraries(netzwerk_zwei_rechner PRIVATE test_prozesse warnungen)
target_compile_definitions(netzwerk_zwei_rechner PRIVATE NETZWERK_SPIELER="$<TARGET_FILE:netzwerk_spieler>"
  LANGSAMER_PARTNER="$<TARGET_FILE:langsamer_partner>")
add_dependencies(netzwerk_zwei_rechner netzwerk_spieler langsamer_partner)
qt_tests_entdecken(netzwerk_zwei_rechner NAME Netzwerk_Zwei_Rechner
  EIGENSCHAFTEN ENVIRONMENT "${Fenster_Umgebung}" TIMEOUT 120)

# The hand-off under load: a writer and a reader process on one shared file.
add_executable(uebergabe_stress netzwerk/Uebergabe_Stress.cpp)
target_link_libraries(uebergabe_stress PRIVATE kern GTest::gtest_main warnungen)
add_test(NAME Uebergabe_Stress COMMAND uebergabe_stress)
set_tests_properties(Uebergabe_Stress PROPERTIES TIMEOUT 120)
