# A copy of the sources whose project() names another version: the info
# dialog, the manual page and the metainfo built from it all name that one.
#
#   cmake -DQuelle=<source dir> -DArbeit=<empty work folder> -P Version_Pruefen.cmake
set(Neu 9.8.7)
file(REMOVE_RECURSE "${Arbeit}")
file(MAKE_DIRECTORY "${Arbeit}/quelle")
foreach(Teil IN ITEMS CMakeLists.txt cmake src resources data)
  file(COPY "${Quelle}/${Teil}" DESTINATION "${Arbeit}/quelle")
endforeach()
file(READ "${Arbeit}/quelle/CMakeLists.txt" Liste)
string(REGEX REPLACE "project\\(Kullerreihe VERSION [0-9.]+" "project(Kullerreihe VERSION ${Neu}" Neue_Liste "${Liste}")
if(Neue_Liste STREQUAL Liste)
  message(FATAL_ERROR "CMakeLists.txt nennt keine Version in project()")
endif()
file(WRITE "${Arbeit}/quelle/CMakeLists.txt" "${Neue_Liste}")

execute_process(COMMAND ${CMAKE_COMMAND} -S "${Arbeit}/quelle" -B "${Arbeit}/bau" -G Ninja
  RESULT_VARIABLE Ergebnis OUTPUT_QUIET ERROR_VARIABLE Meldung)
if(NOT Ergebnis EQUAL 0)
  message(FATAL_ERROR "Konfigurieren scheiterte: ${Meldung}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${Arbeit}/bau" --target fenster_autogen
  RESULT_VARIABLE Ergebnis OUTPUT_VARIABLE Meldung ERROR_VARIABLE Meldung)
if(NOT Ergebnis EQUAL 0)
  message(FATAL_ERROR "Bauen scheiterte: ${Meldung}")
endif()

foreach(Fall IN ITEMS
    "fenster_autogen/include/ui_Info_Fenster.h|\"Version ${Neu}\""
    "data/kullerreihe.6|\"Kullerreihe ${Neu}\""
    "data/kullerreihe.de.6|\"Kullerreihe ${Neu}\""
    "data/org.example.Kullerreihe.metainfo.xml|<release version=\"${Neu}\"")
  string(REPLACE "|" ";" Fall "${Fall}")
  list(GET Fall 0 Datei)
  list(GET Fall 1 Erwartet)
  file(READ "${Arbeit}/bau/${Datei}" Inhalt)
  string(FIND "${Inhalt}" "${Erwartet}" Stelle)
  if(Stelle EQUAL -1)
    message(FATAL_ERROR "${Datei} nennt nicht ${Erwartet}")
  endif()
endforeach()
file(REMOVE_RECURSE "${Arbeit}")
