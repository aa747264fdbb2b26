# Installs the build into a scratch prefix, uninstalls it with the script that
# the uninstall target runs and checks that nothing of it is left. The install
# is made as its own component, so the build folder's lists of a real install
# (install_manifest.txt, installierte_dateien.txt) stay as they are.
#
# cmake -DBau=<build dir> -DArbeit=<scratch dir> -P Deinstallieren_Pruefen.cmake

file(REMOVE_RECURSE "${Arbeit}")
set(Liste "${Bau}/installierte_dateien_Unspecified.txt")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${Bau}" --prefix "${Arbeit}" --component Unspecified
  RESULT_VARIABLE Ergebnis OUTPUT_VARIABLE Text ERROR_VARIABLE Text)
if(NOT Ergebnis EQUAL 0)
  message(FATAL_ERROR "cmake --install ging schief:\n${Text}")
endif()
file(STRINGS "${Liste}" Installiert)
file(GLOB_RECURSE Vorhanden LIST_DIRECTORIES false "${Arbeit}/*")
list(SORT Installiert)
list(SORT Vorhanden)
if(NOT Installiert STREQUAL Vorhanden)
  message(FATAL_ERROR "Die Liste nennt\n${Installiert}\ninstalliert ist\n${Vorhanden}")
endif()
# A file that is gone already does not stop the rest.
list(GET Installiert 0 Erste)
file(REMOVE "${Erste}")

execute_process(COMMAND "${CMAKE_COMMAND}" -DListe=${Liste} -P "${CMAKE_CURRENT_LIST_DIR}/Deinstallieren.cmake"
  RESULT_VARIABLE Ergebnis OUTPUT_VARIABLE Text ERROR_VARIABLE Text)
if(NOT Ergebnis EQUAL 0)
  message(FATAL_ERROR "Deinstallieren ging schief:\n${Text}")
endif()
file(GLOB_RECURSE Rest LIST_DIRECTORIES false "${Arbeit}/*")
if(NOT Rest STREQUAL "")
  message(FATAL_ERROR "Nach dem Deinstallieren noch da:\n${Rest}")
endif()
if(EXISTS "${Arbeit}/share/doc/kullerreihe")
  message(FATAL_ERROR "share/doc/kullerreihe ist nach dem Deinstallieren noch da")
endif()
if(EXISTS "${Liste}")
  message(FATAL_ERROR "${Liste} ist nach dem Deinstallieren noch da")
endif()
