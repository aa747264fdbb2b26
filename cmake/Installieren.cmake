include(GNUInstallDirs)

# The desktop file, the metainfo file and the icons are found by this name.
set(Kullerreihe_Id org.example.Kullerreihe)

install(TARGETS kullerreihe RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/${Kullerreihe_Id}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${Kullerreihe_Id}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/icons/32x32/${Kullerreihe_Id}.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES data/icons/scalable/${Kullerreihe_Id}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kullerreihe)
set(CPACK_PACKAGE_VENDOR "Die Kullerreihe-Entwickler")
set(CPACK_PACKAGE_CONTACT "info@kullerreihe.example.org")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vier in einer Reihe für zwei Spieler")
set(CPACK_PACKAGE_DESCRIPTION "Zwei Spieler lassen abwechselnd Steine in die sieben Spalten eines
senkrechten Bretts fallen; wer zuerst vier in einer Reihe hat, gewinnt.
Gespielt wird an einem Rechner oder auf zwei Rechnern über eine
Spielstand-Datei in einem gemeinsamen Ordner.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Die Kullerreihe-Entwickler <info@kullerreihe.example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kullerreihe.example.org/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps turns the Qt 6 and C++ libraries the program links into the
# package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
