#!/usr/bin/env bash
# Three real network shares for the tests, each mounted twice as two machines
# reach it: Samba read through smbnetfs, OpenSSH's SFTP read through sshfs, and
# WebDAV (Apache's mod_dav) read through davfs2.
# The servers listen only on the loopback of a private network namespace; the
# FUSE clients join that namespace, but their mounts are in the normal mount
# namespace, where the tests see them.
#
#   freigaben.sh start <state directory> [<relay>]    (stops what an earlier run left first)
#   freigaben.sh stop <state directory>
#
# With the relay (tests/netzwerk/Verzoegerer.cpp) the servers can also be
# reached at 127.0.0.2 through a network with 10 ms each way, 20 ms round trip.
#
# Layout of the state directory once started:
#   server/smb, server/sftp    the folders the two servers share
#   mnt/smb1, mnt/smb2         smbnetfs with attr_timeout=0; the share is <mount>/127.0.0.1/kr
#   mnt/ssh1, mnt/ssh2         sshfs of server/sftp with attr_timeout=0
#   mnt/ssh1n                  the same, logged in as nobody, who owns no file
#                              there
#   mnt/smb1s, mnt/smb2s,      the same with the clients' default options, which
#   mnt/ssh1s, mnt/ssh2s       keep a file's size and times for a second
#   server/dav                 the folder Apache serves over WebDAV (a link to
#                              one below /tmp, as is dav/, the state of Apache
#                              and davfs2)
#   mnt/dav1, mnt/dav2         davfs2 with delay_upload 0, which a network game needs
#   mnt/dav1s, mnt/dav2s       davfs2 with its default delay_upload of 10 s
#   mnt/dav1t                  as dav1s, from the same server over https
#   mnt/smb1l, mnt/smb2l,      with the relay: as smb1s, ssh1s and dav1, but at
#   mnt/ssh1l, mnt/ssh2l,      20 ms round trip (the share of smbnetfs is
#   mnt/dav1l, mnt/dav2l       <mount>/127.0.0.2/kr)
#   bereit                     written when everything is up
# Everything else under it is the servers' and clients' own state and logs.
# Processes are started and stopped by the ids kept in pid/.
set -euo pipefail

aktion=${1:?start oder stop}
zustand=${2:?Zustandsverzeichnis}
mkdir -p "$zustand"
zustand=$(cd "$zustand" && pwd)

# Each client twice, as machines 1 and 2, with attr_timeout=0 and, suffix s,
# with the client's own default options.
# Suffix l: the same as s, through the relay.
Verzoegerer=${3:-}
staerken="1 2 1s 2s"
[ -n "$Verzoegerer" ] && staerken="$staerken 1l 2l"
einhaengungen="smb1 smb2 smb1s smb2s smb1l smb2l ssh1 ssh2 ssh1s ssh2s ssh1l ssh2l ssh1n"
optionen() { case $1 in *s | *l) ;; *) echo "-o attr_timeout=0" ;; esac; }
rechner() { case $1 in *l) echo 127.0.0.2 ;; *) echo 127.0.0.1 ;; esac; }

halter_pid() { cut -d' ' -f1 "$zustand/pid/netz" 2>/dev/null; }
im_netz() { nsenter --net="/proc/$(halter_pid)/ns/net" "$@"; }

# Runs a daemon in the foreground of its own session, all output to its log,
# and keeps its id (setsid and nsenter exec, so the id stays the daemon's)
# together with its start time, which tells it from a later process that
# happens to get the same id.
starten() {
    local name=$1
    shift
    setsid "$@" </dev/null >"$zustand/log/$name.log" 2>&1 &
    echo "$! $(startzeit $!)" >"$zustand/pid/$name"
}

startzeit() { awk '{ print $22 }' "/proc/$1/stat" 2>/dev/null; }

