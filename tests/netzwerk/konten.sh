#!/usr/bin/env bash
# Two ordinary local accounts for the tests, kr_spieler1 and kr_spieler2, both
# members of the group kr_gruppe: no home, no login, no password. Other tests
# may create the same accounts at the same time, so each step is taken only
# while it is missing and retried while another process holds the lock on
# the account files. The accounts are left in place for the next run.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
    echo "konten.sh: nur als root" >&2
    exit 77
fi

versuchen() {
    local pruefen=$1 anlegen=$2
    for _ in $(seq 50); do
        eval "$pruefen" >/dev/null 2>&1 && return 0
        eval "$anlegen" >/dev/null 2>&1 || sleep 0.2
    done
    eval "$pruefen" || { echo "konten.sh: $anlegen misslang" >&2; exit 1; }
}

versuchen "getent group kr_gruppe" "groupadd -f kr_gruppe"
for konto in kr_spieler1 kr_spieler2; do
    versuchen "getent passwd $konto" "useradd --no-create-home --shell /usr/sbin/nologin --groups kr_gruppe $konto"
    versuchen "id -nG $konto | grep -w kr_gruppe" "usermod -aG kr_gruppe $konto"
done
