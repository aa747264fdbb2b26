# The network game: two machines on one shared folder, and the hand-off of
# the shared file under load and over real network shares.

# One machine of a network game, played by a script (tests/netzwerk/).
add_executable(Netzwerk_Spieler netzwerk/Netzwerk_Spieler.cpp)
target_link_libraries(Netzwerk_Spieler PRIVATE fenster_test_hilfen schreib_schritte warnungen)

# A partner that writes the shared file in place and slowly, without windows.
add_executable(Langsamer_Partner netzwerk/Langsamer_Partner.cpp)
target_link_libraries(Langsamer_Partner PRIVATE kern schreib_schritte warnungen)

# A partner that keeps to the letter of the original program's write, read
# and wait, with no code of this program: the soak's yardstick
# (scripts/netzwerk-dauerlauf).
add_executable(Wortgetreuer_Partner netzwerk/Wortgetreuer_Partner.cpp)
target_link_libraries(Wortgetreuer_Partner PRIVATE warnungen)

# Two processes of it play a whole game through one shared folder; so do one
# of it and the slow partner.
add_executable(Netzwerk_Zwei_Rechner netzwerk/Netzwerk_Zwei_Rechner.cpp)
set_target_properties(Netzwerk_Zwei_Rechner PROPERTIES AUTOMOC ON)
target_link_libraries(Netzwerk_Zwei_Rechner PRIVATE kern rechner schreib_schritte test_prozesse warnungen)
target_compile_definitions(Netzwerk_Zwei_Rechner PRIVATE NETZWERK_SPIELER="$<TARGET_FILE:Netzwerk_Spieler>"
  LANGSAMER_PARTNER="$<TARGET_FILE:Langsamer_Partner>" KULLERREIHE_COMPUTER="$<TARGET_FILE:kullerreihe-computer>"
  RECHNER_BUCH="${Rechner_Buch_Bau}")
add_dependencies(Netzwerk_Zwei_Rechner Netzwerk_Spieler Langsamer_Partner kullerreihe-computer)

# The slow network between the shares' clients and servers.
find_package(Threads REQUIRED)
add_executable(Verzoegerer netzwerk/Verzoegerer.cpp)
target_link_libraries(Verzoegerer PRIVATE Threads::Threads warnungen)

# Three real network shares, each mounted twice as two machines reach it
# (Samba through smbnetfs, SFTP through sshfs, WebDAV through davfs2), also
# through the slow relay, started before and stopped after the tests that use
# them, also when those fail.
set(Freigaben ${CMAKE_CURRENT_BINARY_DIR}/freigaben)
add_test(NAME Freigaben.Start COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/netzwerk/freigaben.sh start ${Freigaben}
  $<TARGET_FILE:Verzoegerer>)
add_test(NAME Freigaben.Stopp COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/netzwerk/freigaben.sh stop ${Freigaben})
set_tests_properties(Freigaben.Start PROPERTIES FIXTURES_SETUP Freigaben SKIP_RETURN_CODE 77 TIMEOUT 60)
set_tests_properties(Freigaben.Stopp PROPERTIES FIXTURES_CLEANUP Freigaben TIMEOUT 60)

# A folder kept in sync by two Syncthing instances in network namespaces of
# their own, 40 ms round trip apart.
set(Syncthing ${CMAKE_CURRENT_BINARY_DIR}/syncthing)
add_test(NAME Syncthing.Start COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/netzwerk/syncthing.sh start ${Syncthing})
add_test(NAME Syncthing.Stopp COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/netzwerk/syncthing.sh stop ${Syncthing})
set_tests_properties(Syncthing.Start PROPERTIES FIXTURES_SETUP Syncthing SKIP_RETURN_CODE 77 TIMEOUT 60)
set_tests_properties(Syncthing.Stopp PROPERTIES FIXTURES_CLEANUP Syncthing TIMEOUT 60)

