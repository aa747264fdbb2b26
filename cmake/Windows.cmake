# The Windows program: the icon and the version in its resources, no console
# window, named Kullerreihe.exe, in a folder build/windows/Kullerreihe with
# the Qt libraries, the plugins, the compiler's run-time libraries and Qt's
# German translation, ready to copy to a Windows machine. The tests start
# from build/windows/programme, laid out the same way.

# The icon from the program's 32 x 32 picture, made at build time.
find_program(Convert convert REQUIRED)
set(Kullerreihe_Png ${PROJECT_SOURCE_DIR}/data/icons/32x32/org.example.Kullerreihe.png)
set(Kullerreihe_Ico ${CMAKE_CURRENT_BINARY_DIR}/Kullerreihe.ico)
add_custom_command(OUTPUT ${Kullerreihe_Ico}
  COMMAND ${Convert} ${Kullerreihe_Png} -define icon:auto-resize=48,32,16 ${Kullerreihe_Ico}
  DEPENDS ${Kullerreihe_Png}
  VERBATIM)
set(Windows_Ordner ${CMAKE_CURRENT_BINARY_DIR}/Kullerreihe)
# The game and the partner program, each with the icon and its own name.
foreach(Programm IN ITEMS kullerreihe kullerreihe-computer)
  if(Programm STREQUAL kullerreihe)
    set(Programm_Name Kullerreihe)
    set(Programm_Beschreibung Kullerreihe)
  else()
    set(Programm_Name Kullerreihe-Computer)
    set(Programm_Beschreibung "Kullerreihe – Computer")
  endif()
  configure_file(cmake/Kullerreihe.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${Programm_Name}.rc @ONLY)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${Programm_Name}.rc PROPERTIES
    OBJECT_DEPENDS ${Kullerreihe_Ico})
  target_sources(${Programm} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${Programm_Name}.rc)
  set_target_properties(${Programm} PROPERTIES OUTPUT_NAME ${Programm_Name} RUNTIME_OUTPUT_DIRECTORY ${Windows_Ordner})
endforeach()

# What a Windows program of this Qt needs beside it.
get_target_property(Qt_Core_Dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(Qt_Bin ${Qt_Core_Dll} DIRECTORY)
get_filename_component(Qt_Wurzel ${Qt_Bin} DIRECTORY)
set(Windows_Laufzeit ${Qt_Bin}/Qt6Core.dll ${Qt_Bin}/Qt6Gui.dll ${Qt_Bin}/Qt6Widgets.dll)
foreach(Dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${Dll}
    OUTPUT_VARIABLE Pfad OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${Pfad}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} kennt ${Dll} nicht")
  endif()
  list(APPEND Windows_Laufzeit ${Pfad})
endforeach()
# Debian's translation of Qt: the cross build of qtbase makes none.
find_file(Qt_Deutsch qtbase_de.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT Qt_Deutsch)
  message(FATAL_ERROR "qtbase_de.qm fehlt: scripts/install-deps windows installiert qt6-translations-l10n")
endif()

# Lays the libraries, the plugins (below the folder, as qt.conf says) and
# the translation into Ordner.
function(windows_laufzeit_ablegen Ordner)
  file(WRITE ${Ordner}/qt.conf "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
  file(COPY ${Windows_Laufzeit} DESTINATION ${Ordner})
  foreach(Plugin IN LISTS ARGN)
    get_filename_component(Unterordner ${Plugin} DIRECTORY)
    file(COPY ${Qt_Wurzel}/plugins/${Plugin} DESTINATION ${Ordner}/${Unterordner})
  endforeach()
  file(COPY ${Qt_Deutsch} DESTINATION ${Ordner}/translations)
endfunction()
# The plugins the program loads: the platform and the style. It loads no
# image format plugin: its pictures are BMP files, which Qt reads itself (the
# scalable icon would need Qt's SVG module, which this Qt lacks).
# The style is Windows' own look: qwindowsvistastyle up to Qt 6.6,
# qmodernwindowsstyle since 6.7 (Debian 13's Qt 6.8).
foreach(Stil IN ITEMS qmodernwindowsstyle qwindowsvistastyle)
  if(EXISTS ${Qt_Wurzel}/plugins/styles/${Stil}.dll)
    set(Windows_Stil styles/${Stil}.dll)
    break()
  endif()
endforeach()
if(NOT Windows_Stil)
  message(FATAL_ERROR "Qt für Windows in ${Qt_Wurzel} hat kein Stil-Plugin (plugins/styles/qmodernwindowsstyle.dll "
    "oder qwindowsvistastyle.dll): scripts/windows-build baut es neu, wenn der Ordner entfernt ist.")
endif()
set(Windows_Plugins platforms/qwindows.dll ${Windows_Stil})
windows_laufzeit_ablegen(${Windows_Ordner} ${Windows_Plugins})
# The partner's opening book, beside the program.
file(COPY ${Rechner_Buch_Bau} DESTINATION ${Windows_Ordner})
# The copies for the user's machine without their symbols: the compiler's
# run-time library alone carries some 20 MB of them.
find_program(Windows_Strip ${Ziel}-strip REQUIRED)
file(GLOB_RECURSE Windows_Dlls ${Windows_Ordner}/*.dll)
execute_process(COMMAND ${Windows_Strip} --strip-unneeded ${Windows_Dlls} COMMAND_ERROR_IS_FATAL ANY)
# The tests show their windows on no screen, as on Linux.
windows_laufzeit_ablegen(${CMAKE_RUNTIME_OUTPUT_DIRECTORY} ${Windows_Plugins} platforms/qoffscreen.dll)
file(COPY ${Rechner_Buch_Bau} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
file(COPY ${Qt_Bin}/Qt6Test.dll DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

include(cmake/Windows_Pakete.cmake)
