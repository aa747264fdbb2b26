#!/usr/bin/env bash
# The Windows packages, played under Wine in a new prefix of their own on a
# private Xvfb (wine.sh start and stop).
#
#   pakete_test.sh <folder> installer <Setup.exe> <content> <version>
#       for the user alone and then for all users: installs silently, checks
#       the entry in "Apps & Features", the installed files against the
#       package's content and the Start-menu entries of the game and of the
#       partner program, plays a move started through the game's entry,
#       shows the partner's window started through its own, and uninstalls
#       silently: the program's files, the entries and the registry key are
#       gone, the options and the save stay.
#   pakete_test.sh <folder> zip <Kullerreihe.zip> <content>
#       unpacks the zip, plays a move in its folder, checks that the program
#       loads every DLL of the package and misses none, and that the partner
#       program there finds its opening book.
set -euo pipefail
hier=$(cd "$(dirname "$0")" && pwd)
arbeit=$(realpath -m "$1") art=$2 paket=$(realpath "$3") inhalt=$(realpath "$4") version=${5:-}

"$hier/wine.sh" "$arbeit" stop
rm -rf "$arbeit"
trap '"$hier/wine.sh" "$arbeit" stop' EXIT
"$hier/wine.sh" "$arbeit" start
export DISPLAY=:$(cat "$arbeit/anzeige")
laufwerk=$arbeit/prefix/drive_c
benutzer=$(basename "$(find "$laufwerk/users" -mindepth 1 -maxdepth 1 -type d ! -name Public)")
spielstand="KR - Spielstand - Normal.sav"

