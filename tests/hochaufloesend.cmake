# The board and the glyphs at a device pixel ratio of 2; and the board moved
# between two screens of the offscreen platform, at ratios 1 and 2. Each
# function needs a screen of its own, so they are registered by hand.
foreach(Funktion Scheiben Ein_Feld Pfeile Pfeile_Im_Knopf Programmsymbol Bildschirm_Wechsel)
  add_test(NAME Hochaufloesend_Test.${Funktion} COMMAND Hochaufloesend_Test ${Funktion})
  set_tests_properties(Hochaufloesend_Test.${Funktion} PROPERTIES ENVIRONMENT "${Fenster_Umgebung}" TIMEOUT 60)
  # The second screen's ratio of 2 is Qt's own scaling of that screen: Qt
  # 6.8's offscreen platform gives a window a ratio of 1 whatever the "dpr"
  # of its screen in the configuration file.
  if(Funktion STREQUAL Bildschirm_Wechsel)
    set_property(TEST Hochaufloesend_Test.${Funktion} APPEND PROPERTY ENVIRONMENT_MODIFICATION
      QT_QPA_PLATFORM=string_append::configfile=${CMAKE_CURRENT_SOURCE_DIR}/hilfen/Zwei_Bildschirme.json
      "QT_SCREEN_SCALE_FACTORS=set:1\;2")
  else()
    set_property(TEST Hochaufloesend_Test.${Funktion} APPEND PROPERTY ENVIRONMENT_MODIFICATION QT_SCALE_FACTOR=set:2)
  endif()
endforeach()
