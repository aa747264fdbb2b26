# The game through the real accessibility bus, as a screen reader uses it:
# Xvfb, a D-Bus session and AT-SPI, started and stopped by the test. Debian's
# own Python, since the AT-SPI bindings (python3-gi, gir1.2-atspi-2.0) are
# installed for it.
find_program(Debian_Python3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
add_test(NAME Zugang_ATSPI
  COMMAND ${Debian_Python3} ${CMAKE_CURRENT_SOURCE_DIR}/zugang/Zugang_ATSPI_Test.py $<TARGET_FILE:kullerreihe>)
set_tests_properties(Zugang_ATSPI PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
  ENVIRONMENT LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/zugang/Bildschirmleser_Lecks.supp)

# A blind player's game with Debian's screen reader Orca, on the same kind of
# private X server and buses; the texts Orca speaks are checked step by step.
add_test(NAME Zugang_Orca
  COMMAND ${Debian_Python3} ${CMAKE_CURRENT_SOURCE_DIR}/zugang/Zugang_Orca_Test.py $<TARGET_FILE:kullerreihe>)
set_tests_properties(Zugang_Orca PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
  ENVIRONMENT LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/zugang/Bildschirmleser_Lecks.supp)
