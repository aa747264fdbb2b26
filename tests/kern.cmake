# The Qt-free core: plain GoogleTest, no window.
file(GLOB Kern_Tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/kern/*.cpp)
# The Win32 layer's own tests and the partner's program they start.
list(FILTER Kern_Tests EXCLUDE REGEX "_win32\\.cpp$")
if(WIN32)
  # Run under Wine. Left out, as POSIX only: the tests of other users and of
  # file rights (Benutzer, Schreibrechte: accounts and modes; Angriff: a
  # partner of another account who swaps links and FIFOs in), of killed and
  # forked processes (Absturz, Fehlerinjektion: fork, signals), the Linux
  # layer's own (Dateidienste: stat, utimensat, a full disk through the
  # file-size limit) and the 32-bit times of an ext2 image through FUSE
  # (Zeitpruefung). The Win32 layer's tests cover their cases with the same
  # codes. Wine takes the process's time zone from TZ, once, at its start.
  list(FILTER Kern_Tests EXCLUDE REGEX
    "/(Absturz|Andere_Prozesse|Angriff|Benutzer|Dateidienste|Fehlerinjektion|Schreibrechte|Zeitpruefung)_Test\\.cpp$|/Andere_Prozesse\\.cpp$")
  add_executable(Partner_win32 kern/Partner_win32.cpp)
  target_link_options(Partner_win32 PRIVATE -municode)
  target_link_libraries(Partner_win32 PRIVATE warnungen)
  add_executable(Kern_Test ${Kern_Tests} kern/Dateisystem_Test_win32.cpp)
  add_dependencies(Kern_Test Partner_win32)
  target_compile_definitions(Kern_Test PRIVATE KERN_PARTNER="$<TARGET_FILE_NAME:Partner_win32>")
  target_link_libraries(Kern_Test PRIVATE kern schreib_pruefer test_dateien test_feld GTest::gtest_main warnungen)
  gtest_discover_tests(Kern_Test DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 60 ENVIRONMENT TZ=Europe/Berlin FIXTURES_REQUIRED Wine)
else()
  add_executable(Kern_Test ${Kern_Tests})
  target_link_libraries(Kern_Test PRIVATE kern schreib_pruefer test_dateien test_feld GTest::gtest_main warnungen)
  # A read loop that never ends must not hold the suite for CTest's 1500 s.
  gtest_discover_tests(Kern_Test DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 60)
endif()
