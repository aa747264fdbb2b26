# The menu entry, the metainfo and the Debian package, checked with the tools
# the desktop and the software centres use themselves.
find_program(Desktop_File_Validate desktop-file-validate)
find_program(AppStreamCli appstreamcli)

add_test(NAME desktop.Starter_Pruefen
  COMMAND ${Desktop_File_Validate} ${PROJECT_SOURCE_DIR}/data/${Kullerreihe_Id}.desktop
    ${PROJECT_SOURCE_DIR}/data/${Kullerreihe_Id}.Computer.desktop)
# desktop-file-validate ends with 0 after warnings and hints too.
set_tests_properties(desktop.Starter_Pruefen PROPERTIES
  FAIL_REGULAR_EXPRESSION ": (error|warning|hint):"
  TIMEOUT 60)

add_test(NAME desktop.Metainfo_Pruefen
  COMMAND ${AppStreamCli} validate --no-net ${PROJECT_BINARY_DIR}/data/${Kullerreihe_Id}.metainfo.xml)
set_tests_properties(desktop.Metainfo_Pruefen PROPERTIES TIMEOUT 60)

add_test(NAME desktop.Bildschirmfotos_Pruefen
  COMMAND ${CMAKE_COMMAND}
    -DQuelle=${PROJECT_SOURCE_DIR}
    -DMetainfo=${PROJECT_BINARY_DIR}/data/${Kullerreihe_Id}.metainfo.xml
    -P ${PROJECT_SOURCE_DIR}/cmake/Bildschirmfotos_Pruefen.cmake)
set_tests_properties(desktop.Bildschirmfotos_Pruefen PROPERTIES TIMEOUT 60)

add_test(NAME desktop.Paket_Pruefen
  COMMAND ${CMAKE_COMMAND}
    -DBau=${PROJECT_BINARY_DIR}
    -DQuelle=${PROJECT_SOURCE_DIR}
    -DArbeit=${CMAKE_CURRENT_BINARY_DIR}/paket
    -DId=${Kullerreihe_Id}
    -DVersion=${PROJECT_VERSION}
    -DCPack=${CMAKE_CPACK_COMMAND}
    -P ${PROJECT_SOURCE_DIR}/cmake/Paket_Pruefen.cmake)
set_tests_properties(desktop.Paket_Pruefen PROPERTIES TIMEOUT 120)

add_test(NAME desktop.Starter_Heimordner
  COMMAND ${CMAKE_COMMAND}
    -DStarter=${PROJECT_SOURCE_DIR}/data/${Kullerreihe_Id}.desktop
    -DProgramm=$<TARGET_FILE:kullerreihe>
    -DArbeit=${CMAKE_CURRENT_BINARY_DIR}/starter
    -P ${PROJECT_SOURCE_DIR}/cmake/Starter_Pruefen.cmake)
set_tests_properties(desktop.Starter_Heimordner PROPERTIES TIMEOUT 60)

add_test(NAME desktop.Deinstallieren
  COMMAND ${CMAKE_COMMAND}
    -DBau=${PROJECT_BINARY_DIR}
    -DArbeit=${CMAKE_CURRENT_BINARY_DIR}/deinstallieren
    -P ${PROJECT_SOURCE_DIR}/cmake/Deinstallieren_Pruefen.cmake)
set_tests_properties(desktop.Deinstallieren PROPERTIES TIMEOUT 60)

add_test(NAME desktop.Version_Pruefen
  COMMAND ${CMAKE_COMMAND}
    -DQuelle=${PROJECT_SOURCE_DIR}
    -DArbeit=${CMAKE_CURRENT_BINARY_DIR}/version
    -P ${PROJECT_SOURCE_DIR}/cmake/Version_Pruefen.cmake)
set_tests_properties(desktop.Version_Pruefen PROPERTIES TIMEOUT 120)