warten_bis() {
    local was=$1
    shift
    for _ in $(seq 200); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "freigaben.sh: $was kam nicht" >&2
    tail -n 20 "$zustand"/log/*.log >&2 || true
    return 1
}

anderes_netz() { [ "$(readlink /proc/"$(halter_pid)"/ns/net)" != "$(readlink /proc/self/ns/net)" ]; }

lauscht() { im_netz bash -c "exec 3<>/dev/tcp/127.0.0.1/$1"; }
lauscht_langsam() { im_netz bash -c "exec 3<>/dev/tcp/127.0.0.2/$1"; }

# grep reads to the end, so that findmnt never meets a closed pipe (pipefail).
eingehaengt() { findmnt -rn -o TARGET | grep -xF "$1" >/dev/null; }

# Each daemon leads a session of its own, whose id is its process id; smbd
# and smbnetfs serve from children in that session, which end with it. A
# process that has ended but is not yet reaped no longer counts.
sitzung() { ps -o pid=,stat= -s "$1" 2>/dev/null | awk '$2 !~ /^Z/ { print $1 }'; }

beenden() {
    local datei=$1 pid zeit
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

stoppen() {
    local punkt
    for punkt in $einhaengungen; do
        if eingehaengt "$zustand/mnt/$punkt"; then
            fusermount3 -u "$zustand/mnt/$punkt" 2>/dev/null || fusermount -u "$zustand/mnt/$punkt" 2>/dev/null \
                || fusermount3 -uz "$zustand/mnt/$punkt" || true
        fi
        beenden "$zustand/pid/$punkt"
    done
    # umount.davfs waits until the client has uploaded what it holds and has
    # ended, which takes seconds: all at once.
    for punkt in dav1 dav2 dav1s dav2s dav1t dav1l dav2l; do
        if eingehaengt "$zustand/mnt/$punkt"; then
            { umount "$zustand/mnt/$punkt" >/dev/null 2>&1 || umount -l "$zustand/mnt/$punkt" || true; } &
        fi
    done
    wait
    beenden "$zustand/pid/apache"
    beenden "$zustand/pid/relais"
    beenden "$zustand/pid/sshd"
    beenden "$zustand/pid/smbd"
    beenden "$zustand/pid/netz"
    rm -f "$zustand/bereit"
    # Only a folder that no mount reaches into any more is emptied.
    if ! findmnt -rn -o TARGET | grep -F "$zustand/" >/dev/null; then
        local aussen
        aussen=$(cat "$zustand/aussen" 2>/dev/null || true)
        case $aussen in /tmp/kr-freigaben.*) rm -rf "$aussen" ;; esac
        find "$zustand" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
    fi
}

samba_starten() {
    local z=$zustand/smb
    mkdir -p "$z"/{lock,state,cache,private,pid,ncalrpc} "$zustand/server/smb"
    cat >"$z/smb.conf" <<EOF
[global]
  server role = standalone server
  interfaces = lo
  bind interfaces only = yes
  smb ports = 445
  disable netbios = yes
  server min protocol = SMB2
  map to guest = Bad User
  load printers = no
  printing = bsd
  printcap name = /dev/null
  disable spoolss = yes
  lock directory = $z/lock
  state directory = $z/state
  cache directory = $z/cache
  private dir = $z/private
  pid directory = $z/pid
  ncalrpc dir = $z/ncalrpc
  log file = $zustand/log/smbd-%m.log
[kr]
  path = $zustand/server/smb
  read only = no
  guest ok = yes
  force user = root
EOF
    starten smbd nsenter --net="/proc/$(halter_pid)/ns/net" \
        /usr/sbin/smbd --foreground --no-process-group --debug-stdout -s "$z/smb.conf"
    warten_bis "smbd auf Port 445" lauscht 445

    # smbnetfs reads its client smb.conf and smbnetfs.conf from ~/.smb; the
    # latter must be private to the user, or smbnetfs ignores its auth line.
    local n heim
    for n in $staerken; do
        heim=$zustand/smbnetfs$n
        mkdir -p "$heim/.smb" "$heim"/{lock,state,cache,private} "$zustand/mnt/smb$n"
        cat >"$heim/.smb/smb.conf" <<EOF
[global]
  client min protocol = SMB2
  disable netbios = yes
  lock directory = $heim/lock
  state directory = $heim/state
  cache directory = $heim/cache
  private dir = $heim/private
EOF
        cat >"$heim/.smb/smbnetfs.conf" <<EOF
auth "guest" ""
smb_query_browsers "false"
use_libsecret "false"
EOF
        chmod 600 "$heim/.smb/smbnetfs.conf"
        # shellcheck disable=SC2046
        starten "smb$n" env HOME="$heim" nsenter --net="/proc/$(halter_pid)/ns/net" \
            smbnetfs -f $(optionen "$n") "$zustand/mnt/smb$n"
    done
    for n in $staerken; do
        warten_bis "smbnetfs $n" test -d "$zustand/mnt/smb$n/$(rechner "$n")/kr"
    done
}

sftp_starten() {
    # sshfs wants the served folder itself, not a link to it; nobody's login
    # reads its key there too.
    local z=$aussen/ssh d=$aussen/sftp
    mkdir -p "$z" "$d"
    ln -s "$z" "$zustand/ssh"
    ln -s "$d" "$zustand/server/sftp"
    ssh-keygen -q -t ed25519 -N '' -f "$z/rechner_schluessel"
    ssh-keygen -q -t ed25519 -N '' -f "$z/kunden_schluessel"
    cp "$z/kunden_schluessel.pub" "$z/authorized_keys"
    echo "127.0.0.1,127.0.0.2 $(cut -d' ' -f1,2 "$z/rechner_schluessel.pub")" >"$z/known_hosts"
    cat >"$z/sshd_config" <<EOF
ListenAddress 127.0.0.1
Port 22
HostKey $z/rechner_schluessel
PidFile none
AuthorizedKeysFile $z/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
Subsystem sftp internal-sftp
EOF
    cat >"$z/ssh_config" <<EOF
Host *
  User root
  IdentityFile $z/kunden_schluessel
  IdentitiesOnly yes
  UserKnownHostsFile $z/known_hosts
  StrictHostKeyChecking yes
  BatchMode yes
EOF
    # sshd insists on its privilege separation directory, which the package
    # otherwise creates at boot.
    mkdir -m 0755 /run/sshd 2>/dev/null || [ -d /run/sshd ]
    starten sshd nsenter --net="/proc/$(halter_pid)/ns/net" /usr/sbin/sshd -D -e -f "$z/sshd_config"
    warten_bis "sshd auf Port 22" lauscht 22

    local n
    for n in $staerken; do
        mkdir -p "$zustand/mnt/ssh$n"
        # shellcheck disable=SC2046
        starten "ssh$n" nsenter --net="/proc/$(halter_pid)/ns/net" \
            sshfs -f -F "$z/ssh_config" $(optionen "$n") "$(rechner "$n"):$d" "$zustand/mnt/ssh$n"
    done
    # A user of the server who owns none of the files; the server's own
    # accounts need no password and no shell for SFTP.
    mkdir -p "$zustand/mnt/ssh1n"
    starten ssh1n nsenter --net="/proc/$(halter_pid)/ns/net" \
        sshfs -f -F "$z/ssh_config" -o attr_timeout=0 "nobody@127.0.0.1:$d" "$zustand/mnt/ssh1n"
    for n in $staerken 1n; do
        warten_bis "sshfs $n" eingehaengt "$zustand/mnt/ssh$n"
    done
}

# Apache serves as www-data, mount.davfs keeps its cache as davfs2 and one
# SFTP login is nobody's: none may pass a folder above the state directory
# that is private to its owner, as /root is (mode 0700) for a clone below it.
# What they use is in a folder of its own below /tmp, to which links in the
# state directory lead.
aussen_anlegen() {
    aussen=$(mktemp -d /tmp/kr-freigaben.XXXXXX)
    chmod 755 "$aussen"
    echo "$aussen" >"$zustand/aussen"
}

webdav_starten() {
    mkdir "$aussen/dav" "$aussen/server"
    ln -s "$aussen/dav" "$zustand/dav"
    ln -s "$aussen/server" "$zustand/server/dav"
    local z=$aussen/dav d=$aussen/server
    mkdir -p "$z"/{lock,run}
    # Apache serves as www-data, which must own what it writes.
    chown www-data "$d" "$z/lock"
    cat >"$z/apache2.conf" <<EOF
ServerRoot $z
ServerName 127.0.0.1
Listen 127.0.0.1:80
PidFile $z/run/apache2.pid
LoadModule mpm_event_module /usr/lib/apache2/modules/mod_mpm_event.so
LoadModule authz_core_module /usr/lib/apache2/modules/mod_authz_core.so
LoadModule dav_module /usr/lib/apache2/modules/mod_dav.so
LoadModule dav_fs_module /usr/lib/apache2/modules/mod_dav_fs.so
LoadModule socache_shmcb_module /usr/lib/apache2/modules/mod_socache_shmcb.so
LoadModule ssl_module /usr/lib/apache2/modules/mod_ssl.so
DefaultRuntimeDir $z/run
User www-data
Group www-data
ErrorLog $zustand/log/apache-fehler.log
LogFormat "%{%s}t.%{msec_frac}t %m %U %>s" kurz
CustomLog $zustand/log/apache-zugriffe.log kurz
DAVLockDB $z/lock/DAVLock
DocumentRoot $d
<Directory $d>
  Dav On
  Require all granted
</Directory>
Listen 127.0.0.1:443
SSLSessionCache shmcb:$z/run/ssl_cache(512000)
<VirtualHost 127.0.0.1:443>
  SSLEngine on
  SSLCertificateFile $z/rechner.pem
  SSLCertificateKeyFile $z/rechner.key
</VirtualHost>
EOF
    # The server's own certificate, which the https client trusts as it is.
    openssl req -x509 -newkey rsa:2048 -nodes -days 7 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
        -keyout "$z/rechner.key" -out "$z/rechner.pem" >/dev/null 2>&1
    chmod 644 "$z/rechner.pem"
    starten apache nsenter --net="/proc/$(halter_pid)/ns/net" /usr/sbin/apache2 -DFOREGROUND -f "$z/apache2.conf"
    warten_bis "apache2 auf Port 80" lauscht 80
    warten_bis "apache2 auf Port 443" lauscht 443

    # The tests make each game's folder on the server's disk, behind the
    # clients' backs; davfs2 would go on listing a folder as it was for a
    # minute (dir_refresh), the folder would be missing there.
    # mount.davfs runs as the user davfs2 and wants its cache folder owned by
    # the mounting user and the group davfs2. Its daemon stays in the
    # namespace and ends when the folder is unmounted.
    local n adresse pid_datei dav="1 2 1s 2s 1t"
    [ -n "$Verzoegerer" ] && dav="$dav 1l 2l"
    for n in $dav; do
        mkdir -p "$z/$n/cache" "$zustand/mnt/dav$n"
        chmod 755 "$z" "$z/$n"
        chown root:davfs2 "$z/$n/cache"
        chmod 775 "$z/$n/cache"
        cat >"$z/$n/davfs2.conf" <<EOF
cache_dir $z/$n/cache
ask_auth 0
lock_owner kr$n
dir_refresh 1
EOF
        adresse="http://$(rechner "$n")/"
        case $n in
        *s) ;;
        *t)
            adresse="https://$(rechner "$n")/"
            echo "trust_server_cert $z/rechner.pem" >>"$z/$n/davfs2.conf"
            ;;
        *) echo "delay_upload 0" >>"$z/$n/davfs2.conf" ;;
        esac
        # A mount.davfs that was killed leaves its pid file behind, and the
        # next mount at that point refuses to start while it is there.
        pid_datei=/var/run/mount.davfs/$(printf '%s' "${zustand#/}/mnt/dav$n" | tr / -).pid
        if [ -f "$pid_datei" ] && ! kill -0 "$(cat "$pid_datei")" 2>/dev/null; then
            rm -f "$pid_datei"
        fi
        nsenter --net="/proc/$(halter_pid)/ns/net" mount.davfs "$adresse" "$zustand/mnt/dav$n" \
            -o "conf=$z/$n/davfs2.conf" </dev/null >"$zustand/log/dav$n.log" 2>&1
    done
    for n in $dav; do
        warten_bis "davfs2 $n" eingehaengt "$zustand/mnt/dav$n"
    done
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

case $aktion in
start)
    fremde_deskriptoren_schliessen
    if [ "$(id -u)" -ne 0 ]; then
        echo "freigaben.sh: nur als root (Netzwerk-Namensraum, FUSE, Ports 445 und 80)" >&2
        exit 77
    fi
    stoppen
    mkdir -p "$zustand"/{pid,log,mnt,server}
    starten netz unshare -n sleep infinity
    warten_bis "Netzwerk-Namensraum" anderes_netz
    im_netz ip link set lo up
    if [ -n "$Verzoegerer" ]; then
        starten relais nsenter --net="/proc/$(halter_pid)/ns/net" "$Verzoegerer" 10 127.0.0.2 127.0.0.1 445 22 80
        warten_bis "Relais" lauscht_langsam 22
    fi
    aussen_anlegen
    samba_starten
    sftp_starten
    webdav_starten
    touch "$zustand/bereit"
    ;;
stop)
    stoppen
    ;;
*)
    echo "freigaben.sh start|stop <Zustandsverzeichnis>" >&2
    exit 2
    ;;
esac
