"""A machine of its own for a test of the real program on the accessibility bus.

    Umgebung_Betreten(Skript, Argumente)

runs Skript --innen ARGUMENTE in namespaces of its own: a network namespace
(the buses' abstract sockets and the X server's are private to it), a PID
namespace (a screen reader that looks for other copies of itself by name, or
ends them, sees only this test's processes) and a mount namespace with an
empty /tmp/.X11-unix (the X server's socket is this test's own, so copies side
by side never meet; the lock files in /tmp give each a display number of its
own) and a temporary folder of its own (TMPDIR). Only root gets
these namespaces everywhere; as another user the test is skipped (exit 77,
see zugang.cmake).

Umgebung_Starten(Skript, Argumente, Frist) then, inside, starts Xvfb and a D-Bus
session (dbus-run-session) and runs Skript --client ARGUMENTE in it, with
DISPLAY, HOME and XDG_RUNTIME_DIR of its own; the AT-SPI bus comes up by D-Bus
activation. Every process is stopped by its process id at the end: the test
is the init of its PID namespace and so the reaper of all of them.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def Umgebung_Betreten(Skript, Argumente):
    if os.geteuid() != 0:
        print("Übersprungen: die eigenen Namensräume kann nur root anlegen")
        return 77
    Aufruf = ["unshare", "--net", "--mount", "--pid", "--fork", "--mount-proc", "--kill-child"]
    os.execvp(Aufruf[0], Aufruf + [sys.executable, os.path.abspath(Skript), "--innen"] + Argumente)


def Nachkommen(Pid):
    """The process ids below Pid, children before their children."""
    Liste = []
    Offen = [Pid]
    while Offen:
        Eltern = Offen.pop(0)
        try:
            Aufgaben = os.listdir(f"/proc/{Eltern}/task")
        except FileNotFoundError:
            continue
        for Aufgabe in Aufgaben:
            try:
                with open(f"/proc/{Eltern}/task/{Aufgabe}/children") as Datei:
                    Kinder = [int(Wort) for Wort in Datei.read().split()]
            except FileNotFoundError:
                continue
            Liste += Kinder
            Offen += Kinder
    return Liste


def Alle_Beenden():
    """Ends every process below this one: SIGTERM, then SIGKILL after 3 s."""
    for Signal in (signal.SIGTERM, signal.SIGKILL):
        for Pid in reversed(Nachkommen(os.getpid())):
            try:
                os.kill(Pid, Signal)
            except ProcessLookupError:
                pass
        Ende = time.monotonic() + 3
        while time.monotonic() < Ende:
            try:
                while os.waitpid(-1, os.WNOHANG)[0] > 0:
                    pass
            except ChildProcessError:
                return
            time.sleep(0.05)


def X_Sockets_Verbergen():
    """An empty tmpfs over /tmp/.X11-unix, seen by this mount namespace only.
    Not over all of /tmp, where the sources or the build may lie."""
    libc = ctypes.CDLL(None, use_errno=True)
    MS_REC, MS_PRIVATE = 0x4000, 0x40000
    if libc.mount(b"none", b"/", None, MS_REC | MS_PRIVATE, None) != 0:
        sys.exit(f"mount --make-rprivate /: {os.strerror(ctypes.get_errno())}")
    os.makedirs("/tmp/.X11-unix", exist_ok=True)
    if libc.mount(b"tmpfs", b"/tmp/.X11-unix", b"tmpfs", 0, b"mode=1777") != 0:
        sys.exit(f"mount tmpfs /tmp/.X11-unix: {os.strerror(ctypes.get_errno())}")


def Umgebung_Starten(Skript, Argumente, Frist):
    """Xvfb and the D-Bus session around Skript --client ARGUMENTE WORK."""
    X_Sockets_Verbergen()
    # The loopback device is down in a new network namespace; the buses use
    # abstract Unix sockets, which need none, but a program may try it.
    subprocess.run(["ip", "link", "set", "lo", "up"], stderr=subprocess.DEVNULL)
    Arbeit = tempfile.mkdtemp(prefix="zugang-")
    try:
        Lesen, Schreiben = os.pipe()
        subprocess.Popen(["Xvfb", "-displayfd", str(Schreiben), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                         pass_fds=[Schreiben], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(Schreiben)
        with os.fdopen(Lesen) as Anzeige:
            Nummer = Anzeige.readline().strip()
        if not Nummer:
            sys.exit("Xvfb startet nicht")
        Umgebung = {Name: Wert for Name, Wert in os.environ.items()
                    if Name not in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY",
                                    "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME")}
        Laufzeit = os.path.join(Arbeit, "laufzeit")
        os.mkdir(Laufzeit, 0o700)
        Umgebung.update(DISPLAY=":" + Nummer, XDG_RUNTIME_DIR=Laufzeit, HOME=Arbeit, TMPDIR=Arbeit)
        Sitzung = subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(Skript), "--client"]
                                 + Argumente + [Arbeit],
                                 env=Umgebung, timeout=Frist, stderr=subprocess.PIPE, text=True)
        if Sitzung.returncode != 0:
            sys.stderr.write(Sitzung.stderr)
        return Sitzung.returncode
    except subprocess.TimeoutExpired:
        print(f"Zeitüberschreitung nach {Frist} s")
        return 1
    finally:
        Alle_Beenden()
        shutil.rmtree(Arbeit, ignore_errors=True)


def Aufrufen(Skript, Hilfe, Innen, Frist):
    """The three calls of a test script: PROGRAM from ctest enters the
    namespaces, --innen PROGRAM starts the X server and the buses there, and
    --client PROGRAM WORK runs Innen(PROGRAM, WORK) on them."""
    if len(sys.argv) == 4 and sys.argv[1] == "--client":
        return Innen(sys.argv[2], sys.argv[3])
    if len(sys.argv) == 3 and sys.argv[1] == "--innen":
        return Umgebung_Starten(Skript, [sys.argv[2]], Frist)
    if len(sys.argv) != 2:
        sys.exit(Hilfe)
    return Umgebung_Betreten(Skript, [os.path.abspath(sys.argv[1])])
