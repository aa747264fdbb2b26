# The tests of the Windows build, run under Wine (tests/windows/wine.sh, the
# emulator of the cross build) in a Wine prefix of the build folder, with one
# wineserver for all, on a private Xvfb; the fixture Wine starts and stops both.
set(Wine ${PROJECT_SOURCE_DIR}/tests/windows/wine.sh)
set(Wine_Ordner ${CMAKE_BINARY_DIR}/wine)
add_test(NAME Wine.Start COMMAND ${Wine} ${Wine_Ordner} start)
add_test(NAME Wine.Stopp COMMAND ${Wine} ${Wine_Ordner} stop)
set_tests_properties(Wine.Start PROPERTIES FIXTURES_SETUP Wine TIMEOUT 180)
set_tests_properties(Wine.Stopp PROPERTIES FIXTURES_CLEANUP Wine TIMEOUT 60)

# The core. Left out, and run on Linux only: the tests of other users and of
# file rights (Benutzer, Schreibrechte), of a full disk through the file-size
# limit, of killed and forked processes (Absturz, Fehlerinjektion), the POSIX
# file services' own (Dateidienste, Zeitpruefung), the time zones set through
# TZ (DosZeit) and the comparison with iconv's table (Windows1252).
add_executable(kern_tests
  kern/Datensatz_Test.cpp
  kern/Feld_Beschreibung_Test.cpp
  kern/Spielregeln_Test.cpp)
target_link_libraries(kern_tests PRIVATE kern schreib_pruefer test_dateien GTest::gtest_main warnungen)
gtest_discover_tests(kern_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 60 FIXTURES_REQUIRED Wine)

# The windows. Left out, and run on Linux only: the font sets through
# fontconfig (Schrift_Test), the screens of the offscreen platform's
# configuration file and QT_SCALE_FACTOR (Hochaufloesend_Test), the AT-SPI
# bus, the two-user network games over Samba and SFTP mounts
# (Netzwerk_Zwei_Rechner, Freigabe, Uebergabe_Stress), the menu entry and
# the Debian package (desktop), and the bad files made with a forked writer,
# FIFOs and the file-size limit (DateiStrg_Test, Optionen_Test, Robust_Test).
fenster_test(Spiel_Fenster_Test)
fenster_test(Info_Fenster_Test)
fenster_test(Spiel_Test)
fenster_test(Laden_Test)
fenster_test(Bedienung_Test)
fenster_test(Netzwerk_Test)
fenster_test(Zugang_Test)

include(windows/pakete.cmake)
