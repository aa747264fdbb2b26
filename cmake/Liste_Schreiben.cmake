# Runs at the end of `cmake --install`: writes the files installed so far to
# ${Kullerreihe_Liste}.txt (with a component, ${Kullerreihe_Liste}_<component>.txt),
# one absolute path a line. An install into a staging folder (DESTDIR, as
# cpack does) is no install on this machine and leaves the list alone.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
if(CMAKE_INSTALL_COMPONENT)
  set(Datei "${Kullerreihe_Liste}_${CMAKE_INSTALL_COMPONENT}.txt")
else()
  set(Datei "${Kullerreihe_Liste}.txt")
endif()
list(JOIN CMAKE_INSTALL_MANIFEST_FILES "\n" Inhalt)
file(WRITE "${Datei}" "${Inhalt}\n")
