#!/usr/bin/python3
"""The game as a screen reader sees it, through the real accessibility bus.

    Zugang_ATSPI_Test.py PROGRAMM

On an X server and buses of its own (Zugang_Umgebung.py) the test starts the
program in an empty temporary folder with QT_QPA_PLATFORM=xcb and
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1. A client on that bus answers the new-game
dialog, finds the seven
column buttons by name, presses them through the action interface, reads the
board's description after every move and waits for the event that announces
it, then plays to a win and quits with "Ende" and "Ja". When a step is not
reached, it prints the program's tree as the client saw it.
"""

import os
import subprocess
import sys
import tempfile
import time
import warnings

from Zugang_Umgebung import Aufrufen

FRIST_GESAMT = 90
# A column button takes one activation in this time (TSpeedButton).
BETAETIGUNG_ABSTAND = 0.5


class TFehler(Exception):
    pass


def Rolle(Element):
    """The element's role by the names of AT-SPI 2.46: 2.56 names PUSH_BUTTON "button"."""
    Wert = Element.get_role()
    return "push button" if Wert == type(Wert).PUSH_BUTTON else Wert.value_nick.replace("-", " ")


class TClient:
    """The screen reader's side: the program's tree on the AT-SPI bus."""

    def __init__(self, Atspi, GLib):
        self.Atspi = Atspi
        self.Kontext = GLib.MainContext.default()
        self.Beschreibungen = []
        self.Zuhoerer = Atspi.EventListener.new(self.Ereignis)
        self.Zuhoerer.register("object:property-change:accessible-description")

    def Ereignis(self, Ereignis):
        try:
            self.Beschreibungen.append((Rolle(Ereignis.source), Ereignis.source.get_name()))
        except Exception:
            pass

    def Pumpen(self):
        while self.Kontext.pending():
            self.Kontext.iteration(False)

    def Warten(self, Was, Bedingung, Sekunden=15):
        Ende = time.monotonic() + Sekunden
        while time.monotonic() < Ende:
            self.Pumpen()
            try:
                Ergebnis = Bedingung()
            except Exception:
                Ergebnis = None
            if Ergebnis:
                return Ergebnis
            time.sleep(0.02)
        raise TFehler(f"Nicht erreicht: {Was}")

    def Anwendung(self):
        Desktop = self.Atspi.get_desktop(0)
        for i in range(Desktop.get_child_count()):
            Kind = Desktop.get_child_at_index(i)
            if Kind is not None and Kind.get_name() == "Kullerreihe":
                return Kind
        return None

    # Hidden windows stay in the tree; what is not showing is not searched.
    def Suchen(self, Wurzel, Gesucht, Name):
        if Wurzel is None:
            return None
        if Rolle(Wurzel) != "application" and not self.Zustand(Wurzel, "SHOWING"):
            return None
        if Rolle(Wurzel) == Gesucht and Wurzel.get_name() == Name:
            return Wurzel
        for i in range(Wurzel.get_child_count()):
            Gefunden = self.Suchen(Wurzel.get_child_at_index(i), Gesucht, Name)
            if Gefunden is not None:
                return Gefunden
        return None

    def Finden(self, Gesucht, Name, Sekunden=15):
        return self.Warten(f"{Gesucht} \"{Name}\"", lambda: self.Suchen(self.Anwendung(), Gesucht, Name), Sekunden)

    def Druecken(self, Element):
        Aktion = self.Atspi.Action
        # The one name that is not translated has only the deprecated getter
        # among the introspected functions of this AT-SPI version.
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", DeprecationWarning)
            Namen = [Aktion.get_action_name(Element, i) for i in range(Aktion.get_n_actions(Element))]
        if "Press" not in Namen:
            raise TFehler(f"\"{Element.get_name()}\" hat keine Aktion Press: {Namen}")
        Aktion.do_action(Element, Namen.index("Press"))

    def Klicken(self, Element):
        """A click of the pointer at the middle of the element, through the registry, as Orca clicks."""
        Ort = Element.get_extents(self.Atspi.CoordType.SCREEN)
        self.Atspi.generate_mouse_event(Ort.x + Ort.width // 2, Ort.y + Ort.height // 2, "b1c")

    def Baum_Text(self, Element=None, Tiefe=0):
        """The program's tree as the client sees it: role, name, description, showing or not."""
        if Element is None:
            Element = self.Anwendung()
            if Element is None:
                return "(kein Programm \"Kullerreihe\" auf dem Bus)"
        try:
            Zeile = (f"{'  ' * Tiefe}{Rolle(Element)} \"{Element.get_name()}\""
                     + (f" [{self.Beschreibung(Element)}]" if self.Beschreibung(Element) else "")
                     + ("" if self.Zustand(Element, "SHOWING") else " (verborgen)"))
            Kinder = [Element.get_child_at_index(i) for i in range(Element.get_child_count())]
        except Exception as Fehler:
            return f"{'  ' * Tiefe}? {Fehler}"
        return "\n".join([Zeile] + [self.Baum_Text(Kind, Tiefe + 1) for Kind in Kinder if Kind is not None])

    def Zustand(self, Element, Name):
        return Element.get_state_set().contains(getattr(self.Atspi.StateType, Name))

    def Frei(self, Element):
        return self.Zustand(Element, "ENABLED")

    def Beschreibung(self, Element):
        Element.clear_cache()
        return Element.get_description() or ""


def Feld_Text(Spalten):
    return "; ".join(f"Spalte {Nummer}: " + (", ".join(Spalten.get(Nummer, [])) or "leer") for Nummer in range(1, 8))


def Spielen(Client):
    # The new-game dialog opens at the first paint: Standard-Spiel, Gelb begins. The program's
    # start under the sanitizers on a busy machine has taken more than 15 s.
    Client.Finden("dialog", "Neues Spiel", 60)
    Client.Druecken(Client.Finden("push button", "OK"))
    Client.Warten("Dialog geschlossen", lambda: Client.Suchen(Client.Anwendung(), "dialog", "Neues Spiel") is None)

    Knoepfe = {Nummer: Client.Finden("push button", f"Spalte {Nummer}") for Nummer in range(1, 8)}
    Brett = Client.Finden("image", "Spielfeld")
    Client.Warten("Knöpfe frei", lambda: all(Client.Frei(Knopf) for Knopf in Knoepfe.values()))
    Spalten = {}
    if Client.Beschreibung(Brett) != Feld_Text(Spalten):
        raise TFehler(f"Leeres Feld: {Client.Beschreibung(Brett)!r}")

    # Column 4 for yellow, then column 1 filled: red, yellow, red, yellow, red,
    # yellow from the bottom; then red 2 and yellow 4 three times, yellow wins.
    # The first move is made as Orca clicks a button: two clicks of the
    # pointer and the press action at once; they drop one disc.
    Zuege = [4] + [1] * 6 + [2, 4, 2, 4, 2, 4]
    Farbe = "Gelb"
    Zuletzt = {}
    for Zug, Spalte in enumerate(Zuege, 1):
        Spalten.setdefault(Spalte, []).append(Farbe)
        Soll = Feld_Text(Spalten)
        Ereignisse = len(Client.Beschreibungen)
        time.sleep(max(0, Zuletzt.get(Spalte, 0) + BETAETIGUNG_ABSTAND + 0.05 - time.monotonic()))
        if Zug == 1:
            Client.Klicken(Knoepfe[Spalte])
            Client.Klicken(Knoepfe[Spalte])
        Client.Druecken(Knoepfe[Spalte])
        Zuletzt[Spalte] = time.monotonic()
        Client.Warten(f"Zug {Zug}: Beschreibung {Soll!r}", lambda: Client.Beschreibung(Brett) == Soll)
        Client.Warten(f"Zug {Zug}: Ereignis am Spielfeld",
                      lambda: ("image", "Spielfeld") in Client.Beschreibungen[Ereignisse:])
        if Zug == 1:
            # Whatever of the three comes late would show by now.
            time.sleep(BETAETIGUNG_ABSTAND)
            Client.Pumpen()
            if Client.Beschreibung(Brett) != Soll:
                raise TFehler(f"Zwei Klicks und Press: {Client.Beschreibung(Brett)!r}")
        if Zug == len(Zuege):
            break
        Client.Warten(f"Zug {Zug}: Knöpfe", lambda: [Client.Frei(Knoepfe[n]) for n in range(1, 8)]
                      == [len(Spalten.get(n, [])) < 6 for n in range(1, 8)])
        for Nummer, Knopf in Knoepfe.items():
            Voll = len(Spalten.get(Nummer, [])) == 6
            if Client.Beschreibung(Knopf) != ("voll" if Voll else ""):
                raise TFehler(f"Zug {Zug}: \"Spalte {Nummer}\" beschrieben als {Client.Beschreibung(Knopf)!r}")
        Farbe = "Rot" if Farbe == "Gelb" else "Gelb"
    print(f"{len(Zuege)} Züge über AT-SPI, das Spielfeld zuletzt: {Client.Beschreibung(Brett)}")
    # One announcement per disc, and one for the column that became full: a
    # text that stays the same is not sent again.
    time.sleep(0.3)
    Client.Pumpen()
    Gezaehlt = {Quelle: Client.Beschreibungen.count(Quelle) for Quelle in set(Client.Beschreibungen)}
    if Gezaehlt != {("image", "Spielfeld"): len(Zuege), ("push button", "Spalte 1"): 1}:
        raise TFehler(f"Beschreibungen geändert: {Gezaehlt}")

    Meldung = Client.Finden("alert", "Information")
    if Client.Suchen(Meldung, "label", "Spieler Gelb hat gewonnen!") is None:
        raise TFehler("Die Meldung nennt den Gewinner nicht")
    Client.Druecken(Client.Suchen(Meldung, "push button", "OK"))
    Client.Warten("Meldung geschlossen", lambda: Client.Suchen(Client.Anwendung(), "alert", "Information") is None)
    # Over: every button is disabled, and only the full one says "voll".
    for Nummer, Knopf in Knoepfe.items():
        if Client.Frei(Knopf):
            raise TFehler(f"\"Spalte {Nummer}\" nach dem Gewinn frei")
        if Client.Beschreibung(Knopf) != ("voll" if Nummer == 1 else ""):
            raise TFehler(f"Nach dem Gewinn: \"Spalte {Nummer}\" beschrieben als {Client.Beschreibung(Knopf)!r}")

    Client.Druecken(Client.Finden("push button", "Ende"))
    Frage = Client.Finden("alert", "Bestätigen")
    Client.Druecken(Client.Suchen(Frage, "push button", "Ja"))


def Innen(Programm, Arbeit):
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib

    Ordner = tempfile.mkdtemp(dir=Arbeit)
    Umgebung = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    Spiel = subprocess.Popen([Programm], cwd=Ordner, env=Umgebung)
    Client = TClient(Atspi, GLib)
    try:
        Spielen(Client)
        Code = Spiel.wait(timeout=15)
        if Code != 0:
            raise TFehler(f"Das Programm endete mit {Code}")
        return 0
    except (TFehler, subprocess.TimeoutExpired) as Fehler:
        print(f"FEHLER: {Fehler}")
        print("Was der Client sah:\n" + Client.Baum_Text(), flush=True)
        return 1
    finally:
        if Spiel.poll() is None:
            Spiel.kill()
            Spiel.wait()


if __name__ == "__main__":
    sys.exit(Aufrufen(__file__, __doc__, Innen, FRIST_GESAMT))
