#!/usr/bin/env bash
# A folder kept in sync by two real Syncthing instances, as two machines far
# apart keep it: each instance in a network namespace of its own, the two
# joined by a link with 20 ms each way (vde_switch and wirefilter), 40 ms round
# trip. Each instance is configured before its first start to contact nothing
# but the other: no global or local announcement, no relays, no NAT traversal
# or STUN, no crash or usage reports, no upgrades, only B's static tcp://
# address, which A dials. The namespaces have no route anywhere else either.
#
#   syncthing.sh start <state directory> [<delay each way, ms>]   (stops what an earlier run left first)
#   syncthing.sh stop <state directory>
#
# Layout of the state directory once started:
#   a/ordner, b/ordner     the synced folder as machine A and machine B hold it
#                          (send and receive, watcher delay 1 s)
#   a/home, b/home         each instance's configuration, keys and database
#   a/apikey, b/apikey     the key of each instance's REST interface, which
#                          listens on 127.0.0.1:8384 of its namespace only
#   rundlauf               the round trip between the namespaces, ms, measured
#                          as a TCP connect from A to B once both were up
#   bereit                 written when both instances are connected and idle
# Processes are started and stopped by the ids kept in pid/.
set -euo pipefail

aktion=${1:?start oder stop}
zustand=${2:?Zustandsverzeichnis}
verzoegerung=${3:-20}
mkdir -p "$zustand"
zustand=$(cd "$zustand" && pwd)

adresse_a=10.77.0.1:22000
adresse_b=10.77.0.2:22000
ordner_id=kullerreihe

startzeit() { awk '{ print $22 }' "/proc/$1/stat" 2>/dev/null; }

# Each process leads a session of its own and is kept by its id and start
# time, which tells it from a later process that happens to get the same id.
starten() {
    local name=$1
    shift
    setsid "$@" </dev/null >"$zustand/log/$name.log" 2>&1 &
    echo "$! $(startzeit $!)" >"$zustand/pid/$name"
}

pid_von() { cut -d' ' -f1 "$zustand/pid/$1" 2>/dev/null; }
im_netz() {
    local netz=$1
    shift
    nsenter --net="/proc/$(pid_von "netz_$netz")/ns/net" "$@"
}

sitzung() { ps -o pid=,stat= -s "$1" 2>/dev/null | awk '$2 !~ /^Z/ { print $1 }'; }

beenden() {
    local datei=$zustand/pid/$1 pid zeit
    [ -f "$datei" ] || return 0
    read -r pid zeit <"$datei"
    rm -f "$datei"
    [ -n "$pid" ] && [ "$(startzeit "$pid")" = "$zeit" ] || return 0
    # shellcheck disable=SC2046
    kill $(sitzung "$pid") 2>/dev/null || true
    for _ in $(seq 50); do
        [ -z "$(sitzung "$pid")" ] && return 0
        sleep 0.1
    done
    # shellcheck disable=SC2046
    kill -KILL $(sitzung "$pid") 2>/dev/null || true
}

