cmake_policy(VERSION 3.25)
# Lays the Windows program out by its install rules into Stufe/Kullerreihe,
# strips it, checks what it holds and packs it: the folder as the zip Zip,
# and through makensis the installer Setup. Called by the target
# windows_pakete (cmake/Windows_Pakete.cmake).
set(Ordner ${Stufe}/Kullerreihe)
file(REMOVE_RECURSE ${Stufe})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${Bau} --component Kullerreihe --prefix ${Ordner}
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

file(GLOB_RECURSE Programme RELATIVE ${Ordner} ${Ordner}/*.exe ${Ordner}/*.dll)
foreach(Datei IN LISTS Programme)
  execute_process(COMMAND ${Strip} --strip-unneeded ${Ordner}/${Datei} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# Every DLL that a program or library of the package imports is in the
# package, or one that Windows brings (Wine has its own of each; the API sets
# api-ms-win-* are names only). Every DLL of the package is imported by
# another, or is a plugin that Qt loads by name.
set(Im_Paket)
foreach(Datei IN LISTS Programme)
  get_filename_component(Name ${Datei} NAME)
  string(TOLOWER ${Name} Name)
  list(APPEND Im_Paket ${Name})
endforeach()
set(Gebraucht)
set(Fehlend)
foreach(Datei IN LISTS Programme)
  execute_process(COMMAND ${Objdump} -p ${Ordner}/${Datei} OUTPUT_VARIABLE Kopf COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "DLL Name: [^\n]+" Importe "${Kopf}")
  foreach(Import IN LISTS Importe)
    string(REGEX REPLACE "^DLL Name: " "" Dll "${Import}")
    string(TOLOWER "${Dll}" Dll)
    list(APPEND Gebraucht ${Dll})
    if(NOT Dll IN_LIST Im_Paket AND NOT EXISTS ${System_Dlls}/${Dll} AND NOT Dll MATCHES "^api-ms-win-")
      list(APPEND Fehlend "${Dll} (für ${Datei})")
    endif()
  endforeach()
endforeach()
if(Fehlend)
  list(JOIN Fehlend ", " Fehlend)
  message(FATAL_ERROR "Im Windows-Paket fehlen: ${Fehlend}")
endif()
string(REPLACE "," ";" Plugins "${Plugins}")
set(Ueberzaehlig)
foreach(Datei IN LISTS Programme)
  get_filename_component(Name ${Datei} NAME)
  string(TOLOWER ${Name} Name)
  if(Name MATCHES "\\.dll$" AND NOT Name IN_LIST Gebraucht AND NOT Datei IN_LIST Plugins)
    list(APPEND Ueberzaehlig ${Datei})
  endif()
endforeach()
if(Ueberzaehlig)
  list(JOIN Ueberzaehlig ", " Ueberzaehlig)
  message(FATAL_ERROR "Im Windows-Paket ohne Nutzen: ${Ueberzaehlig}")
endif()

# The zip holds the folder Kullerreihe, to be unpacked anywhere.
get_filename_component(Pakete ${Zip} DIRECTORY)
file(REMOVE ${Zip} ${Setup})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${Zip} --format=zip Kullerreihe
  WORKING_DIRECTORY ${Stufe} COMMAND_ERROR_IS_FATAL ANY)

# The installer installs exactly these files and its uninstaller removes
# exactly these, and the folders when nothing else is left in them.
file(GLOB_RECURSE Dateien LIST_DIRECTORIES false RELATIVE ${Ordner} ${Ordner}/*)
list(SORT Dateien)
set(Installieren)
set(Entfernen)
set(Unterordner)
set(Groesse 0)
foreach(Datei IN LISTS Dateien)
  get_filename_component(Teil ${Datei} DIRECTORY)
  string(REPLACE "/" "\\" Windows_Datei "${Datei}")
  string(REPLACE "/" "\\" Windows_Teil "\\${Teil}")
  string(REGEX REPLACE "\\\\$" "" Windows_Teil "${Windows_Teil}")
  string(APPEND Installieren "SetOutPath \"$INSTDIR${Windows_Teil}\"\nFile \"${Ordner}/${Datei}\"\n")
  string(APPEND Entfernen "Delete \"$INSTDIR\\${Windows_Datei}\"\n")
  if(Teil)
    list(APPEND Unterordner "${Windows_Teil}")
  endif()
  file(SIZE ${Ordner}/${Datei} Bytes)
  math(EXPR Groesse "${Groesse} + ${Bytes}")
endforeach()
list(REMOVE_DUPLICATES Unterordner)
list(SORT Unterordner ORDER DESCENDING)
foreach(Teil IN LISTS Unterordner)
  string(APPEND Entfernen "RMDir \"$INSTDIR${Teil}\"\n")
endforeach()
file(WRITE ${Stufe}/Installieren.nsh "${Installieren}")
file(WRITE ${Stufe}/Entfernen.nsh "${Entfernen}")
math(EXPR Groesse_KB "(${Groesse} + 1023) / 1024")

# Windows' version information has four numbers.
string(REPLACE "." ";" Versionsnummer "${Version}")
list(LENGTH Versionsnummer Stellen)
while(Stellen LESS 4)
  list(APPEND Versionsnummer 0)
  math(EXPR Stellen "${Stellen} + 1")
endwhile()
list(JOIN Versionsnummer "." Versionsnummer)
execute_process(COMMAND ${Makensis} -V2 -NOCD
    -DVERSION=${Version} -DVERSIONSNUMMER=${Versionsnummer} -DGROESSE_KB=${Groesse_KB}
    -DSTUFE=${Stufe} -DSYMBOL=${Symbol} -DSETUP=${Setup} ${Skript}
  COMMAND_ERROR_IS_FATAL ANY)

file(SIZE ${Zip} Zip_Bytes)
file(SIZE ${Setup} Setup_Bytes)
math(EXPR Ordner_KB "${Groesse} / 1024")
math(EXPR Zip_KB "${Zip_Bytes} / 1024")
math(EXPR Setup_KB "${Setup_Bytes} / 1024")
message(STATUS "Windows-Pakete: Ordner ${Ordner_KB} KB, ${Zip} ${Zip_KB} KB, ${Setup} ${Setup_KB} KB")
