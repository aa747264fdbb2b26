# The file dialog of the options once more under the locales a Debian system
# may run in (a minimal one runs in C), and under the GNOME platform theme on a
# real X display, where Qt would otherwise show the desktop's own dialog.
# Qt takes its system locale from these variables alone; the locales need not
# be generated.
set(Suchen_Dialog_Laeufe
  "C|LANG=C,LC_ALL=C|"
  "en_US|LANG=en_US.UTF-8|"
  "de_DE|LANG=de_DE.UTF-8|"
  "C_GNOME|LANG=C,LC_ALL=C,XDG_CURRENT_DESKTOP=GNOME|X"
  "en_US_gtk3|LANG=en_US.UTF-8,QT_QPA_PLATFORMTHEME=gtk3,XDG_CURRENT_DESKTOP=GNOME|X")
foreach(Lauf IN LISTS Suchen_Dialog_Laeufe)
  string(REPLACE "|" ";" Felder "${Lauf}")
  list(GET Felder 0 Name)
  list(GET Felder 1 Umgebung)
  list(GET Felder 2 Anzeige)
  string(REPLACE "," ";" Umgebung "${Umgebung}")
  if(Anzeige)
    set(Befehl ${CMAKE_CURRENT_SOURCE_DIR}/hilfen/Mit_Xvfb.sh)
    list(APPEND Umgebung QT_QPA_PLATFORM=xcb GSETTINGS_BACKEND=memory
      LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/hilfen/Fremde_Lecks.supp)
  else()
    set(Befehl "")
    list(APPEND Umgebung QT_QPA_PLATFORM=offscreen)
  endif()
  add_test(NAME Suchen_Dialog.${Name}
    COMMAND ${Befehl} $<TARGET_FILE:Optionen_Test> Datei_Liste_Deutsch)
  set_tests_properties(Suchen_Dialog.${Name} PROPERTIES
    ENVIRONMENT "XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/laufzeit;${Umgebung}"
    TIMEOUT 60)
endforeach()
