#!/usr/bin/python3
"""A blind player's game with a real screen reader: what Orca says, step by step.

    Zugang_Orca_Test.py PROGRAMM

On an X server and buses of its own (Zugang_Umgebung.py) the test starts a
window manager (openbox), Debian's screen reader Orca with its debug log, and
speech-dispatcher with espeak-ng, whose sound goes to libao's null device.
Orca's log records every text it speaks as "SPEECH OUTPUT". Then the real
program, and a driver types as a player would, with xdotool: the game's start,
moves, two quick keys, a full column and its key, a load, the dialogs
"Optionen" and "Info" with their links, a win and a key after it, and "Ende".
After each step it waits for the texts Orca must say, in their order, and
checks that no other announcement of the program came. At the end it prints
everything Orca said.

Orca looks for other copies of itself by name and ends them with --replace:
in the test's own PID namespace it sees only this test's processes. Its
settings, and speech-dispatcher's, live in the test's own home folder. The
links of "Info" are handed to a stand-in xdg-open, which notes them.
"""

import os
import pty
import re
import subprocess
import sys
import tempfile
import threading
import time
import tty

from Zugang_Umgebung import Aufrufen

FRIST_GESAMT = 240
FRIST_SCHRITT = 20

# The main window when it has the focus again: Orca 48 leaves out its role now and then.
HAUPTFENSTER = re.compile(r"Kullerreihe( frame)?(?= |$)")

SPRACHE = re.compile(r" - SPEECH OUTPUT: '(.*)'\s*(\{.*\})?$")


class TFehler(Exception):
    pass


class TOrca:
    """Orca and what it needs, and its log read as the list of spoken texts."""

    def __init__(self, Arbeit):
        self.Protokoll = os.path.join(Arbeit, "orca.log")
        Sprachausgabe = os.path.join(Arbeit, ".config", "speech-dispatcher")
        os.makedirs(Sprachausgabe)
        with open(os.path.join(Sprachausgabe, "speechd.conf"), "w") as Datei:
            Datei.write('AudioOutputMethod "libao"\nDefaultModule espeak-ng\nDefaultLanguage "de"\n')
        with open(os.path.join(Arbeit, ".libao"), "w") as Datei:
            Datei.write("default_driver=null\n")
        self.Prozesse = [
            subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL),
            self.Orca_Starten()]
        self.Gelesen = 0

    # Orca writes its log to a file block by block: the last texts would stay
    # in its buffer while it waits for the next event. To a terminal it
    # writes line by line, so its log goes to a pseudo-terminal, and a thread
    # copies it into the file.
    def Orca_Starten(self):
        Meister, Diener = pty.openpty()
        tty.setraw(Diener)
        # Orca's own words ("push button", "frame") in English on every machine.
        Sprache = {Name: Wert for Name, Wert in os.environ.items() if not Name.startswith(("LC_", "LANG"))}
        Orca = subprocess.Popen(["orca", "--debug-file=/dev/stdout"], stdin=subprocess.DEVNULL, stdout=Diener,
                                stderr=subprocess.DEVNULL, env=dict(Sprache, LANG="C.UTF-8"))
        os.close(Diener)

        def Kopieren():
            with open(self.Protokoll, "wb") as Datei:
                while True:
                    try:
                        Stueck = os.read(Meister, 65536)
                    except OSError:
                        break
                    if not Stueck:
                        break
                    Datei.write(Stueck)
                    Datei.flush()
            os.close(Meister)

        threading.Thread(target=Kopieren, daemon=True).start()
        return Orca

    def Beenden(self):
        for Prozess in reversed(self.Prozesse):
            Prozess.kill()
            Prozess.wait()

    def Alles(self):
        try:
            with open(self.Protokoll, encoding="utf-8", errors="replace") as Datei:
                Zeilen = Datei.read().splitlines()
        except FileNotFoundError:
            return []
        return [Treffer.group(1) for Treffer in map(SPRACHE.search, Zeilen) if Treffer]

    def Neu(self):
        return self.Alles()[self.Gelesen:]

    def Warten(self, Texte, Sekunden=FRIST_SCHRITT):
        """Waits until Orca has said the texts since the last step, in this order; returns what it
        said, as Gesprochen gives it. A text is a string, a pattern, or a set of them said in any
        order; each is found in what Orca said, read as one text (Gesprochen, Vergleichbar)."""
        Ende = time.monotonic() + Sekunden
        while True:
            Roh = self.Neu()
            # A notification whose text has not come yet stays for the next step.
            Fertig = len(Roh) - 1 if Roh and Roh[-1].strip() == "notification" else len(Roh)
            Gesagt = Gesprochen(Roh[:Fertig])
            Rest = Fehlend(Texte, " ".join(Gesagt))
            if not Rest:
                self.Gelesen += Fertig
                return Gesagt
            if time.monotonic() > Ende:
                raise TFehler(f"Orca sagte nicht {Rest[0]!r}; gesagt: {Gesagt}")
            time.sleep(0.05)


