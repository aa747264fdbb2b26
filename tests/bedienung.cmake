# The placement of the windows once more on three screens of the offscreen platform: a
# second one at a device pixel ratio of 2, and one smaller than every window.
add_test(NAME Bedienung_Test.Platzierung_Drei_Bildschirme COMMAND Bedienung_Test Platzierung)
set_tests_properties(Bedienung_Test.Platzierung_Drei_Bildschirme PROPERTIES ENVIRONMENT "${Fenster_Umgebung}"
  ENVIRONMENT_MODIFICATION QT_QPA_PLATFORM=string_append::configfile=${CMAKE_CURRENT_SOURCE_DIR}/hilfen/Drei_Bildschirme.json
  TIMEOUT 60)

# Enter and Esc once more on a real X display under each platform theme that
# Qt may pick on a Linux desktop: by the desktop it finds in
# XDG_CURRENT_DESKTOP, or as named in QT_QPA_PLATFORMTHEME (gtk3 and
# xdgdesktopportal are Debian's plugins qt6-gtk-platformtheme and
# qt6-xdgdesktopportal-platformtheme). The last field says whether the theme
# lets a radio button take Return itself. GTK keeps its settings in memory
# here, as the tests have no D-Bus session.
set(Bedienung_Themen
  "ohne_Desktop||0"
  "GNOME|XDG_CURRENT_DESKTOP=GNOME|1"
  "XFCE|XDG_CURRENT_DESKTOP=XFCE|1"
  "ubuntu_GNOME|XDG_CURRENT_DESKTOP=ubuntu:GNOME|1"
  "KDE|XDG_CURRENT_DESKTOP=KDE|0"
  "Thema_gnome|QT_QPA_PLATFORMTHEME=gnome|1"
  "Thema_gtk3|QT_QPA_PLATFORMTHEME=gtk3|1"
  "Thema_xdgdesktopportal|QT_QPA_PLATFORMTHEME=xdgdesktopportal|0"
  "Thema_xdgdesktopportal_GNOME|QT_QPA_PLATFORMTHEME=xdgdesktopportal,XDG_CURRENT_DESKTOP=GNOME|1"
  "Thema_kde|QT_QPA_PLATFORMTHEME=kde|0")
foreach(Zeile IN LISTS Bedienung_Themen)
  string(REPLACE "|" ";" Felder "${Zeile}")
  list(GET Felder 0 Name)
  list(GET Felder -1 Radio)
  list(GET Felder 1 Umgebung)
  string(REPLACE "," ";" Umgebung "${Umgebung}")
  add_test(NAME Bedienung_Thema.${Name}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/hilfen/Mit_Xvfb.sh $<TARGET_FILE:Bedienung_Test> Thema_Im_Einsatz Knopf_Tasten)
  set_tests_properties(Bedienung_Thema.${Name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/laufzeit;GSETTINGS_BACKEND=memory;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/hilfen/Fremde_Lecks.supp;KR_RADIO_NIMMT_RETURN=${Radio};${Umgebung}"
    TIMEOUT 60)
endforeach()
