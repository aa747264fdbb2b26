# Builds the Debian package from the finished build tree, unpacks it into a
# scratch root and checks that the desktop finds program, menu entry, metainfo
# and icons there.
#
# cmake -DBau=<build dir> -DArbeit=<scratch dir> -DId=<application id>
#       -DVersion=<version> -DCPack=<cpack> -P Paket_Pruefen.cmake

function(Befehl_Ausfuehren Ausgabe)
  execute_process(COMMAND ${ARGN}
    RESULT_VARIABLE Ergebnis OUTPUT_VARIABLE Text ERROR_VARIABLE Text)
  if(NOT Ergebnis EQUAL 0)
    string(JOIN " " Zeile ${ARGN})
    message(FATAL_ERROR "${Zeile} ging schief (${Ergebnis}):\n${Text}")
  endif()
  set(${Ausgabe} "${Text}" PARENT_SCOPE)
endfunction()

function(Art_Pruefen Datei Muster)
  Befehl_Ausfuehren(Art file -b "${Wurzel}/${Datei}")
  string(STRIP "${Art}" Art)
  if(NOT Art MATCHES "${Muster}")
    message(FATAL_ERROR "${Datei} ist ${Art}")
  endif()
endfunction()

function(Feld_Pruefen Feld Soll)
  Befehl_Ausfuehren(Ist dpkg-deb --field "${Pakete}" ${Feld})
  string(STRIP "${Ist}" Ist)
  if(NOT Ist STREQUAL Soll)
    message(FATAL_ERROR "Feld ${Feld} ist \"${Ist}\", erwartet \"${Soll}\"")
  endif()
endfunction()

file(REMOVE_RECURSE "${Arbeit}")
file(MAKE_DIRECTORY "${Arbeit}")
execute_process(COMMAND "${CPack}" -G DEB -B "${Arbeit}"
  WORKING_DIRECTORY "${Bau}"
  RESULT_VARIABLE Ergebnis OUTPUT_VARIABLE Text ERROR_VARIABLE Text)
if(NOT Ergebnis EQUAL 0)
  message(FATAL_ERROR "cpack -G DEB ging schief:\n${Text}")
endif()

file(GLOB Pakete "${Arbeit}/kullerreihe_${Version}_*.deb")
list(LENGTH Pakete Anzahl)
if(NOT Anzahl EQUAL 1)
  file(GLOB Alle "${Arbeit}/*.deb")
  message(FATAL_ERROR "Erwartet ein Paket kullerreihe_${Version}_<arch>.deb, gefunden: ${Alle}")
endif()

Feld_Pruefen(Package kullerreihe)
Feld_Pruefen(Version ${Version})
Feld_Pruefen(Section games)
Befehl_Ausfuehren(Abhaengigkeiten dpkg-deb --field "${Pakete}" Depends)
foreach(Bibliothek IN ITEMS libqt6core6 libqt6gui6 libqt6widgets6 libstdc\\+\\+6 libc6)
  if(NOT Abhaengigkeiten MATCHES "(^|, )${Bibliothek} \\(>= ")
    message(FATAL_ERROR "Depends nennt ${Bibliothek} nicht: ${Abhaengigkeiten}")
  endif()
endforeach()

set(Wurzel "${Arbeit}/wurzel")
Befehl_Ausfuehren(Text dpkg -x "${Pakete}" "${Wurzel}")

set(Soll_Dateien
  usr/bin/kullerreihe
  usr/share/applications/${Id}.desktop
  usr/share/icons/hicolor/32x32/apps/${Id}.png
  usr/share/icons/hicolor/scalable/apps/${Id}.svg
  usr/share/metainfo/${Id}.metainfo.xml)
file(GLOB_RECURSE Ist_Dateien LIST_DIRECTORIES false RELATIVE "${Wurzel}" "${Wurzel}/*")
list(SORT Ist_Dateien)
if(NOT Ist_Dateien STREQUAL Soll_Dateien)
  string(REPLACE ";" "\n  " Ist "${Ist_Dateien}")
  string(REPLACE ";" "\n  " Soll "${Soll_Dateien}")
  message(FATAL_ERROR "Das Paket enthält\n  ${Ist}\nerwartet\n  ${Soll}")
endif()

execute_process(COMMAND test -x "${Wurzel}/usr/bin/kullerreihe" RESULT_VARIABLE Ergebnis)
if(NOT Ergebnis EQUAL 0)
  message(FATAL_ERROR "usr/bin/kullerreihe ist nicht ausführbar")
endif()
Art_Pruefen(usr/bin/kullerreihe "^ELF 64-bit.*, stripped$")
Art_Pruefen(usr/share/icons/hicolor/32x32/apps/${Id}.png "^PNG image data, 32 x 32,")
Art_Pruefen(usr/share/icons/hicolor/scalable/apps/${Id}.svg "^SVG Scalable Vector Graphics image")

# The menu entry must name the program and the icon under the names they are
# installed with.
file(STRINGS "${Wurzel}/usr/share/applications/${Id}.desktop" Exec_Zeile REGEX "^Exec=")
file(STRINGS "${Wurzel}/usr/share/applications/${Id}.desktop" Icon_Zeile REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" Programm "${Exec_Zeile}")
string(REGEX REPLACE "^Icon=" "" Symbol "${Icon_Zeile}")
if(Programm STREQUAL "" OR NOT EXISTS "${Wurzel}/usr/bin/${Programm}")
  message(FATAL_ERROR "Exec=${Programm}, aber usr/bin/${Programm} fehlt")
endif()
if(Symbol STREQUAL "")
  message(FATAL_ERROR "Der Starter nennt kein Icon")
endif()
foreach(Symbol_Datei IN ITEMS 32x32/apps/${Symbol}.png scalable/apps/${Symbol}.svg)
  if(NOT EXISTS "${Wurzel}/usr/share/icons/hicolor/${Symbol_Datei}")
    message(FATAL_ERROR "Icon=${Symbol}, aber usr/share/icons/hicolor/${Symbol_Datei} fehlt")
  endif()
endforeach()

# Also finds the desktop file that the metainfo names as its launchable.
Befehl_Ausfuehren(Text appstreamcli validate-tree --no-net "${Wurzel}")
