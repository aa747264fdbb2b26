# Asks a Qt Test binary for the processes its tests run in
# (tests/hilfen/Test_Prozesse.h) and writes them, with the binary's path, into
# the list that its tests' file for ctest reads (Qt_Tests_Ctest.cmake.in).
# Run after each build of the binary (Qt_Tests_Entdecken.cmake).
#
# cmake -DProgramm=<binary> -DListe=<output file> [-DStarter=<emulator>|<argument>...]
#       -P Qt_Tests_Auflisten.cmake

file(REMOVE "${Liste}")
set(ENV{QT_QPA_PLATFORM} offscreen)
# Listing the tests runs none of them: what a sanitized binary leaves behind
# at that exit is not a finding of any test.
set(ENV{ASAN_OPTIONS} detect_leaks=0)
string(REPLACE "|" ";" Starter "${Starter}")
execute_process(COMMAND ${Starter} "${Programm}" -prozesse
  RESULT_VARIABLE Ergebnis OUTPUT_VARIABLE Ausgabe ERROR_VARIABLE Fehler TIMEOUT 60)
if(NOT Ergebnis EQUAL 0)
  message(FATAL_ERROR "${Programm} -prozesse ging schief (${Ergebnis}):\n${Fehler}")
endif()
# A Windows program ends its lines with a carriage return too.
string(REPLACE "\r" "" Ausgabe "${Ausgabe}")
string(STRIP "${Ausgabe}" Ausgabe)
string(REPLACE "\n" ";" Prozesse "${Ausgabe}")
file(WRITE "${Liste}" "set(Programm [==[${Programm}]==])\nset(Prozesse [==[${Prozesse}]==])\n")
