# The board and the glyphs at a device pixel ratio of 2; and the board moved
# between two screens of the offscreen platform, at ratios 1 and 2.
fenster_test(Hochaufloesend_Test FUNKTIONEN Scheiben Ein_Feld Pfeile Pfeile_Im_Knopf Bildschirm_Wechsel
  Programmsymbol)
foreach(Funktion Scheiben Ein_Feld Pfeile Pfeile_Im_Knopf Programmsymbol)
  set_property(TEST Hochaufloesend_Test.${Funktion} APPEND PROPERTY ENVIRONMENT_MODIFICATION QT_SCALE_FACTOR=set:2)
endforeach()
set_property(TEST Hochaufloesend_Test.Bildschirm_Wechsel APPEND PROPERTY ENVIRONMENT_MODIFICATION
  QT_QPA_PLATFORM=string_append::configfile=${CMAKE_CURRENT_SOURCE_DIR}/Zwei_Bildschirme.json)
