# The helper that answers the program's boxes: one that no step expects ends
# the test, with its caption and text, long before CTest's time limit.
add_test(NAME Dialog_Helfer_Test.Unerwartete_Meldung
  COMMAND ${CMAKE_COMMAND} -DProgramm=$<TARGET_FILE:Dialog_Helfer_Test> -DArgumente=Unerwartete_Meldung -DSekunden=12
    "-DErwartet=Unerwartete Meldung seit 4 s offen: \"Bestätigen\": Möchten Sie dieses Spiel wirklich beenden\\?"
    -P ${PROJECT_SOURCE_DIR}/cmake/Abbruch_Pruefen.cmake)
set_tests_properties(Dialog_Helfer_Test.Unerwartete_Meldung PROPERTIES ENVIRONMENT "${Fenster_Umgebung}" TIMEOUT 20)
