# Removes what `cmake --install` put in place, as listed in the file that the
# install wrote (Liste_Schreiben.cmake), and the project's own folders that are
# left empty; then the list itself.
#
# cmake -DListe=<list file> -P Deinstallieren.cmake

if(NOT EXISTS "${Liste}")
  message(FATAL_ERROR "${Liste} fehlt: aus diesem Bauordner ist nichts installiert")
endif()
file(STRINGS "${Liste}" Dateien)
set(Ordner_Liste)
foreach(Datei IN LISTS Dateien)
  if(EXISTS "${Datei}" OR IS_SYMLINK "${Datei}")
    file(REMOVE "${Datei}")
    if(EXISTS "${Datei}" OR IS_SYMLINK "${Datei}")
      message(FATAL_ERROR "${Datei} lässt sich nicht entfernen")
    endif()
    message(STATUS "Entfernt: ${Datei}")
  else()
    message(STATUS "Schon fort: ${Datei}")
  endif()
  get_filename_component(Ordner "${Datei}" DIRECTORY)
  list(APPEND Ordner_Liste "${Ordner}")
endforeach()
list(REMOVE_DUPLICATES Ordner_Liste)
foreach(Ordner IN LISTS Ordner_Liste)
  get_filename_component(Name "${Ordner}" NAME)
  file(GLOB Rest "${Ordner}/*" "${Ordner}/.*")
  if(Name STREQUAL "kullerreihe" AND Rest STREQUAL "")
    file(REMOVE_RECURSE "${Ordner}")
    message(STATUS "Entfernt: ${Ordner}/")
  endif()
endforeach()
file(REMOVE "${Liste}")
