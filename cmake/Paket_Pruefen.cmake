# Builds the Debian package from the finished build tree, has lintian check it,
# unpacks it into a scratch root and checks that the desktop finds program,
# menu entry, metainfo and icons there, that its Depends name what the program
# needs at run time, and that copyright, changelog and manual page are in place.
#
# cmake -DBau=<build dir> -DQuelle=<source dir> -DArbeit=<scratch dir> -DId=<application id>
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
# Packed under the umask of a user on Debian 13, 0002, which must not make
# the package's folders writable by the group.
execute_process(COMMAND sh -c "umask 0002 && exec \"$0\" -G DEB -B \"$1\"" "${CPack}" "${Arbeit}"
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
string(STRIP "${Abhaengigkeiten}" Abhaengigkeiten)
# Debian 13 renamed Qt's core library for its 64-bit time (libqt6core6t64).
foreach(Bibliothek IN ITEMS "libqt6core6(t64)?" libqt6gui6 libqt6widgets6 libstdc\\+\\+6 libc6)
  if(NOT Abhaengigkeiten MATCHES "(^|, )${Bibliothek} \\(>= ")
    message(FATAL_ERROR "Depends nennt ${Bibliothek} nicht: ${Abhaengigkeiten}")
  endif()
endforeach()
# What the program loads without linking it: the font of its layouts, the X11
# platform plugin, the SVG icon engine (qt6-svg-plugins on Debian 13, part of
# libqt6svg6 before) and Qt's German texts.
foreach(Paket IN ITEMS fonts-liberation2 qt6-qpa-plugins "qt6-svg-plugins \\| libqt6svg6 \\(<< 6\\.7\\.2-5~\\)"
                       qt6-translations-l10n)
  if(NOT Abhaengigkeiten MATCHES "(^|, )${Paket}(,|$| )")
    message(FATAL_ERROR "Depends nennt ${Paket} nicht: ${Abhaengigkeiten}")
  endif()
endforeach()

# Errors and warnings fail; the remaining notes are about build flags.
execute_process(COMMAND lintian --fail-on error,warning "${Pakete}"
  RESULT_VARIABLE Ergebnis OUTPUT_VARIABLE Text ERROR_VARIABLE Text)
if(NOT Ergebnis EQUAL 0)
  message(FATAL_ERROR "lintian beanstandet das Paket (${Ergebnis}):\n${Text}")
endif()

set(Wurzel "${Arbeit}/wurzel")
Befehl_Ausfuehren(Text dpkg -x "${Pakete}" "${Wurzel}")

set(Soll_Dateien
  usr/games/kullerreihe
  usr/games/kullerreihe-computer
  usr/share/applications/${Id}.Computer.desktop
  usr/share/applications/${Id}.desktop
  usr/share/doc/kullerreihe/changelog.gz
  usr/share/doc/kullerreihe/copyright
  usr/share/icons/hicolor/32x32/apps/${Id}.png
  usr/share/icons/hicolor/scalable/apps/${Id}.svg
  usr/share/kullerreihe/rechner.buch
  usr/share/man/de/man6/kullerreihe-computer.6.gz
  usr/share/man/de/man6/kullerreihe.6.gz
  usr/share/man/man6/kullerreihe-computer.6.gz
  usr/share/man/man6/kullerreihe.6.gz
  usr/share/metainfo/${Id}.metainfo.xml)
file(GLOB_RECURSE Ist_Dateien LIST_DIRECTORIES false RELATIVE "${Wurzel}" "${Wurzel}/*")
list(SORT Ist_Dateien)
if(NOT Ist_Dateien STREQUAL Soll_Dateien)
  string(REPLACE ";" "\n  " Ist "${Ist_Dateien}")
  string(REPLACE ";" "\n  " Soll "${Soll_Dateien}")
  message(FATAL_ERROR "Das Paket enthält\n  ${Ist}\nerwartet\n  ${Soll}")
endif()

foreach(Programm IN ITEMS kullerreihe kullerreihe-computer)
  execute_process(COMMAND test -x "${Wurzel}/usr/games/${Programm}" RESULT_VARIABLE Ergebnis)
  if(NOT Ergebnis EQUAL 0)
    message(FATAL_ERROR "usr/games/${Programm} ist nicht ausführbar")
  endif()
  Art_Pruefen(usr/games/${Programm} "^ELF 64-bit.*, stripped$")
  Art_Pruefen(usr/share/man/man6/${Programm}.6.gz "^gzip compressed data, max compression")
  Art_Pruefen(usr/share/man/de/man6/${Programm}.6.gz "^gzip compressed data, max compression")
endforeach()
# The partner's book is the one of the sources, byte for byte.
file(SHA256 "${Wurzel}/usr/share/kullerreihe/rechner.buch" Buch_Paket)
file(SHA256 "${Quelle}/data/rechner.buch" Buch_Quelle)
if(NOT Buch_Paket STREQUAL Buch_Quelle)
  message(FATAL_ERROR "usr/share/kullerreihe/rechner.buch ist nicht data/rechner.buch")
endif()

# The copyright file in the machine-readable format, every licence named in a
# Files paragraph given in a paragraph of its own.
set(Urheber "${Wurzel}/usr/share/doc/kullerreihe/copyright")
file(STRINGS "${Urheber}" Erste_Zeile LIMIT_COUNT 1)
if(NOT Erste_Zeile STREQUAL "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
  message(FATAL_ERROR "copyright ist nicht im maschinenlesbaren Format: ${Erste_Zeile}")
endif()
file(READ "${Urheber}" Inhalt)
string(REGEX MATCHALL "\nFiles: [^\n]+\nCopyright: [^\n]+\nLicense: [^\n]+" Absaetze "${Inhalt}")
if(NOT Absaetze MATCHES "\nFiles: \\*\nCopyright: [^\n]+\nLicense: GPL-3\\+")
  message(FATAL_ERROR "copyright stellt nicht alle Dateien unter GPL-3+:\n${Inhalt}")
endif()
foreach(Absatz IN LISTS Absaetze)
  string(REGEX REPLACE ".*\nLicense: " "" Lizenz "${Absatz}")
  string(FIND "${Inhalt}" "\n\nLicense: ${Lizenz}\n " Stelle)
  if(Stelle EQUAL -1)
    message(FATAL_ERROR "copyright nennt ${Lizenz}, gibt aber ihren Text nicht an")
  endif()
endforeach()
if(NOT Inhalt MATCHES "/usr/share/common-licenses/GPL-3")
  message(FATAL_ERROR "copyright verweist nicht auf /usr/share/common-licenses/GPL-3")
endif()

# The changelog's latest entry is this version.
execute_process(COMMAND gzip -dc "${Wurzel}/usr/share/doc/kullerreihe/changelog.gz"
  OUTPUT_FILE "${Arbeit}/changelog" RESULT_VARIABLE Ergebnis)
Befehl_Ausfuehren(Version_Changelog dpkg-parsechangelog -l "${Arbeit}/changelog" -S Version)
string(STRIP "${Version_Changelog}" Version_Changelog)
if(NOT Version_Changelog STREQUAL Version)
  message(FATAL_ERROR "changelog nennt zuletzt ${Version_Changelog}, das Paket ist ${Version}")
endif()
Art_Pruefen(usr/share/icons/hicolor/32x32/apps/${Id}.png "^PNG image data, 32 x 32,")
Art_Pruefen(usr/share/icons/hicolor/scalable/apps/${Id}.svg "^SVG Scalable Vector Graphics image")

# Each menu entry must name its program and the icon under the names they
# are installed with; it starts the program through the shell (see the entry).
foreach(Starter IN ITEMS ${Id}.desktop ${Id}.Computer.desktop)
  file(STRINGS "${Wurzel}/usr/share/applications/${Starter}" Exec_Zeile REGEX "^Exec=")
  file(STRINGS "${Wurzel}/usr/share/applications/${Starter}" TryExec_Zeile REGEX "^TryExec=")
  file(STRINGS "${Wurzel}/usr/share/applications/${Starter}" Icon_Zeile REGEX "^Icon=")
  string(REGEX REPLACE "^TryExec=" "" Programm "${TryExec_Zeile}")
  string(REGEX REPLACE "^Icon=" "" Symbol "${Icon_Zeile}")
  if(Programm STREQUAL "" OR NOT EXISTS "${Wurzel}/usr/games/${Programm}")
    message(FATAL_ERROR "${Starter}: TryExec=${Programm}, aber usr/games/${Programm} fehlt")
  endif()
  if(NOT Exec_Zeile MATCHES "exec ${Programm}\"$")
    message(FATAL_ERROR "${Starter}: ${Exec_Zeile} startet nicht ${Programm}")
  endif()
  if(Symbol STREQUAL "")
    message(FATAL_ERROR "${Starter} nennt kein Icon")
  endif()
  foreach(Symbol_Datei IN ITEMS 32x32/apps/${Symbol}.png scalable/apps/${Symbol}.svg)
    if(NOT EXISTS "${Wurzel}/usr/share/icons/hicolor/${Symbol_Datei}")
      message(FATAL_ERROR "${Starter}: Icon=${Symbol}, aber usr/share/icons/hicolor/${Symbol_Datei} fehlt")
    endif()
  endforeach()
endforeach()

# Also finds the desktop file that the metainfo names as its launchable.
Befehl_Ausfuehren(Text appstreamcli validate-tree --no-net "${Wurzel}")
