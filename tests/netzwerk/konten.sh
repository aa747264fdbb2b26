#!/usr/bin/env bash
# Two ordinary local accounts for the tests, kr_spieler1 and kr_spieler2, both
# members of the group kr_gruppe: system accounts (below uid 1000, so that the
# machine's first own account still gets 1000), no home, no login, no
# password.
#
#   konten.sh start <file>   makes those that are missing, noting each in <file>
#   konten.sh stop <file>    removes what the start noted, and nothing else
#
# Accounts that exist already are used as they are and left in place, so a
# run never removes the accounts of another run. Other processes may change
# the account files at the same time, so each step is retried while another
# one holds their lock.
set -euo pipefail

[ $# -eq 2 ] || { echo "Aufruf: konten.sh start|stop <Datei>" >&2; exit 2; }
auftrag=$1
notiz=$2

if [ "$(id -u)" -ne 0 ]; then
    echo "konten.sh: übersprungen, Konten anlegen kann nur root" >&2
    exit 77
fi

versuchen() {
    local pruefen=$1 tun=$2
    for _ in $(seq 50); do
        eval "$pruefen" >/dev/null 2>&1 && return 0
        eval "$tun" >/dev/null 2>&1 || sleep 0.2
    done
    eval "$pruefen" >/dev/null 2>&1 || { echo "konten.sh: $tun misslang" >&2; exit 1; }
}

case "$auftrag" in
start)
    : >"$notiz"
    if ! getent group kr_gruppe >/dev/null; then
        versuchen "getent group kr_gruppe" "groupadd --system kr_gruppe"
        echo "gruppe kr_gruppe" >>"$notiz"
    fi
    for konto in kr_spieler1 kr_spieler2; do
        if ! getent passwd "$konto" >/dev/null; then
            versuchen "getent passwd $konto" \
                "useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin --groups kr_gruppe $konto"
            echo "konto $konto" >>"$notiz"
        fi
        versuchen "id -nG $konto | grep -qw kr_gruppe" "usermod -aG kr_gruppe $konto"
    done
    ;;
stop)
    [ -f "$notiz" ] || exit 0
    # The accounts before the group, since a group cannot go while it is an
    # account's own.
    while read -r art name; do
        [ "$art" = konto ] && versuchen "! getent passwd $name" "userdel $name"
    done <"$notiz"
    while read -r art name; do
        [ "$art" = gruppe ] && versuchen "! getent group $name" "groupdel $name"
    done <"$notiz"
    rm -f "$notiz"
    ;;
*)
    echo "konten.sh: unbekannter Auftrag $auftrag" >&2
    exit 2
    ;;
esac
