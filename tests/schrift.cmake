# Every window with each sans font a machine may fall back to: each row of the
# test runs under a font set that holds only that family, as on a machine where
# it is the only sans font installed. The partner program's windows too.
target_link_libraries(Schrift_Test PRIVATE computer_fenster)
foreach(Familie IN ITEMS "Liberation Sans" "DejaVu Sans" "FreeSans" "Open Sans" "Cantarell")
  string(REPLACE " " "_" Kurz "${Familie}")
  set(Konfiguration ${CMAKE_CURRENT_BINARY_DIR}/schriften/${Kurz}.conf)
  file(WRITE ${Konfiguration} "<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<fontconfig>
  <include>/etc/fonts/fonts.conf</include>
  <selectfont>
    <rejectfont><pattern/></rejectfont>
    <acceptfont><pattern><patelt name=\"family\"><string>${Familie}</string></patelt></pattern></acceptfont>
  </selectfont>
</fontconfig>
")
  foreach(Funktion IN ITEMS Beschriftungen_Passen Computer_Passt)
    add_test(NAME Schrift_Test.${Funktion}.${Kurz} COMMAND Schrift_Test "${Funktion}:${Familie}")
    set_tests_properties(Schrift_Test.${Funktion}.${Kurz} PROPERTIES
      ENVIRONMENT "${Fenster_Umgebung};FONTCONFIG_FILE=${Konfiguration}"
      TIMEOUT 60)
  endforeach()
endforeach()
