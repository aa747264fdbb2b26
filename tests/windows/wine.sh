#!/usr/bin/env bash
# Runs the Windows programs of the build under Wine, in a Wine prefix of the
# build folder's own, and starts and stops what they need.
#
#   wine.sh <folder> start     Xvfb and a wineserver for the tests (CTest fixture)
#   wine.sh <folder> stop      ends both, by the process ids recorded at start
#   wine.sh <folder> <program.exe> [arguments...]
#                              runs the program (CMAKE_CROSSCOMPILING_EMULATOR)
#
# Wine passes no QT_* variable on to a Windows program; those the tests need
# are in the prefix's registry (HKCU\Environment). A program started outside a
# fixture (listing the tests while building) uses a prefix of its own without
# a display, so that the tests' prefix sees the display from its first process
# on: a wineserver started without one shows no window until it ends.
set -euo pipefail

ordner=$1
shift
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
if [ ! -x "$wine" ] || [ ! -x "$wineserver" ] || [ ! -d /usr/share/wine/fonts ] || ! command -v Xvfb >/dev/null; then
  echo "Wine (wine64, fonts-wine) oder Xvfb fehlt: scripts/install-deps windows installiert sie." >&2
  exit 1
fi
mkdir -p "$ordner"
# Wine names a Windows file on Linux in the character set of the locale: in
# a locale without UTF-8 (a minimal Debian has no LANG) the Windows-1252
# names of the tests have no Linux name. Every test runs in the same one,
# but for those of other ANSI code pages, which Wine takes from the locale
# too: they name a UTF-8 locale of their own in KR_WINE_GEBIETSSCHEMA.
export LC_ALL=${KR_WINE_GEBIETSSCHEMA:-C.UTF-8}
# No menu entries of the host for the shortcuts an installer makes.
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win64

# A new prefix: Wine's own fonts where Windows keeps them, Qt Test writing to
# the standard error instead of the debugger. The window tests show their
# windows on Qt's offscreen platform, as on Linux, whose fonts on Windows
# are those of the folder QT_QPA_FONTDIR names.
prefix_einrichten() {
  [ -f "$WINEPREFIX/kullerreihe-fertig" ] && return 0
  rm -rf "$WINEPREFIX"
  "$wine" wineboot -i >/dev/null 2>&1
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  # The user's folders (Documents, Desktop, ...) of a new prefix lead to the
  # home folder; the prefix's own keep what a program writes there inside it.
  local verweis
  for verweis in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$verweis" ]; then
      rm "$verweis"
      mkdir "$verweis"
    fi
  done
  "$wine" reg add 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /d 1 /f >/dev/null 2>&1
  "$wine" reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /d 'C:\windows\Fonts' /f >/dev/null 2>&1
  "$wineserver" -w
  touch "$WINEPREFIX/kullerreihe-fertig"
}

# Closes every descriptor beyond the three standard ones that this script got
# from its callers: a server started from here that kept the one through
# which a caller holds a lock (flock /tmp/kr-system.lock ctest) would hold the
# lock for as long as it runs, also after a run that was killed before the
# servers were stopped.
fremde_deskriptoren_schliessen() {
  local fd
  for fd in /proc/"$BASHPID"/fd/*; do
    fd=${fd##*/}
    [ "$fd" -gt 2 ] && eval "exec $fd>&-"
  done
  return 0
}

case "${1:-}" in
  start)
    fremde_deskriptoren_schliessen
    "$0" "$ordner" stop
    export WINEPREFIX=$ordner/prefix
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ordner/anzeige.neu" </dev/null >/dev/null 2>"$ordner/xvfb.log" &
    echo $! >"$ordner/xvfb.pid"
    for _ in $(seq 100); do [ -s "$ordner/anzeige.neu" ] && break; sleep 0.05; done
    [ -s "$ordner/anzeige.neu" ] || { echo "Xvfb startet nicht: $(cat "$ordner/xvfb.log")" >&2; exit 1; }
    export DISPLAY=:$(cat "$ordner/anzeige.neu")
    prefix_einrichten
    # One wineserver for every test, so that the share modes bind between
    # their processes, kept until the stop.
    "$wineserver" -f -p </dev/null >/dev/null 2>"$ordner/wineserver.log" &
    echo $! >"$ordner/wineserver.pid"
    "$wine" cmd /c exit 0 >/dev/null 2>&1
    mv "$ordner/anzeige.neu" "$ordner/anzeige"
    ;;
  stop)
    if [ -d "$ordner/prefix" ]; then
      WINEPREFIX=$ordner/prefix "$wineserver" -k 2>/dev/null || true
    fi
    for datei in wineserver.pid xvfb.pid; do
      if [ -s "$ordner/$datei" ]; then
        kill "$(cat "$ordner/$datei")" 2>/dev/null || true
      fi
      rm -f "$ordner/$datei"
    done
    rm -f "$ordner/anzeige" "$ordner/anzeige.neu"
    ;;
  *)
    if [ -s "$ordner/anzeige" ] && kill -0 "$(cat "$ordner/xvfb.pid")" 2>/dev/null; then
      export WINEPREFIX=$ordner/prefix DISPLAY=:$(cat "$ordner/anzeige")
    else
      export WINEPREFIX=$ordner/auflisten
      unset DISPLAY
      exec 9>"$ordner/auflisten.lock"
      flock 9
      prefix_einrichten
      flock -u 9
    fi
    exec "$wine" "$@"
    ;;
esac
