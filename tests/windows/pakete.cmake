# The installer and the portable zip (cmake/Windows_Pakete.cmake), each
# installed or unpacked and played under Wine in a new prefix of its own on
# a private Xvfb (tests/windows/pakete_test.sh).
if(NOT TARGET windows_pakete)
  add_test(NAME Windows_Pakete.Bauen
    COMMAND sh -c "echo 'makensis fehlt: scripts/install-deps windows installiert nsis' >&2; exit 1")
  return()
endif()
set(Pakete_Test ${PROJECT_SOURCE_DIR}/tests/windows/pakete_test.sh)
set(Pakete_Inhalt ${Pakete_Ordner}/stufe/Kullerreihe)
add_test(NAME Windows_Pakete.Installer
  COMMAND ${Pakete_Test} ${Pakete_Ordner}/test-installer installer ${Windows_Setup} ${Pakete_Inhalt} ${PROJECT_VERSION})
add_test(NAME Windows_Pakete.Zip
  COMMAND ${Pakete_Test} ${Pakete_Ordner}/test-zip zip ${Windows_Zip} ${Pakete_Inhalt})
set_tests_properties(Windows_Pakete.Installer Windows_Pakete.Zip PROPERTIES TIMEOUT 400)