def Vergleichbar(Text):
    """A text as Orca 43 (Debian 12) and Orca 48 (Debian 13) both say it: 48 says "button" for
    "push button" and ends some texts without the full stop."""
    Text = Text.strip().replace("push button", "button")
    return Text[:-1] if Text.endswith(".") else Text


def Gesprochen(Texte):
    """Orca's texts, each comparable; Orca 48 says "notification" and the notification's text as
    two, which are one here as in Orca 43."""
    Ergebnis = []
    for Text in map(Vergleichbar, Texte):
        if Ergebnis and Ergebnis[-1] == "notification":
            Ergebnis[-1] += " " + Text
        else:
            Ergebnis.append(Text)
    return Ergebnis


def Fehlend(Texte, Alles):
    """The texts, from the first that is not in Alles after the ones before it."""
    Stelle = 0
    for i, Text in enumerate(Texte):
        Gruppe = Text if isinstance(Text, (set, frozenset)) else {Text}
        Enden = []
        for Einer in Gruppe:
            if isinstance(Einer, re.Pattern):
                Treffer = Einer.search(Alles, Stelle)
                Enden.append(Treffer.end() if Treffer else -1)
            else:
                Anfang = Alles.find(Vergleichbar(Einer), Stelle)
                Enden.append(Anfang + len(Vergleichbar(Einer)) if Anfang >= 0 else -1)
        if min(Enden) < 0:
            return list(Texte[i:])
        Stelle = max(Enden)
    return []


def Tasten(*Namen):
    subprocess.run(["xdotool", "key", "--delay", "100"] + list(Namen), check=True)


class TSpieler:
    def __init__(self, Orca):
        self.Orca = Orca
        self.Schritte = 0

    def Schritt(self, Was, Aktion, Texte, Ansagen=None):
        """Types, then waits for the texts. Ansagen: the program's notifications in
        this step, all of them (by default the notifications among Texte)."""
        self.Schritte += 1
        Aktion()
        Gesagt = self.Orca.Warten(Texte)
        # A notification that comes late belongs to this step too.
        time.sleep(0.3)
        Gesagt += self.Orca.Warten([])
        Alle = [Einer for Text in Texte for Einer in (sorted(Text) if isinstance(Text, (set, frozenset)) else [Text])]
        Soll = [Vergleichbar(Text) for Text in (Alle if Ansagen is None else Ansagen)
                if isinstance(Text, str) and Text.startswith("notification ")]
        Ist = [Text for Text in Gesagt if Text.startswith("notification ")]
        if isinstance(Texte[-1] if Texte else None, (set, frozenset)):
            Ist, Soll = sorted(Ist), sorted(Soll)
        if Ist != Soll:
            raise TFehler(f"{Was}: Ansagen {Ist}, erwartet {Soll}")


def Ansage(Text):
    return "notification " + Text


