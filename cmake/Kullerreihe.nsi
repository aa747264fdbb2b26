; The installer of Kullerreihe for 64-bit Windows, in German. makensis is
; called by cmake/Windows_Pakete_Bauen.cmake with VERSION, VERSIONSNUMMER,
; GROESSE_KB, STUFE (the folder with the files and the lists Installieren.nsh
; and Entfernen.nsh), SYMBOL and SETUP.
;
; It installs for the user alone (the default, no administrator rights
; needed) or for all users (/AllUsers, or chosen on its page). The program
; keeps its options and saves in the folder it is started in and never
; changes it, so the Start-menu entry starts it in a folder of the user's
; own: for one user "Dokumente\Kullerreihe", made here; for all users each
; user's documents folder, which every user has.

Unicode true
; Only a 64-bit installer runs under Wine's 64-bit loader; the program is 64-bit too.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define PRODUKT "Kullerreihe"
!define HERAUSGEBER "Die Kullerreihe-Entwickler"
!define DEINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kullerreihe"
!define DEINSTALLIEREN "Deinstallieren.exe"

Name "${PRODUKT}"
OutFile "${SETUP}"
BrandingText "${PRODUKT} ${VERSION}"

VIProductVersion "${VERSIONSNUMMER}"
VIFileVersion "${VERSIONSNUMMER}"
VIAddVersionKey /LANG=1031 "ProductName" "${PRODUKT}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "CompanyName" "${HERAUSGEBER}"
VIAddVersionKey /LANG=1031 "FileDescription" "${PRODUKT} installieren"
VIAddVersionKey /LANG=1031 "LegalCopyright" "${HERAUSGEBER}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUKT}"
!define MULTIUSER_USE_PROGRAMFILES64
; An uninstaller started without /AllUsers or /CurrentUser, and an installer
; run again, take the way of the installation found in the registry.
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${DEINSTALLATION}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INIT_TEXT_ADMINREQUIRED "${PRODUKT} braucht zur Installation die Rechte eines Administrators."
!define MULTIUSER_INIT_TEXT_POWERREQUIRED "${PRODUKT} braucht zur Installation mindestens die Rechte eines Hauptbenutzers."
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "Ihr Benutzerkonto hat nicht die Rechte, ${PRODUKT} für alle Benutzer dieses Computers zu installieren."
!include MultiUser.nsh
!include MUI2.nsh

!define MUI_ICON "${SYMBOL}"
!define MUI_UNICON "${SYMBOL}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "Dieser Assistent installiert Kullerreihe ${VERSION}, Vier in einer Reihe für zwei Spieler an einem Computer oder über einen gemeinsamen Ordner im Netzwerk.$\r$\n$\r$\n$_CLICK"
!define MUI_FINISHPAGE_TEXT "Kullerreihe ist installiert: Sie finden es im Startmenü unter »Kullerreihe«, den Computer als Gegenspieler unter »Kullerreihe – Computer«.$\r$\n$\r$\nSeine Optionen (Optionen.cfg) und Spielstände legt es im Ordner $Arbeitsordner_Text ab. Sie bleiben dort, wenn Sie Kullerreihe in »Apps && Features« wieder entfernen."
Var Arbeitsordner_Text

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

!define COMPUTER "Kullerreihe – Computer"

; The Start-menu entries of the game and of the partner program, both
; started in the current output folder, where both find "Optionen.cfg".
Function Verknuepfung_Anlegen
  CreateShortCut "$SMPROGRAMS\${PRODUKT}.lnk" "$INSTDIR\Kullerreihe.exe" "" "$INSTDIR\Kullerreihe.exe" 0 \
    SW_SHOWNORMAL "" "Vier in einer Reihe für zwei Spieler"
  CreateShortCut "$SMPROGRAMS\${COMPUTER}.lnk" "$INSTDIR\Kullerreihe-Computer.exe" "" \
    "$INSTDIR\Kullerreihe-Computer.exe" 0 SW_SHOWNORMAL "" "Der Computer spielt ein Netzwerk-Spiel von Kullerreihe mit"
