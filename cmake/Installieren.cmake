include(GNUInstallDirs)

# The desktop file, the metainfo file and the icons are found by this name.
set(Kullerreihe_Id org.example.Kullerreihe)
# Debian keeps the programs of games in games/ beside bin/ (/usr/games,
# /usr/local/games); both are on every ordinary user's PATH there
# (Kullerreihe_Spiele_Ordner, CMakeLists.txt). The partner's opening book goes
# to Kullerreihe_Daten_Ordner.
set(Kullerreihe_Doku_Ordner ${CMAKE_INSTALL_DATADIR}/doc/kullerreihe)

install(TARGETS kullerreihe kullerreihe-computer RUNTIME DESTINATION ${Kullerreihe_Spiele_Ordner})
install(FILES data/rechner.buch DESTINATION ${Kullerreihe_Daten_Ordner})
# The partner program's menu entry stands beside the game's, with its icon.
install(FILES data/${Kullerreihe_Id}.desktop data/${Kullerreihe_Id}.Computer.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The manual page and the metainfo carry the version and the day of its release.
configure_file(data/${Kullerreihe_Id}.metainfo.xml data/${Kullerreihe_Id}.metainfo.xml @ONLY)
configure_file(data/kullerreihe.6 data/kullerreihe.6 @ONLY)
configure_file(data/kullerreihe.de.6 data/kullerreihe.de.6 @ONLY)
configure_file(data/kullerreihe-computer.6 data/kullerreihe-computer.6 @ONLY)
configure_file(data/kullerreihe-computer.de.6 data/kullerreihe-computer.de.6 @ONLY)
configure_file(data/changelog data/changelog COPYONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/data/${Kullerreihe_Id}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/icons/32x32/${Kullerreihe_Id}.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES data/icons/scalable/${Kullerreihe_Id}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual pages and the changelog are installed compressed, as Debian keeps
# them; -n leaves the name and time out, so the same text gives the same bytes.
foreach(Begleiter IN ITEMS kullerreihe.6 kullerreihe.de.6 kullerreihe-computer.6 kullerreihe-computer.de.6 changelog)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${Begleiter}.gz
    COMMAND gzip -9nc ${CMAKE_CURRENT_BINARY_DIR}/data/${Begleiter} > ${CMAKE_CURRENT_BINARY_DIR}/${Begleiter}.gz
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/data/${Begleiter}
    VERBATIM)
  list(APPEND Kullerreihe_Begleiter ${CMAKE_CURRENT_BINARY_DIR}/${Begleiter}.gz)
endforeach()
add_custom_target(begleitdateien ALL DEPENDS ${Kullerreihe_Begleiter})
foreach(Seite IN ITEMS kullerreihe kullerreihe-computer)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${Seite}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  # The German page, which man shows where the locale is German.
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${Seite}.de.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man6
    RENAME ${Seite}.6.gz)
endforeach()
install(FILES data/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${Kullerreihe_Doku_Ordner})

# Last rule: the list of what a real install put in place, for the uninstall
# target. CMake's own install_manifest.txt cannot serve, because every package
# build (cpack) rewrites it with the files of its staging folder.
install(CODE "set(Kullerreihe_Liste \"${CMAKE_CURRENT_BINARY_DIR}/installierte_dateien\")")
install(SCRIPT cmake/Liste_Schreiben.cmake)
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DListe=${CMAKE_CURRENT_BINARY_DIR}/installierte_dateien.txt
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/Deinstallieren.cmake
  VERBATIM)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kullerreihe)
set(CPACK_PACKAGE_VENDOR "Die Kullerreihe-Entwickler")
set(CPACK_PACKAGE_CONTACT "info@kullerreihe.example.org")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vier in einer Reihe für zwei Spieler")
set(CPACK_PACKAGE_DESCRIPTION "Zwei Spieler lassen abwechselnd Steine in die sieben Spalten eines
senkrechten Bretts fallen; wer zuerst vier in einer Reihe hat, gewinnt.
Gespielt wird an einem Rechner oder auf zwei Rechnern über eine
Spielstand-Datei in einem gemeinsamen Ordner. Allein spielt man gegen
„Kullerreihe – Computer“, das als zweiter Rechner mitspielt, in fünf
Stärken und mit einem Ratgeber.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Die Kullerreihe-Entwickler <info@kullerreihe.example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kullerreihe.example.org/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps turns the Qt 6 and C++ libraries the program links into
# dependencies; CPack adds them to these, which the program needs at run time
# without linking them: the font its windows are laid out for, Qt's X11
# platform plugin (libqt6gui6 only recommends it), Qt's SVG icon engine for the
# scalable icon, and Qt's German translation of its own dialog texts. The SVG
# icon engine is in qt6-svg-plugins since Debian 13 (libqt6svg6 6.7.2-5); 12
# has it in libqt6svg6 and no qt6-svg-plugins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-liberation2, qt6-qpa-plugins, qt6-svg-plugins | libqt6svg6 (<< 6.7.2-5~), qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package's folders are 0755 whatever the packer's umask (Debian 13 gives
# users 0002, and lintian refuses 0775).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
include(CPack)
