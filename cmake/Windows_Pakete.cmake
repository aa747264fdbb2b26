# The two packages for Windows players, made by the target windows_pakete
# (preset windows-pakete): a portable zip and an installer built with
# makensis (cmake/Kullerreihe.nsi). Both hold the folder that the install
# rules below lay out, stripped; cmake/Windows_Pakete_Bauen.cmake checks it
# before it packs.
install(TARGETS kullerreihe kullerreihe-computer RUNTIME DESTINATION . COMPONENT Kullerreihe)
install(FILES ${Windows_Laufzeit} ${Windows_Ordner}/qt.conf ${Rechner_Buch_Bau} DESTINATION . COMPONENT Kullerreihe)
foreach(Plugin IN LISTS Windows_Plugins)
  get_filename_component(Unterordner ${Plugin} DIRECTORY)
  install(FILES ${Qt_Wurzel}/plugins/${Plugin} DESTINATION ${Unterordner} COMPONENT Kullerreihe)
endforeach()
install(FILES ${Qt_Deutsch} DESTINATION translations COMPONENT Kullerreihe)

find_program(Makensis makensis)
if(NOT Makensis)
  message(STATUS "makensis fehlt: scripts/install-deps windows installiert nsis; ohne es kein windows_pakete")
  return()
endif()

set(Pakete_Ordner ${CMAKE_BINARY_DIR}/pakete)
set(Windows_Zip ${Pakete_Ordner}/Kullerreihe-${PROJECT_VERSION}-Windows.zip)
set(Windows_Setup ${Pakete_Ordner}/Kullerreihe-${PROJECT_VERSION}-Setup.exe)
# The DLLs that Windows brings itself: those of which Wine has its own.
string(REPLACE ";" "," Windows_Plugins_Liste "${Windows_Plugins}")
set(Windows_System_Dlls /usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
add_custom_command(OUTPUT ${Windows_Zip} ${Windows_Setup}
  COMMAND ${CMAKE_COMMAND}
    -DBau=${CMAKE_BINARY_DIR}
    -DStufe=${Pakete_Ordner}/stufe
    -DZip=${Windows_Zip}
    -DSetup=${Windows_Setup}
    -DVersion=${PROJECT_VERSION}
    -DSymbol=${Kullerreihe_Ico}
    -DSkript=${PROJECT_SOURCE_DIR}/cmake/Kullerreihe.nsi
    -DPlugins=${Windows_Plugins_Liste}
    -DSystem_Dlls=${Windows_System_Dlls}
    -DStrip=${CMAKE_STRIP}
    -DObjdump=${CMAKE_OBJDUMP}
    -DMakensis=${Makensis}
    -P ${PROJECT_SOURCE_DIR}/cmake/Windows_Pakete_Bauen.cmake
  # The install script changes with the install rules above.
  DEPENDS kullerreihe kullerreihe-computer ${Rechner_Buch_Bau} ${Windows_Laufzeit} ${Qt_Deutsch} ${Kullerreihe_Ico} ${CMAKE_BINARY_DIR}/cmake_install.cmake
    ${PROJECT_SOURCE_DIR}/cmake/Kullerreihe.nsi ${PROJECT_SOURCE_DIR}/cmake/Windows_Pakete_Bauen.cmake
  COMMENT "Windows-Pakete: ${Windows_Zip} und ${Windows_Setup}"
  VERBATIM)
# The tests under Wine install and play them (tests/windows/pakete.cmake), so
# a build with the tests makes them too.
if(BUILD_TESTING)
  set(Pakete_Mit_Allen ALL)
endif()
add_custom_target(windows_pakete ${Pakete_Mit_Allen} DEPENDS ${Windows_Zip} ${Windows_Setup})
