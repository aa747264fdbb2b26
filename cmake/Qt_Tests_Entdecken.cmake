# Qt Test binaries register their tests themselves. Each test function runs in
# a process of its own, because each one creates the program's windows and
# globals afresh; so does each data row of the functions that the test class
# names in Q_CLASSINFO("Zeilen_Einzeln", "<function> ...")
# (tests/hilfen/Test_Prozesse.h). After every build the binary lists these
# processes (<binary> -prozesse, Qt_Tests_Auflisten.cmake), and ctest runs each
# as the test <Name>.<function> or <Name>.<function>:<row>, through the file
# that Qt_Tests_Ctest.cmake.in gives for the binary. Started without
# arguments, the binary runs them all in turn itself.
#
#   qt_tests_entdecken(<target> [NAME <test name prefix>]
#                      [SPERRE <resource lock> SPERRE_FUER <regex>]
#                      [EIGENSCHAFTEN <test properties>...])
#
# EIGENSCHAFTEN are set on every test of the binary; the processes whose names
# match SPERRE_FUER also take the lock SPERRE, so that they run one at a time.
# A cross-built binary runs through CMAKE_CROSSCOMPILING_EMULATOR (Wine), when
# listing and when tested. With a multi-config generator each configuration
# has a list of its own, and ctest reads that of its -C.
function(qt_tests_entdecken Ziel)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "NAME;SPERRE;SPERRE_FUER" "EIGENSCHAFTEN")
  if(NOT ARG_NAME)
    set(ARG_NAME ${Ziel})
  endif()
  set(Basis ${CMAKE_CURRENT_BINARY_DIR}/${Ziel}_prozesse)
  get_property(Mehrere_Konfigurationen GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  if(Mehrere_Konfigurationen)
    set(Liste ${Basis}-$<CONFIG>.cmake)
  else()
    set(Liste ${Basis}.cmake)
  endif()
  string(REPLACE ";" "|" Starter "${CMAKE_CROSSCOMPILING_EMULATOR}")
  add_custom_command(TARGET ${Ziel} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DProgramm=$<TARGET_FILE:${Ziel}> -DListe=${Liste} -DStarter=${Starter}
      -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Qt_Tests_Auflisten.cmake
    VERBATIM)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Qt_Tests_Ctest.cmake.in ${Basis}_ctest.cmake @ONLY)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${Basis}_ctest.cmake)
endfunction()
