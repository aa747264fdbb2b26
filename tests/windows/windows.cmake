# The tests of the Windows build, run under Wine (tests/windows/wine.sh, the
# emulator of the cross build) in a Wine prefix of the build folder, with one
# wineserver for all, on a private Xvfb; the fixture Wine starts and stops both.
set(Wine ${PROJECT_SOURCE_DIR}/tests/windows/wine.sh)
set(Wine_Ordner ${CMAKE_BINARY_DIR}/wine)
add_test(NAME Wine.Start COMMAND ${Wine} ${Wine_Ordner} start)
add_test(NAME Wine.Stopp COMMAND ${Wine} ${Wine_Ordner} stop)
set_tests_properties(Wine.Start PROPERTIES FIXTURES_SETUP Wine TIMEOUT 180)
set_tests_properties(Wine.Stopp PROPERTIES FIXTURES_CLEANUP Wine TIMEOUT 60)

# The core's and the windows' tests come from their lists, each entry with the
# builds it runs in (tests/kern.cmake, tests/CMakeLists.txt). Left to Linux as
# a whole: the two-user network games over Samba and SFTP mounts
# (Netzwerk_Zwei_Rechner, Freigabe, Uebergabe_Stress), the AT-SPI bus, the
# menu entry and the Debian package (desktop).

# Folders whose names are no ASCII under ANSI code pages other than 1252.
# Wine takes a process's code page from its locale, which the fixture
# Codeseiten compiles into the build folder (localedef, LOCPATH).
set(Gebietsschemata ${CMAKE_BINARY_DIR}/gebietsschemata)
add_test(NAME Codeseiten.Vorbereiten
  COMMAND sh -c "mkdir -p '${Gebietsschemata}' && localedef -i ja_JP -f UTF-8 '${Gebietsschemata}/ja_JP.UTF-8' && localedef -i ru_RU -f UTF-8 '${Gebietsschemata}/ru_RU.UTF-8'")
set_tests_properties(Codeseiten.Vorbereiten PROPERTIES FIXTURES_SETUP Codeseiten TIMEOUT 60)
foreach(Zeile IN ITEMS ja_JP:932 ru_RU:1251)
  string(REPLACE ":" ";" Teile ${Zeile})
  list(GET Teile 0 Gebiet)
  list(GET Teile 1 Codeseite)
  add_test(NAME DateiStrg_Test.Ordner_Ausserhalb_Von_Ascii.Codeseite_${Codeseite}
    COMMAND DateiStrg_Test Ordner_Ausserhalb_Von_Ascii)
  set_tests_properties(DateiStrg_Test.Ordner_Ausserhalb_Von_Ascii.Codeseite_${Codeseite} PROPERTIES
    ENVIRONMENT "KR_WINE_GEBIETSSCHEMA=${Gebiet}.UTF-8;LOCPATH=${Gebietsschemata};KR_CODESEITE=${Codeseite}"
    FIXTURES_REQUIRED "Wine;Codeseiten" TIMEOUT 60)
endforeach()

# One machine of a network game, played by a script, as the Linux build has
# it (tests/netzwerk/Netzwerk_Spieler.cpp); the Linux build's test of two
# machines plays one game against it, once with each starting, and loads a
# standard game that one build saved in the other, also with the two in
# different time zones. It comes from the Linux
# tests' build folder (preset test), which ./test builds first.
add_executable(Netzwerk_Spieler netzwerk/Netzwerk_Spieler.cpp)
target_link_libraries(Netzwerk_Spieler PRIVATE fenster_test_hilfen schreib_schritte warnungen)
set(KULLERREIHE_LINUX_TESTS ${PROJECT_SOURCE_DIR}/build/test/tests CACHE PATH
  "The Linux build's tests, for the games between the two builds")
# The Windows partner program plays against the Linux game and against the
# Windows game, to its win.
foreach(Zeile IN ITEMS Gemischt:Windows_beginnt Gemischt:Linux_beginnt
                       Gemischt:Windows_New_York_Linux_Berlin Gemischt:Linux_Kathmandu_Windows_London
                       Gemischt_Speichern:Windows_schreibt Gemischt_Speichern:Linux_schreibt
                       Gemischt_Speichern:Windows_Berlin_schreibt_Linux_Los_Angeles
                       Computer_Gemischt:Linux_Spieler Computer_Gemischt:Windows_Spieler)
  string(REPLACE ":" "." Name "Netzwerk_${Zeile}")
  add_test(NAME ${Name}
    COMMAND ${PROJECT_SOURCE_DIR}/tests/windows/linux_test.sh
      ${KULLERREIHE_LINUX_TESTS}/Netzwerk_Zwei_Rechner ${Zeile})
  set_tests_properties(${Name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/laufzeit;KR_WINDOWS_SPIELER=$<TARGET_FILE:Netzwerk_Spieler>;KR_WINDOWS_COMPUTER=$<TARGET_FILE:kullerreihe-computer>;KR_WINE=${Wine}|${Wine_Ordner}"
    FIXTURES_REQUIRED Wine
    TIMEOUT 180)
endforeach()

include(windows/pakete.cmake)
