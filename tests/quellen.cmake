# The sources as .clang-format wants them.
find_program(Clang_Format clang-format REQUIRED)
add_test(NAME Quellen.Format_Pruefen
  COMMAND ${CMAKE_COMMAND} -DQuelle=${PROJECT_SOURCE_DIR} -DClang_Format=${Clang_Format}
    -P ${PROJECT_SOURCE_DIR}/cmake/Format_Pruefen.cmake)
set_tests_properties(Quellen.Format_Pruefen PROPERTIES TIMEOUT 120)
