# The Qt-free core: plain GoogleTest, no window, all in one executable
# Kern_Test. Every source of tests/kern is named here once, with the builds it
# belongs to: NUR_LINUX says why it is left out of the Windows build (which
# runs Kern_Test under Wine), NUR_WINDOWS marks the Win32 layer's own tests,
# whose cases the Linux layer's tests cover with the same codes.
#
#   kern_test(<source> [NUR_LINUX <reason> | NUR_WINDOWS <reason>])
set(Kern_Quellen "")
set(Kern_Alle "")
function(kern_test Quelle)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "NUR_LINUX;NUR_WINDOWS" "")
  if(ARG_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "kern_test(${Quelle}): ${ARG_KEYWORDS_MISSING_VALUES} ohne Grund")
  endif()
  set(Kern_Alle ${Kern_Alle} ${Quelle} PARENT_SCOPE)
  if((WIN32 AND ARG_NUR_LINUX) OR (NOT WIN32 AND ARG_NUR_WINDOWS))
    return()
  endif()
  set(Kern_Quellen ${Kern_Quellen} kern/${Quelle} PARENT_SCOPE)
endfunction()

kern_test(Ansage_Texte_Test.cpp)
kern_test(Beitritt_Test.cpp)
kern_test(Datensatz_Test.cpp)
kern_test(DosZeit_Test.cpp)
kern_test(Einhaengung_Test.cpp)
kern_test(Feld_Beschreibung_Test.cpp)
kern_test(Gleicher_Schritt_Test.cpp)
kern_test(Konfliktkopie_Test.cpp)
kern_test(Ratgeber_Texte_Test.cpp)
kern_test(Rechner_Bewerten_Test.cpp)
kern_test(Rechner_Buch_Test.cpp)
kern_test(Rechner_Stellung_Test.cpp)
kern_test(Rechner_Stufen_Test.cpp)
kern_test(Rechner_Suche_Test.cpp)
kern_test(Spielablauf_Test.cpp)
kern_test(Spielregeln_Test.cpp)
kern_test(Windows1252_Test.cpp)
kern_test(Zeitzone_Test.cpp)
kern_test(Absturz_Test.cpp NUR_LINUX "kills and forks processes: fork, signals")
kern_test(Andere_Prozesse.cpp NUR_LINUX "the POSIX tests' other processes: users' ids, fork")
kern_test(Angriff_Test.cpp NUR_LINUX "a partner of another account who swaps links and FIFOs in")
kern_test(Benutzer_Test.cpp NUR_LINUX "other users' accounts and file modes")
kern_test(Dateidienste_Test.cpp NUR_LINUX "the Linux layer's own: stat, utimensat, a full disk through the file-size limit")
kern_test(Fehlerinjektion_Test.cpp NUR_LINUX "failures of a forked child: fork, signals")
kern_test(Lesepacht_Test.cpp NUR_LINUX "a partner's read lease: fcntl(F_SETLEASE), other users' ids, fork")
kern_test(Lesen_Angriff_Test.cpp NUR_LINUX "a partner of another account who swaps links, FIFOs and a device node in")
kern_test(Schreibrechte_Test.cpp NUR_LINUX "other users' accounts and file modes")
kern_test(Zeitpruefung_Test.cpp NUR_LINUX "the 32-bit times of an ext2 image mounted through FUSE")
kern_test(Zonenwechsel_Test.cpp NUR_LINUX "changes the process's time zone, which Wine takes once at the start")
kern_test(Zugriffsliste_Test.cpp NUR_LINUX "POSIX ACLs between the accounts of the fixture Konten")
kern_test(Dateisystem_Test_win32.cpp NUR_WINDOWS "the Win32 layer's own")

# The partner program of the Win32 layer's tests, a process of its own.
set(Kern_Partner Partner_win32.cpp)

# A new source in tests/kern has to say where it runs.
file(GLOB Kern_Im_Ordner CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/kern
  ${CMAKE_CURRENT_SOURCE_DIR}/kern/*.cpp)
list(REMOVE_ITEM Kern_Im_Ordner ${Kern_Alle} ${Kern_Partner})
if(Kern_Im_Ordner)
  message(FATAL_ERROR "tests/kern.cmake nennt nicht: ${Kern_Im_Ordner} (kern_test(<Datei>), "
    "mit NUR_LINUX oder NUR_WINDOWS und dem Grund, wo es nur auf einem System läuft)")
endif()

add_executable(Kern_Test ${Kern_Quellen})
# The engine's tests read the opening book from the build tree; Wine sees it
# under the same path, through its Z: drive.
target_compile_definitions(Kern_Test PRIVATE RECHNER_BUCH="${Rechner_Buch_Bau}")
target_link_libraries(Kern_Test PRIVATE kern rechner partner schreib_pruefer test_dateien test_feld GTest::gtest_main warnungen)
# The cases of a table are named by their rows (NO_PRETTY_VALUES): the value
# GoogleTest prints for a row, its bytes, would make the test's name differ
# from one build to the next.
if(WIN32)
  add_executable(Partner_win32 kern/${Kern_Partner})
  target_link_options(Partner_win32 PRIVATE -municode)
  target_link_libraries(Partner_win32 PRIVATE warnungen)
  add_dependencies(Kern_Test Partner_win32)
  target_compile_definitions(Kern_Test PRIVATE KERN_PARTNER="$<TARGET_FILE_NAME:Partner_win32>")
  # Wine takes the process's time zone from TZ, once, at its start.
  gtest_discover_tests(Kern_Test DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
    PROPERTIES TIMEOUT 60 ENVIRONMENT TZ=Europe/Berlin FIXTURES_REQUIRED Wine)
else()
  # A read loop that never ends must not hold the suite for CTest's 1500 s.
  # The tests of a folder shared by ACL need the accounts of the fixture
  # Konten (tests/netzwerk.cmake), whose names setfacl takes.
  set(Mit_Konten "Zugriffsliste_Im_Geteilten_Ordner.*")
  gtest_discover_tests(Kern_Test DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES TEST_FILTER "-${Mit_Konten}"
    PROPERTIES TIMEOUT 60)
  gtest_discover_tests(Kern_Test DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES TEST_FILTER "${Mit_Konten}"
    PROPERTIES TIMEOUT 60 FIXTURES_REQUIRED Konten)
endif()