FunctionEnd

; Sets the working folder of the Start-menu entry named on the stack, below
; the folder on the stack, to that folder's text as it stands, through the
; shell's IShellLinkW and IPersistFile.
Function Verknuepfung_Arbeitsordner_Setzen
  Exch $0
  Exch
  Exch $3
  Push $1
  Push $2
  System::Call "ole32::CoCreateInstance(g '{00021401-0000-0000-C000-000000000046}', p 0, i 1, \
    g '{000214F9-0000-0000-C000-000000000046}', *p .r1) i"
  System::Call "$1->0(g '{0000010b-0000-0000-C000-000000000046}', *p .r2) i"
  System::Call "$2->5(w '$SMPROGRAMS\$3.lnk', i 2) i"
  System::Call "$1->9(w r0) i"
  System::Call "$2->6(w '$SMPROGRAMS\$3.lnk', i 1) i"
  System::Call "$2->2()"
  System::Call "$1->2()"
  Pop $2
  Pop $1
  Pop $3
  Pop $0
FunctionEnd

Section "Kullerreihe"
  !include "${STUFE}\Installieren.nsh"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${DEINSTALLIEREN}"

  ${If} $MultiUser.InstallMode == "AllUsers"
    Call Verknuepfung_Anlegen
    ; Windows puts each user's own folder in for the variable when it
    ; starts the entry; CreateShortCut only takes a folder that exists.
    Push "${PRODUKT}"
    Push "%USERPROFILE%\Documents"
    Call Verknuepfung_Arbeitsordner_Setzen
    Push "${COMPUTER}"
    Push "%USERPROFILE%\Documents"
    Call Verknuepfung_Arbeitsordner_Setzen
    StrCpy $Arbeitsordner_Text "»Dokumente« des jeweiligen Benutzers"
  ${Else}
    CreateDirectory "$DOCUMENTS\${PRODUKT}"
    SetOutPath "$DOCUMENTS\${PRODUKT}"
    Call Verknuepfung_Anlegen
    StrCpy $Arbeitsordner_Text "$DOCUMENTS\${PRODUKT}"
  ${EndIf}
  SetOutPath "$INSTDIR"

  WriteRegStr SHCTX "${DEINSTALLATION}" "DisplayName" "${PRODUKT}"
  WriteRegStr SHCTX "${DEINSTALLATION}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${DEINSTALLATION}" "Publisher" "${HERAUSGEBER}"
  WriteRegStr SHCTX "${DEINSTALLATION}" "DisplayIcon" "$INSTDIR\Kullerreihe.exe,0"
  WriteRegStr SHCTX "${DEINSTALLATION}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${DEINSTALLATION}" "UninstallString" '"$INSTDIR\${DEINSTALLIEREN}" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${DEINSTALLATION}" "QuietUninstallString" '"$INSTDIR\${DEINSTALLIEREN}" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${DEINSTALLATION}" "EstimatedSize" ${GROESSE_KB}
  WriteRegDWORD SHCTX "${DEINSTALLATION}" "NoModify" 1
  WriteRegDWORD SHCTX "${DEINSTALLATION}" "NoRepair" 1
SectionEnd

; Removes what the installer put there and nothing else: the options and
; saves in the working folder stay, and so does any folder that still holds
; something.
Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUKT}.lnk"
  Delete "$SMPROGRAMS\${COMPUTER}.lnk"
  !include "${STUFE}\Entfernen.nsh"
  Delete "$INSTDIR\${DEINSTALLIEREN}"
  RMDir "$INSTDIR"
  ${If} $MultiUser.InstallMode == "CurrentUser"
    RMDir "$DOCUMENTS\${PRODUKT}"
  ${EndIf}
  DeleteRegKey SHCTX "${DEINSTALLATION}"
SectionEnd