def Spielen(Orca, Programm, Arbeit):
    Ordner = tempfile.mkdtemp(dir=Arbeit)
    Geoeffnet = os.path.join(Arbeit, "geoeffnet")
    Bin = os.path.join(Arbeit, "bin")
    os.mkdir(Bin)
    with open(os.path.join(Bin, "xdg-open"), "w") as Datei:
        Datei.write(f'#!/bin/sh\necho "$1" >> {Geoeffnet}\n')
    os.chmod(os.path.join(Bin, "xdg-open"), 0o755)
    Umgebung = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                    PATH=Bin + ":" + os.environ["PATH"])
    Spiel = subprocess.Popen([Programm], cwd=Ordner, env=Umgebung)
    try:
        return Spiel_Fuehren(Orca, Spiel, Geoeffnet)
    finally:
        if Spiel.poll() is None:
            Spiel.kill()
            Spiel.wait()


def Spiel_Fuehren(Orca, Spiel, Geoeffnet):
    S = TSpieler(Orca)

    # The new-game dialog opens by itself: Standard-Spiel, Gelb begins.
    Orca.Warten(["Neues Spiel dialog.", "Standard-Spiel.", "selected radio button"])
    # The announcement waits for the main window, which Orca announces first.
    S.Schritt("Start", lambda: Tasten("Return"),
              [HAUPTFENSTER,
               Ansage("Gelb beginnt. Mit den Tasten 1 bis 7 werfen Sie einen Stein in die Spalte mit dieser Nummer.")])
    S.Schritt("Zug", lambda: Tasten("4"), [Ansage("Gelb in Spalte 4, Reihe 1. Rot ist am Zug.")])
    # Two keys at once are two moves.
    S.Schritt("Zwei Tasten", lambda: Tasten("4", "4"),
              [Ansage("Rot in Spalte 4, Reihe 2. Gelb ist am Zug."),
               Ansage("Gelb in Spalte 4, Reihe 3. Rot ist am Zug.")])
    Farbe = ["Rot", "Gelb"]
    for Reihe in range(1, 7):
        Voll = " Spalte 1 ist voll." if Reihe == 6 else ""
        S.Schritt(f"Spalte 1, Reihe {Reihe}", lambda: Tasten("1"),
                  [Ansage(f"{Farbe[0]} in Spalte 1, Reihe {Reihe}.{Voll} {Farbe[1]} ist am Zug.")])
        Farbe.reverse()
    S.Schritt("Volle Spalte", lambda: Tasten("1"), [Ansage("Spalte 1 ist voll.")])

    # The game saved after the last move, loaded again: Spiel, Laden, Standard-Spiel.
    S.Schritt("Menü Spiel", lambda: Tasten("alt+s"), ["Neues Spiel..."])
    S.Schritt("Menü Laden", lambda: Tasten("l"), [])
    time.sleep(1)
    S.Schritt("Laden", lambda: Tasten("s"),
              [Ansage("Spiel geladen: Spalte 1: Rot, Gelb, Rot, Gelb, Rot, Gelb; Spalte 4: Gelb, Rot, Gelb; "
                      "die anderen Spalten sind leer. Rot ist am Zug.")])

    S.Schritt("Optionen", lambda: Tasten("alt+o"), ["Optionen dialog.", "Speicherort für Spielstände: text."])
    S.Schritt("Optionen, Tab", lambda: Tasten("Tab"),
              ["Durchsuchen... push button.", "Speicherort für Spielstände."])
    S.Schritt("Optionen, Tab", lambda: Tasten("Tab"), ["Speicherort für Spielstände im Netzwerk: text."])
    S.Schritt("Optionen, Tab", lambda: Tasten("Tab"),
              ["Durchsuchen... push button.", "Speicherort für Spielstände im Netzwerk."])
    S.Schritt("Optionen, Esc", lambda: Tasten("Escape"), [HAUPTFENSTER])

    # Orca 43 says the one label of three words or more, Orca 48 the description, then both the
    # description.
    S.Schritt("Info", lambda: Tasten("alt+i"),
              ["Info dialog",
               re.compile(r"Kullerreihe, Version [0-9.]+\. Download: kullerreihe\.example\.org\. "
                          r"Kontakt: info@kullerreihe\.example\.org\. Copyright © \d{4} Die Kullerreihe-Entwickler"),
               "OK push button."])
    S.Schritt("Info, Tab", lambda: Tasten("Tab"), ["kullerreihe.example.org link."])
    S.Schritt("Info, Enter", lambda: Tasten("Return"), [])
    S.Schritt("Info, Tab", lambda: Tasten("Tab"), ["info@kullerreihe.example.org link."])
    S.Schritt("Info, Leertaste", lambda: Tasten("space"), [])
    Ende = time.monotonic() + FRIST_SCHRITT
    while not os.path.exists(Geoeffnet) or len(open(Geoeffnet).read().splitlines()) < 2:
        if time.monotonic() > Ende:
            raise TFehler("Die Verweise wurden nicht geöffnet")
        time.sleep(0.05)
    with open(Geoeffnet) as Datei:
        if Datei.read().splitlines() != ["http://kullerreihe.example.org", "mailto:info@kullerreihe.example.org"]:
            raise TFehler(f"Geöffnet: {open(Geoeffnet).read()!r}")
    S.Schritt("Info, Esc", lambda: Tasten("Escape"), [HAUPTFENSTER])

    # Rot 2, Gelb 5 three times, then Rot 2: four red in column 2.
    for Reihe in range(1, 4):
        S.Schritt(f"Rot 2, Reihe {Reihe}", lambda: Tasten("2"),
                  [Ansage(f"Rot in Spalte 2, Reihe {Reihe}. Gelb ist am Zug.")])
        S.Schritt(f"Gelb 5, Reihe {Reihe}", lambda: Tasten("5"),
                  [Ansage(f"Gelb in Spalte 5, Reihe {Reihe}. Rot ist am Zug.")])
    # Orca 48 says the message box before the announcement that came first.
    S.Schritt("Gewinn", lambda: Tasten("2"),
              [{Ansage("Rot in Spalte 2, Reihe 4. Rot hat gewonnen."), "Spieler Rot hat gewonnen!"}])
    S.Schritt("Meldung, Enter", lambda: Tasten("Return"), [HAUPTFENSTER])
    S.Schritt("Nach dem Gewinn", lambda: Tasten("3"), [Ansage("Das Spiel ist zu Ende.")])

    S.Schritt("Ende", lambda: Tasten("alt+e"), ["Möchten Sie dieses Spiel wirklich beenden?"])
    Tasten("alt+j")
    Code = Spiel.wait(timeout=FRIST_SCHRITT)
    if Code != 0:
        raise TFehler(f"Das Programm endete mit {Code}")
    return S.Schritte


