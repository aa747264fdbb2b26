# Without Qt's German translation: a qt.conf among the test's resources points
# Qt's translations at a folder that does not exist, and its plugins at the
# real ones.
set(Keine_Uebersetzung ${CMAKE_CURRENT_BINARY_DIR}/keine_uebersetzung)
set(Qt_Conf ${CMAKE_CURRENT_BINARY_DIR}/ohne_uebersetzung/qt.conf)
file(CONFIGURE OUTPUT ${Qt_Conf} CONTENT "[Paths]
Plugins=${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}
Translations=${Keine_Uebersetzung}
")
qt_add_resources(Ohne_Uebersetzung_Test qt_conf
  PREFIX /qt/etc
  BASE ${CMAKE_CURRENT_BINARY_DIR}/ohne_uebersetzung
  FILES ${Qt_Conf})
target_compile_definitions(Ohne_Uebersetzung_Test PRIVATE KEINE_UEBERSETZUNG="${Keine_Uebersetzung}")