wine() { "$hier/wine.sh" "$arbeit" "$@"; }
fehler() { echo "FEHLER: $*" >&2; exit 1; }
# The Unix path of a path on drive C, whose names Wine keeps in any case.
unix_pfad() { local p=${1#[Cc]:\\}; echo "$laufwerk/${p//\\//}"; }
dateiliste() { (cd "$1" && find . -type f | sort); }
registry_wert() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

# A search ends with an X error (BadWindow) when a window it looks at goes
# away meanwhile, as Wine's short-lived windows at a start do: searched again
# until the 60 s are up.
fenster_warten() {
  local fenster="" bis=$((SECONDS + 60))
  while [ -z "$fenster" ] && [ "$SECONDS" -lt "$bis" ]; do
    fenster=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
    [ -n "$fenster" ] || sleep 0.2
  done
  [ -n "$fenster" ] || fehler "das Fenster \"$1\" erscheint nicht"
  echo "$fenster"
}

# The program just started shows the new-game dialog: a standard game, one
# disc by the digit key 4; its save, a 48-byte record, and the options file
# must appear in the folder $1. Then the program is ended.
zug_spielen() {
  local ordner=$1 neu haupt
  neu=$(fenster_warten "Neues Spiel")
  echo "  der Dialog \"Neues Spiel\" erscheint $(( ($(date +%s%N) - gestartet) / 1000000 )) ms nach dem Start"
  xdotool windowfocus --sync "$neu" key Return
  haupt=$(fenster_warten Kullerreihe)
  xdotool windowfocus --sync "$haupt" key 4
  for _ in $(seq 100); do
    [ -f "$ordner/$spielstand" ] && break
    sleep 0.2
  done
  [ -f "$ordner/$spielstand" ] || fehler "nach dem Zug kein Spielstand in $ordner"
  [ "$(stat -c %s "$ordner/$spielstand")" -eq 48 ] || fehler "der Spielstand hat nicht 48 Bytes"
  [ -f "$ordner/Optionen.cfg" ] || fehler "keine Optionen.cfg in $ordner"
  wine taskkill /f /im Kullerreihe.exe >/dev/null 2>&1
  for _ in $(seq 100); do
    xdotool search --name '^Kullerreihe$' >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fehler "das Programm endet nicht"
}

# $1: CurrentUser or AllUsers; $2: the working folder the Start-menu entry
# must name; $3: where that folder is for this user.
installer_pruefen() {
  local modus=$1 erwarteter_ordner=$2 arbeitsordner=$3 schluessel startmenue programme ort link aufruf
  local eintrag='Software\Microsoft\Windows\CurrentVersion\Uninstall\Kullerreihe'
  if [ "$modus" = AllUsers ]; then
    schluessel="HKLM\\$eintrag"
    startmenue="$laufwerk/ProgramData/Microsoft/Windows/Start Menu/Programs"
  else
    schluessel="HKCU\\$eintrag"
    startmenue="$laufwerk/users/$benutzer/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
  fi
  wine "$paket" /S "/$modus"

  [ "$(registry_wert "$schluessel" DisplayName)" = Kullerreihe ] || fehler "$modus: kein Eintrag in Apps & Features"
  [ "$(registry_wert "$schluessel" DisplayVersion)" = "$version" ] || fehler "$modus: die Version ist nicht $version"
  [ "$(registry_wert "$schluessel" Publisher)" = "Die Kullerreihe-Entwickler" ] || fehler "$modus: kein Herausgeber"
  programme=$(registry_wert "$schluessel" InstallLocation)
  [ -n "$programme" ] || fehler "$modus: kein Installationsort"
  ort=$(unix_pfad "$programme")
  if ! diff <( (dateiliste "$inhalt"; echo ./Deinstallieren.exe) | sort) <(dateiliste "$ort") >&2; then
    fehler "$modus: in $programme liegt nicht genau der Inhalt des Pakets"
  fi

  local verknuepfung="$startmenue/Kullerreihe.lnk"
  [ -f "$verknuepfung" ] || fehler "$modus: kein Eintrag Kullerreihe im Startmenü"
  mapfile -t link < <(python3 "$hier/verknuepfung.py" "$verknuepfung")
  [ "${link[0],,}" = "${programme,,}\\kullerreihe.exe" ] || fehler "$modus: der Eintrag startet ${link[0]}"
  [ "${link[1]}" = "$erwarteter_ordner" ] || fehler "$modus: der Eintrag startet in ${link[1]}"
  [ "${link[2],,}" = "${programme,,}\\kullerreihe.exe,0" ] || fehler "$modus: das Symbol des Eintrags ist ${link[2]}"
  echo "$modus: installiert in $programme; der Eintrag im Startmenü startet in ${link[1]}"

  local partner_verknuepfung="$startmenue/Kullerreihe – Computer.lnk" partner_link partner
  [ -f "$partner_verknuepfung" ] || fehler "$modus: kein Eintrag »Kullerreihe – Computer« im Startmenü"
  mapfile -t partner_link < <(python3 "$hier/verknuepfung.py" "$partner_verknuepfung")
  [ "${partner_link[0],,}" = "${programme,,}\\kullerreihe-computer.exe" ] ||
    fehler "$modus: der Eintrag des Computers startet ${partner_link[0]}"
  [ "${partner_link[1]}" = "$erwarteter_ordner" ] || fehler "$modus: der Eintrag des Computers startet in ${partner_link[1]}"
  [ "${partner_link[2],,}" = "${programme,,}\\kullerreihe-computer.exe,0" ] ||
    fehler "$modus: das Symbol des Eintrags des Computers ist ${partner_link[2]}"
  wine cmd /c start "" "$(sed 's|^.*/drive_c/|C:\\|; s|/|\\|g' <<<"$partner_verknuepfung")"
  partner=$(fenster_warten "Kullerreihe – Computer")
  wine taskkill /f /im Kullerreihe-Computer.exe >/dev/null 2>&1
  echo "$modus: der Eintrag »Kullerreihe – Computer« startet den Computer in ${partner_link[1]}, sein Fenster erscheint ($partner)"

  # As Explorer starts an entry of the Start menu: through ShellExecute.
  gestartet=$(date +%s%N)
  wine cmd /c start "" "$(sed 's|^.*/drive_c/|C:\\|; s|/|\\|g' <<<"$verknuepfung")"
  zug_spielen "$arbeitsordner"
  echo "$modus: gestartet über das Startmenü, ein Zug gespielt, der Spielstand liegt im Arbeitsordner"

  # The uninstaller runs as a copy from the temporary folder and returns at
  # once. For one user as "Apps & Features" calls it silently; for all users
  # as started by hand, which finds the way of the installation itself.
  aufruf=$(registry_wert "$schluessel" QuietUninstallString)
  [ "$aufruf" = "\"$programme\\Deinstallieren.exe\" /$modus /S" ] || fehler "$modus: der Aufruf zum Deinstallieren ist $aufruf"
  if [ "$modus" = CurrentUser ]; then
    wine "$programme\Deinstallieren.exe" "/$modus" /S
  else
    wine "$programme\Deinstallieren.exe" /S
  fi
  for _ in $(seq 150); do
    [ -e "$ort" ] || break
    sleep 0.2
  done
  [ ! -e "$ort" ] || fehler "$modus: nach dem Deinstallieren bleibt in $programme: $(dateiliste "$ort" | tr '\n' ' ')"
  [ ! -e "$verknuepfung" ] || fehler "$modus: der Eintrag im Startmenü bleibt"
  [ ! -e "$partner_verknuepfung" ] || fehler "$modus: der Eintrag des Computers im Startmenü bleibt"
  [ -z "$(registry_wert "$schluessel" DisplayName)" ] || fehler "$modus: der Eintrag in Apps & Features bleibt"
  [ -f "$arbeitsordner/$spielstand" ] && [ -f "$arbeitsordner/Optionen.cfg" ] ||
    fehler "$modus: das Deinstallieren nimmt Spielstand oder Optionen mit"
  echo "$modus: deinstalliert; Spielstand und Optionen.cfg bleiben"
}

case "$art" in
  installer)
    dokumente="$laufwerk/users/$benutzer/Documents"
    installer_pruefen CurrentUser "C:\\users\\$benutzer\\Documents\\Kullerreihe" "$dokumente/Kullerreihe"
    installer_pruefen AllUsers '%USERPROFILE%\Documents' "$dokumente"
    ;;
  zip)
    mkdir -p "$laufwerk/Spiele"
    (cd "$laufwerk/Spiele" && cmake -E tar xf "$paket")
    ordner="$laufwerk/Spiele/Kullerreihe"
    diff <(dateiliste "$inhalt") <(dateiliste "$ordner") >&2 || fehler "das Zip hält nicht genau den Inhalt des Pakets"
    # Started in its own folder, as from Explorer; Wine notes every DLL it loads.
    gestartet=$(date +%s%N)
    (cd "$ordner" && WINEDEBUG=+loaddll,err+module exec "$hier/wine.sh" "$arbeit" Kullerreihe.exe) 2>"$arbeit/laden.log" &
    programm=$!
    zug_spielen "$ordner"
    wait "$programm" || true
    echo "Zip: entpackt in C:\\Spiele, ein Zug gespielt, der Spielstand liegt im Ordner des Programms"
    if grep -E 'err:module' "$arbeit/laden.log" >&2; then
      fehler "dem Programm fehlt eine DLL"
    fi
    while read -r dll; do
      name=${dll#./}
      # Wine writes the path as a C string: every backslash doubled.
      grep -qiF "C:\\\\Spiele\\\\Kullerreihe\\\\$(sed 's|/|\\\\|g' <<<"$name")\"" "$arbeit/laden.log" ||
        fehler "das Programm lädt $name nicht: sie gehört nicht ins Paket"
    done < <(dateiliste "$ordner" | grep -i '\.dll$')
    echo "Zip: das Programm lädt jede DLL des Pakets"
    # The partner's book beside it: the strongest level's first move from the book.
    zug=$(cd "$ordner" && printf '4\n' | "$hier/wine.sh" "$arbeit" Kullerreihe-Computer.exe --zug 2>"$arbeit/computer.log" | tr -d '\r')
    ! grep -q 'Eröffnungsbuch' "$arbeit/computer.log" || fehler "der Computer im Zip findet sein Eröffnungsbuch nicht"
    [ "${zug%% *}" = 4 ] || fehler "der Computer im Zip antwortet auf Spalte 4 mit »$zug«"
    echo "Zip: der Computer findet sein Eröffnungsbuch und zieht"
    ;;
  *) fehler "unbekannte Art $art" ;;
esac