def Innen(Programm, Arbeit):
    Orca = TOrca(Arbeit)
    try:
        Orca.Warten(["Screen reader on."], Sekunden=60)
        Schritte = Spielen(Orca, Programm, Arbeit)
        print(f"{Schritte} Schritte mit Orca; Orca sagte:")
        Ergebnis = 0
    except (TFehler, subprocess.TimeoutExpired) as Fehler:
        print(f"FEHLER: {Fehler}")
        with open(Orca.Protokoll, encoding="utf-8", errors="replace") as Datei:
            print("Das Ende von Orcas Protokoll:\n" + "\n".join(Datei.read().splitlines()[-40:]))
        Ordner = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speech-dispatcher", "log")
        for Name in sorted(os.listdir(Ordner)) if os.path.isdir(Ordner) else []:
            if os.path.isfile(os.path.join(Ordner, Name)):
                with open(os.path.join(Ordner, Name), errors="replace") as Datei:
                    print(f"{Name}:\n" + "\n".join(Datei.read().splitlines()[-15:]))
        print("Orca sagte:")
        Ergebnis = 1
    finally:
        Orca.Beenden()
    for Text in Orca.Alles():
        print("  " + Text)
    sys.stdout.flush()
    return Ergebnis


if __name__ == "__main__":
    sys.exit(Aufrufen(__file__, __doc__, Innen, FRIST_GESAMT))
