# The main window's row of the placement is its first showing, so it comes
# first and the rows share one process.
fenster_test(Bedienung_Test)
# The placement once more on three screens of the offscreen platform: a
# second one at a device pixel ratio of 2, and one smaller than every window.
add_test(NAME Bedienung_Test.Platzierung_Drei_Bildschirme COMMAND Bedienung_Test Platzierung)
set_tests_properties(Bedienung_Test.Platzierung_Drei_Bildschirme PROPERTIES ENVIRONMENT "${Fenster_Umgebung}"
  ENVIRONMENT_MODIFICATION QT_QPA_PLATFORM=string_append::configfile=${CMAKE_CURRENT_SOURCE_DIR}/Drei_Bildschirme.json
  TIMEOUT 60)
