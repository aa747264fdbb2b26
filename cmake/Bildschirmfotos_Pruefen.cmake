# The metainfo names each screenshot by its path in the repository below the
# placeholder address of the project's home page: each one must be a PNG at
# that path in the source tree, so that a home page serving the repository's
# docs/ makes every URL real.
#
# cmake -DQuelle=<source dir> -DMetainfo=<metainfo file> -P Bildschirmfotos_Pruefen.cmake

file(READ "${Metainfo}" Inhalt)
string(REGEX MATCHALL "<image>[^<]*</image>" Bilder "${Inhalt}")
if(Bilder STREQUAL "")
  message(FATAL_ERROR "${Metainfo} zeigt kein Bildschirmfoto")
endif()
foreach(Bild IN LISTS Bilder)
  if(NOT Bild MATCHES "^<image>https://kullerreihe\\.example\\.org/([^<]+)</image>$")
    message(FATAL_ERROR "Unerwartete Adresse: ${Bild}")
  endif()
  set(Datei "${Quelle}/${CMAKE_MATCH_1}")
  if(NOT EXISTS "${Datei}")
    message(FATAL_ERROR "${CMAKE_MATCH_1} fehlt im Quellbaum")
  endif()
  execute_process(COMMAND file -b "${Datei}" OUTPUT_VARIABLE Art)
  if(NOT Art MATCHES "^PNG image data")
    message(FATAL_ERROR "${CMAKE_MATCH_1} ist kein PNG: ${Art}")
  endif()
endforeach()
