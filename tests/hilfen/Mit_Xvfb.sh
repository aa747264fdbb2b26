#!/usr/bin/env bash
# Runs the command on a display of its own: Xvfb on the first free display
# number, started before the command and stopped after it.
set -euo pipefail
nummer=$(mktemp)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$nummer" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$nummer"' EXIT
for _ in $(seq 200); do
    [ -s "$nummer" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
done
[ -s "$nummer" ] || { echo "Mit_Xvfb.sh: Xvfb startete nicht" >&2; exit 1; }
DISPLAY=:$(tr -d '\n' <"$nummer") "$@"
