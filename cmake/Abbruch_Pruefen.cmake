# Runs Programm with Argumente and passes when it ends, failing, within
# Sekunden and says Erwartet (a regular expression) on its way out.
#
#   cmake -DProgramm=... -DArgumente=a;b -DSekunden=n -DErwartet=... -P Abbruch_Pruefen.cmake
execute_process(COMMAND ${Programm} ${Argumente} TIMEOUT ${Sekunden}
  RESULT_VARIABLE Ergebnis OUTPUT_VARIABLE Ausgabe ERROR_VARIABLE Ausgabe)
if(Ergebnis EQUAL 0 OR Ergebnis MATCHES "timeout")
  message(FATAL_ERROR "Erwartet war ein Abbruch binnen ${Sekunden} s, Ergebnis: ${Ergebnis}\n${Ausgabe}")
endif()
if(NOT Ausgabe MATCHES "${Erwartet}")
  message(FATAL_ERROR "Die Ausgabe nennt nicht \"${Erwartet}\":\n${Ausgabe}")
endif()
