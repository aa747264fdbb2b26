# Starts the program through its menu entry the way a desktop does (GLib's
# launcher, `gio launch`), from a folder other than the home folder, and checks
# that it runs in the home folder: "Optionen.cfg" appears there and nowhere else.
#
# cmake -DStarter=<desktop file> -DProgramm=<built program> -DArbeit=<scratch dir>
#       -P Starter_Pruefen.cmake

file(REMOVE_RECURSE "${Arbeit}")
file(MAKE_DIRECTORY "${Arbeit}/bin" "${Arbeit}/heim" "${Arbeit}/anderswo" "${Arbeit}/laufzeit")
file(CHMOD "${Arbeit}/laufzeit" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# The entry finds the program on the PATH by the name in TryExec; under that
# name stands a small script that notes the process id and becomes the program.
# Its output goes to a file: the program would keep a pipe open.
file(STRINGS "${Starter}" TryExec_Zeile REGEX "^TryExec=")
string(REGEX REPLACE "^TryExec=" "" Name "${TryExec_Zeile}")
if(Name STREQUAL "")
  message(FATAL_ERROR "${Starter} nennt kein TryExec")
endif()
file(WRITE "${Arbeit}/bin/${Name}" "#!/bin/sh\necho $$ > '${Arbeit}/pid'\nexec '${Programm}'\n")
file(CHMOD "${Arbeit}/bin/${Name}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

execute_process(
  COMMAND env -i "PATH=${Arbeit}/bin:/usr/bin:/bin" "HOME=${Arbeit}/heim" QT_QPA_PLATFORM=offscreen
    "XDG_RUNTIME_DIR=${Arbeit}/laufzeit" gio launch "${Starter}"
  WORKING_DIRECTORY "${Arbeit}/anderswo"
  RESULT_VARIABLE Ergebnis OUTPUT_FILE "${Arbeit}/ausgabe" ERROR_FILE "${Arbeit}/ausgabe")
if(NOT Ergebnis EQUAL 0)
  file(READ "${Arbeit}/ausgabe" Text)
  message(FATAL_ERROR "gio launch ging schief (${Ergebnis}):\n${Text}")
endif()

# The options file is written while the main window is built, before it shows.
set(Pid "")
foreach(Runde RANGE 100)
  if(Pid STREQUAL "" AND EXISTS "${Arbeit}/pid")
    file(STRINGS "${Arbeit}/pid" Pid)
  endif()
  if(NOT Pid STREQUAL "" AND EXISTS "${Arbeit}/heim/Optionen.cfg")
    break()
  endif()
  execute_process(COMMAND sleep 0.1)
endforeach()
if(NOT Pid STREQUAL "")
  execute_process(COMMAND kill ${Pid})
endif()

if(Pid STREQUAL "")
  message(FATAL_ERROR "Der Starter hat ${Name} nicht aufgerufen")
endif()
if(EXISTS "${Arbeit}/anderswo/Optionen.cfg")
  message(FATAL_ERROR "Optionen.cfg liegt im Ordner, aus dem gestartet wurde, nicht im Heimordner")
endif()
if(NOT EXISTS "${Arbeit}/heim/Optionen.cfg")
  message(FATAL_ERROR "Optionen.cfg fehlt im Heimordner")
endif()
