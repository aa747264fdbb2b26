# Every C++ source of the project is formatted as .clang-format wants it.
#
#   cmake -DQuelle=<source dir> -DClang_Format=<clang-format> -P Format_Pruefen.cmake
file(GLOB_RECURSE Dateien RELATIVE "${Quelle}"
  "${Quelle}/src/*.cpp" "${Quelle}/src/*.h"
  "${Quelle}/tests/*.cpp" "${Quelle}/tests/*.h"
  "${Quelle}/bench/*.cpp" "${Quelle}/bench/*.h")
execute_process(COMMAND "${Clang_Format}" --dry-run --Werror ${Dateien}
  WORKING_DIRECTORY "${Quelle}" RESULT_VARIABLE Ergebnis ERROR_VARIABLE Meldung)
if(NOT Ergebnis EQUAL 0)
  message(FATAL_ERROR "Nicht wie .clang-format (clang-format -i <Datei> richtet es):\n${Meldung}")
endif()