# Two ordinary users, one per machine, through a sticky group folder: made
# before the tests that use them and removed after them, unless they existed
# before.
set(Konten_Notiz ${CMAKE_CURRENT_BINARY_DIR}/konten_angelegt.txt)
add_test(NAME Konten.Start COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/netzwerk/konten.sh start ${Konten_Notiz})
add_test(NAME Konten.Stopp COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/netzwerk/konten.sh stop ${Konten_Notiz})
set_tests_properties(Konten.Start PROPERTIES FIXTURES_SETUP Konten SKIP_RETURN_CODE 77 TIMEOUT 60)
set_tests_properties(Konten.Stopp PROPERTIES FIXTURES_CLEANUP Konten SKIP_RETURN_CODE 77 TIMEOUT 60)

# Every game of the binary waits for both set-ups: the games over the shares
# and through the group folder need them, and the local ones lose only the
# half second it takes to start the servers.
# Several games at once on one davfs2 mount stall it for up to a minute
# (seen with the WebDAV tests run side by side), which no real machine does:
# one game per mount, so the tests over WebDAV run one at a time.
qt_tests_entdecken(Netzwerk_Zwei_Rechner SPERRE WebDAV SPERRE_FUER WebDAV EIGENSCHAFTEN
  ENVIRONMENT "${Fenster_Umgebung};KR_FREIGABEN=${Freigaben};KR_SYNCTHING=${Syncthing}"
  FIXTURES_REQUIRED "Freigaben;Konten;Syncthing"
  TIMEOUT 120)

# The hand-off under load: a writer and a reader process on one shared file.
add_executable(Uebergabe_Stress netzwerk/Uebergabe_Stress.cpp)
target_link_libraries(Uebergabe_Stress PRIVATE kern schreib_schritte test_dateien GTest::gtest_main warnungen)
add_test(NAME Uebergabe_Stress COMMAND Uebergabe_Stress)
set_tests_properties(Uebergabe_Stress PROPERTIES TIMEOUT 120)

# The stamped write and the verified read over both mounts of each share.
add_executable(Freigabe_Test netzwerk/Freigabe_Test.cpp)
target_link_libraries(Freigabe_Test PRIVATE kern schreib_schritte GTest::gtest_main warnungen)
set(WebDAV_Tests "*WebDAV*:Freigabe_Hochladen.*")
gtest_discover_tests(Freigabe_Test DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES TEST_FILTER "-${WebDAV_Tests}" PROPERTIES
  FIXTURES_REQUIRED Freigaben
  ENVIRONMENT KR_FREIGABEN=${Freigaben}
  TIMEOUT 60)
gtest_discover_tests(Freigabe_Test DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES TEST_FILTER "${WebDAV_Tests}" PROPERTIES
  FIXTURES_REQUIRED Freigaben
  ENVIRONMENT KR_FREIGABEN=${Freigaben}
  RESOURCE_LOCK WebDAV
  TIMEOUT 150)

# The wait over the WebDAV shares: a client that holds the move back is named
# to the user.
add_executable(Hochladen_Test netzwerk/Hochladen_Test.cpp)
set_target_properties(Hochladen_Test PROPERTIES AUTOMOC ON)
target_include_directories(Hochladen_Test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(Hochladen_Test PRIVATE fenster_test_hilfen schreib_schritte warnungen)
qt_tests_entdecken(Hochladen_Test EIGENSCHAFTEN
  ENVIRONMENT "${Fenster_Umgebung};KR_FREIGABEN=${Freigaben}"
  FIXTURES_REQUIRED Freigaben
  RESOURCE_LOCK WebDAV
  TIMEOUT 60)

# The wait and the save over a share whose server the test stops (fuse2fs).
add_executable(Haengende_Freigabe_Test netzwerk/Haengende_Freigabe_Test.cpp)
set_target_properties(Haengende_Freigabe_Test PROPERTIES AUTOMOC ON)
target_link_libraries(Haengende_Freigabe_Test PRIVATE fenster_test_hilfen schreib_schritte warnungen)
qt_tests_entdecken(Haengende_Freigabe_Test EIGENSCHAFTEN ENVIRONMENT "${Fenster_Umgebung}" TIMEOUT 60)