warten_bis() {
    local was=$1
    shift
    for _ in $(seq 300); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "syncthing.sh: $was kam nicht" >&2
    tail -n 20 "$zustand"/log/*.log >&2 || true
    return 1
}

anderes_netz() { [ "$(readlink /proc/"$(pid_von "netz_$1")"/ns/net)" != "$(readlink /proc/self/ns/net)" ]; }

stoppen() {
    beenden syncthing_a
    beenden syncthing_b
    beenden leitung
    beenden schalter
    beenden netz_a
    beenden netz_b
    rm -f "$zustand/bereit"
    find "$zustand" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
}

rest() {
    local netz=$1 pfad=$2
    im_netz "$netz" curl -sf --max-time 2 -H "X-API-Key: $(cat "$zustand/$netz/apikey")" "http://127.0.0.1:8384$pfad"
}

verbunden() { rest "$1" /rest/system/connections | tr -d ' \n' | grep -q '"connected":true'; }
ruhig() { rest "$1" "/rest/db/status?folder=$ordner_id" | tr -d ' \n' | grep -q '"state":"idle"'; }

# Syncthing dials from its own listening port. Two instances that dial each
# other on one port at once, as they do when started together, meet over the
# slow link as one TCP connection of two TLS clients, and again at every retry
# (both retry every few seconds): so only A dials. B knows no address of A and,
# without announcements, finds none.
konfigurieren() {
    local netz=$1 eigene=$2 id_a=$3 id_b=$4 adresse_von_a=dynamic
    [ "$netz" = a ] && adresse_von_a=tcp://$adresse_a
    cat >"$zustand/$netz/home/config.xml" <<EOF
<configuration version="36">
    <folder id="$ordner_id" label="Kullerreihe" path="$zustand/$netz/ordner" type="sendreceive" rescanIntervalS="3600" fsWatcherEnabled="true" fsWatcherDelayS="1" ignorePerms="false" autoNormalize="true">
        <filesystemType>basic</filesystemType>
        <device id="$id_a" introducedBy=""></device>
        <device id="$id_b" introducedBy=""></device>
        <minDiskFree unit="%">0</minDiskFree>
        <markerName>.stfolder</markerName>
    </folder>
    <device id="$id_a" name="a" compression="metadata" introducer="false" skipIntroductionRemovals="false" introducedBy="">
        <address>$adresse_von_a</address>
    </device>
    <device id="$id_b" name="b" compression="metadata" introducer="false" skipIntroductionRemovals="false" introducedBy="">
        <address>tcp://$adresse_b</address>
    </device>
    <gui enabled="true" tls="false" debugging="false">
        <address>127.0.0.1:8384</address>
        <apikey>$(cat "$zustand/$netz/apikey")</apikey>
    </gui>
    <options>
        <listenAddress>tcp://$eigene</listenAddress>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <stunKeepaliveStartS>0</stunKeepaliveStartS>
        <urAccepted>-1</urAccepted>
        <urSeen>3</urSeen>
        <crashReportingEnabled>false</crashReportingEnabled>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <startBrowser>false</startBrowser>
        <restartOnWakeup>false</restartOnWakeup>
        <announceLANAddresses>false</announceLANAddresses>
        <setLowPriority>false</setLowPriority>
        <reconnectionIntervalS>5</reconnectionIntervalS>
        <minHomeDiskFree unit="%">0</minHomeDiskFree>
    </options>
</configuration>
EOF
}

# The round trip as a TCP connect from A to B's Syncthing, in ms (which B
# then drops for want of a TLS handshake).
rundlauf_messen() {
    im_netz a bash -c "s=\$(date +%s%N); exec 3<>/dev/tcp/${adresse_b%:*}/${adresse_b#*:}; e=\$(date +%s%N); echo \$(( (e - s) / 1000000 ))"
}

case $aktion in
start)
    if [ "$(id -u)" -ne 0 ]; then
        echo "syncthing.sh: nur als root (Netzwerk-Namensräume, tap-Geräte)" >&2
        exit 77
    fi
    for programm in syncthing vde_switch wirefilter curl; do
        if ! command -v "$programm" >/dev/null; then
            echo "syncthing.sh: $programm fehlt (scripts/install-deps test)" >&2
            exit 77
        fi
    done
    stoppen
    mkdir -p "$zustand"/{pid,log,a/home,b/home,a/ordner/.stfolder,b/ordner/.stfolder,leitung}
    for netz in a b; do
        starten "netz_$netz" unshare -n sleep infinity
        warten_bis "Netzwerk-Namensraum $netz" anderes_netz "$netz"
        im_netz "$netz" ip link set lo up
    done
    # The tap of A on a hub, and the wire from the hub to the tap of B, which
    # delays each direction.
    # Both read commands from their standard input and end at its end.
    starten schalter nsenter --net="/proc/$(pid_von netz_a)/ns/net" \
        sh -c "sleep infinity | exec vde_switch --hub --tap tap_a --sock '$zustand/leitung/schalter'"
    warten_bis "vde_switch" test -S "$zustand/leitung/schalter/ctl"
    starten leitung nsenter --net="/proc/$(pid_von netz_b)/ns/net" \
        sh -c "sleep infinity | exec wirefilter -v '$zustand/leitung/schalter:tap://tap_b' -d $verzoegerung"
    warten_bis "wirefilter" im_netz b ip link show tap_b
    im_netz a ip addr add "${adresse_a%:*}/24" dev tap_a
    im_netz b ip addr add "${adresse_b%:*}/24" dev tap_b
    im_netz a ip link set tap_a up
    im_netz b ip link set tap_b up

    for netz in a b; do
        head -c 24 /dev/urandom | base64 | tr -d '/+=' >"$zustand/$netz/apikey"
        HOME="$zustand/$netz" syncthing generate --home="$zustand/$netz/home" --no-default-folder \
            >"$zustand/log/erzeugen_$netz.log" 2>&1
    done
    id_a=$(HOME="$zustand/a" syncthing serve --home="$zustand/a/home" --device-id)
    id_b=$(HOME="$zustand/b" syncthing serve --home="$zustand/b/home" --device-id)
    konfigurieren a "$adresse_a" "$id_a" "$id_b"
    konfigurieren b "$adresse_b" "$id_a" "$id_b"
    for netz in a b; do
        starten "syncthing_$netz" env HOME="$zustand/$netz" STNOUPGRADE=1 STNODEFAULTFOLDER=1 \
            nsenter --net="/proc/$(pid_von "netz_$netz")/ns/net" \
            syncthing serve --home="$zustand/$netz/home" --no-browser --no-restart --no-upgrade \
            --logflags=3 --logfile=-
    done
    for netz in a b; do
        warten_bis "Syncthing $netz verbunden" verbunden "$netz"
        warten_bis "Syncthing $netz ruhig" ruhig "$netz"
    done
    rundlauf_messen >"$zustand/rundlauf"
    touch "$zustand/bereit"
    ;;
stop)
    stoppen
    ;;
*)
    echo "syncthing.sh start|stop <Zustandsverzeichnis> [<Verzögerung je Richtung, ms>]" >&2
    exit 2
    ;;
esac
