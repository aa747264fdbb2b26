#include "Spielablauf.h"

#include "Ansage_Texte.h"
#include "Satzdatei.h"

#include <utility>

namespace {

const std::string Nicht_Uebergeben_Text
    = "Der Zug wurde nicht an den Mitspieler übergeben: Die Spielstand-Datei im Netzwerk-Ordner konnte nicht "
      "gespeichert werden.\nDer Stein wurde zurückgenommen; versuchen Sie den Zug noch einmal.";

const std::string Aufgegeben_Text = "Das Speichern wurde aufgegeben: Der Zug ist nicht gespeichert.";

const std::string Netzwerk_Aufgegeben_Text
    = "Das Speichern wurde aufgegeben: Ob der Zug im Netzwerk-Ordner ankommt, ist ungewiss.\nDas Spiel ist auf "
      "diesem Rechner beendet; laden Sie das Netzwerk-Spiel, sobald der Ordner wieder antwortet.";

const std::string Neues_Spiel_Text
    = "Der Mitspieler hat ein neues Netzwerk-Spiel begonnen.\nSie können daran teilnehmen, indem Sie es über "
      "„Spiel“, „Laden“, „Netzwerk-Spiel“ laden.";

std::string Farbe(char Zeichen)
{
    return Zeichen == Gelb ? "Gelb" : "Rot";
}

// Why the partner's record does not continue the game this machine left.
std::string Nicht_Fortgesetzt_Text(const TFeld& Vorher, const TFeld& Nachher, char Partner)
{
    std::string Grund;
    switch (Fortsetzung_Pruefen(Vorher, Nachher, Partner)) {
    case TFortsetzung::Veraendert:
        Grund = "Steine, die schon auf dem Spielfeld lagen, fehlen oder haben eine andere Farbe.";
        break;
    case TFortsetzung::Kein_Stein: Grund = "Es ist kein neuer Stein hinzugekommen."; break;
    case TFortsetzung::Mehrere_Steine:
        Grund = "Es sind " + std::to_string(Steine_Zaehlen(Nachher) - Steine_Zaehlen(Vorher))
              + " Steine auf einmal hinzugekommen.";
        break;
    case TFortsetzung::Falsche_Farbe:
        Grund = "Der neue Stein ist " + Farbe(Gegenspieler(Partner)) + ", am Zug war " + Farbe(Partner) + ".";
        break;
    case TFortsetzung::Ein_Stein: break;
    }
    return "Der Spielstand im Netzwerk-Ordner setzt das Spiel nicht fort: " + Grund
         + "\nDas Spiel ist auf diesem Rechner beendet.";
}

const std::string Zurueckhaltung_Text = "Der eigene Zug ist nach " + std::to_string(Hochlade_Frist.count() / 1000)
                                      + " Sekunden noch nicht im Netzwerk-Ordner angekommen: Der WebDAV-Client "
                                        "(davfs2) hält die Spielstand-Datei zurück, der Mitspieler sieht den Zug "
                                        "nicht.\nTragen Sie „delay_upload 0“ in die davfs2.conf ein, binden Sie den "
                                        "Ordner neu ein und beginnen Sie ein neues Spiel.";

}

TPfad_Dateien::TPfad_Dateien(std::string Normal, std::string Netzwerk)
    : Normal_(std::move(Normal)),
      Netzwerk_(std::move(Netzwerk))
{
}

const std::string& TPfad_Dateien::Pfad(TSpielstand_Datei Datei) const
{
    return Datei == TSpielstand_Datei::Netzwerk ? Netzwerk_ : Normal_;
}

TFehler_Code TPfad_Dateien::Schreiben(TSpielstand_Datei Datei, TSpielstand& Spielstand)
{
    const TSchreib_Ergebnis Ergebnis = Spielstand_Datei_Schreiben(Pfad(Datei), Spielstand,
                                                                  Datei == TSpielstand_Datei::Netzwerk);
    Spielstand.Zeit = Ergebnis.Stempel;
    return Ergebnis.Code;
}

TFehler_Code TPfad_Dateien::Lesen(TSpielstand_Datei Datei, TSpielstand& Gelesen)
{
    const TGelesen<TSpielstand> Datei_Gelesen = Spielstand_Datei_Lesen(Pfad(Datei));
    if (Datei_Gelesen.Code == TFehler_Code::Kein)
        Gelesen = Datei_Gelesen.Satz;
    return Datei_Gelesen.Code;
}

bool TPfad_Dateien::Vorhanden(TSpielstand_Datei Datei)
{
    return Datei_Existiert(Pfad(Datei));
}

bool TPfad_Dateien::Zurueckgehalten(TSpielstand_Datei Datei)
{
    return Eigene_Kopie_Zurueckgehalten(Pfad(Datei));
}

TKonfliktkopien TPfad_Dateien::Konfliktkopien(TSpielstand_Datei Datei)
{
    return Konfliktkopien_Von(Pfad(Datei));
}

TSpielablauf::TSpielablauf(TSpielzustand Zustand, TSpielstand_Dateien& Dateien, TUhr& Uhr, TSpiel_Anzeige& Anzeige)
    : Z(Zustand),
      Dateien(Dateien),
      Uhr(Uhr),
      Anzeige(Anzeige)
{
}

void TSpielablauf::ZeicheninSpalte(int Spalte, char Zeichen)
{
    if (Spalte < 0 || Spalte >= Spalten_Anzahl)
        return;
    Letzte_Spalte = Spalte;
    Anzeige.Letzter_Zug_Zeigen(Spalte);
    const int Zeile = Zielzeile_Finden(Z.Spielstand.Feld, Spalte);
    if (Zeile < 0)
        return;
    if (Zeile == 0)
        Anzeige.Spalte_Sperren(Spalte);
    Z.Spielstand.Feld[Zelle(Spalte, Zeile)] = Zeichen;
    Anzeige.Zelle_Zeichnen(Spalte, Zeile);
}

// SpielEnde and the disabled columns are in place before the box opens, so
// no further move can arrive while it is open.
void TSpielablauf::Gewinn_Pruefen(char Zeichen)
{
    switch (Ausgang_Bestimmen(Z.Spielstand.Feld, Zeichen)) {
    case TAusgang::Gewonnen:
        Z.SpielEnde = true;
        Anzeige.Spalten_Freigeben(false);
        Anzeige.Meldung(Zeichen == Gelb ? "Spieler Gelb hat gewonnen!" : "Spieler Rot hat gewonnen!");
        return;
    case TAusgang::Unentschieden:
        Z.SpielEnde = false;
        Anzeige.Meldung("Kein Spieler hat gewonnen!");
        Z.SpielEnde = true;
        return;
    case TAusgang::Offen: Z.SpielEnde = false; return;
    }
}

// A save that the player gave up is told by what follows, not by a file
// routine's box.
void TSpielablauf::Speichern(TSpielstand_Datei Datei)
{
    Z.Fehler = Dateien.Schreiben(Datei, Z.Spielstand);
    if (Z.Fehler == TFehler_Code::Aufgegeben && Datei == TSpielstand_Datei::Normal)
        Anzeige.Meldung(Aufgegeben_Text);
    else if (Z.Fehler != TFehler_Code::Kein && Z.Fehler != TFehler_Code::Aufgegeben)
        Anzeige.Dateifehler_Melden(Z.Fehler);
}

// The move is said before the box of a win opens. A failed save does not
// stop the move: the disc stays, the turn has changed, the next move saves
// again.
TZug_Folge TSpielablauf::Zug(int Spalte)
{
    const int Zeile = Zielzeile_Finden(Z.Spielstand.Feld, Spalte);
    const std::optional<int> Vorige_Spalte = Letzte_Spalte;
    ZeicheninSpalte(Spalte, Z.Spieler);
    if (Zeile >= 0)
        Anzeige.Sagen(Zug_Ansagen(Z.Spielstand.Feld, Spalte, Zeile, Z.Spieler, Gegenspieler(Z.Spieler)));
    Z.Spielstand.SpielArt = Z.SpielArt;
    if (Z.SpielArt == SpielArt_Netzwerk) {
        if (!Netzwerk_Zug_Abgeben()) {
            // A save given up may still reach the folder: this machine
            // stops, and loading the network game shows what arrived.
            if (Z.Fehler == TFehler_Code::Aufgegeben) {
                Anzeige.Spalten_Freigeben(false);
                Anzeige.Meldung(Netzwerk_Aufgegeben_Text);
            } else if (Zeile >= 0) {
                Zug_Zuruecknehmen(Spalte, Zeile, Vorige_Spalte);
            }
            return TZug_Folge::Fertig;
        }
        return Z.SpielEnde ? TZug_Folge::Fertig : TZug_Folge::Warten;
    }
    Gewinn_Pruefen(Z.Spieler);
    Z.Spieler = Gegenspieler(Z.Spieler);
    Anzeige.Spieler_Zeigen(Z.Spieler);
    Z.Spielstand.AmZug = Z.Spieler;
    Speichern(TSpielstand_Datei::Normal);
    return TZug_Folge::Fertig;
}

// This machine keeps its colour for the whole network game; the partner's
// move arrives through the shared file while the wait polls it. A move that
// could not be saved is not the partner's to answer: the file still holds
// the record before it, which a wait would take for the partner's move.
bool TSpielablauf::Netzwerk_Zug_Abgeben()
{
    Z.Spielstand.AmZug = Gegenspieler(Z.Spieler);
    Speichern(TSpielstand_Datei::Netzwerk);
    if (Z.Fehler != TFehler_Code::Kein)
        return false;
    Gewinn_Pruefen(Z.Spieler);
    Vor_Dem_Warten = Z.Spielstand.Feld;
    Nicht_Fortgesetzt = false;
    return true;
}

void TSpielablauf::Zug_Zuruecknehmen(int Spalte, int Zeile, std::optional<int> Vorige_Spalte)
{
    Z.Spielstand.Feld[Zelle(Spalte, Zeile)] = Leer;
    Z.Spielstand.AmZug = Z.Spieler;
    Anzeige.Zelle_Zeichnen(Spalte, Zeile);
    Letzte_Spalte = Vorige_Spalte;
    Anzeige.Letzter_Zug_Zeigen(Vorige_Spalte);
    if (Zeile == 0) {
        Anzeige.Spalten_Freigeben(true);
        Volle_Spalten_Sperren();
    }
    Anzeige.Meldung(Nicht_Uebergeben_Text);
}

void TSpielablauf::Warten_Beginnen()
{
    Z.Warten_Ende = false;
    Warten_Seit = Uhr.Jetzt();
    Lesefehler_Seit.reset();
    Zurueckhaltung_Gemeldet = false;
}

// A partner that writes in place leaves the file empty or unstamped for a
// moment on every move, a share's replace may leave no file for a moment,
// and a network client may go on showing such a moment for as long as it
// caches a file's size and times; so a failed read is reported only once
// every read has failed for Lesefehler_Frist (docs/Netzwerk.md#the-wait).
// Until then Fehler stays clear: a player who gives up meanwhile ends the wait
// as if the poll had found nothing. A read that succeeds replaces Spielstand
// also when the partner has not moved yet.
TBlick Blick_Werfen(TSpielstand_Dateien& Dateien, bool Mit_Konfliktkopien)
{
    TBlick Blick;
    Blick.Code = Dateien.Lesen(TSpielstand_Datei::Netzwerk, Blick.Gelesen);
    Blick.Zurueckgehalten = Dateien.Zurueckgehalten(TSpielstand_Datei::Netzwerk);
    if (Mit_Konfliktkopien)
        Blick.Konfliktkopien = Dateien.Konfliktkopien(TSpielstand_Datei::Netzwerk);
    return Blick;
}

bool TSpielablauf::Abfrage()
{
    const bool Mit_Konfliktkopien = Konfliktkopien_Suchen_Jetzt();
    const auto Beginn = Abfrage_Beginnen();
    return Abfrage_Auswerten(Beginn, Blick_Werfen(Dateien, Mit_Konfliktkopien));
}

// A folder kept in sync by Syncthing, where both machines saved before either
// had the other's save (two new games started together): one record stays
// at the file's name, the other lies in a conflict copy on both machines,
// and one move is gone without a word. A look at the folder costs a share
// a few round trips, so it comes with every Konfliktsuche_Abfragen-th poll.
bool TSpielablauf::Konfliktkopien_Suchen_Jetzt()
{
    return !Konfliktordner || ++Blicke_Seit_Konfliktsuche % Konfliktsuche_Abfragen == 0;
}

void TSpielablauf::Konfliktkopien_Melden(const TKonfliktkopien& Gefunden, const TSpielstand& Jetzt)
{
    if (Konfliktordner != Gefunden.Ordner) {
        Konfliktordner = Gefunden.Ordner;
        Bekannte_Konfliktkopien.clear();
        for (const auto& Kopie : Gefunden.Kopien)
            Bekannte_Konfliktkopien.insert(Kopie.first);
        return;
    }
    for (const auto& [Kopie, Satz] : Gefunden.Kopien)
        if (Bekannte_Konfliktkopien.insert(Kopie).second)
            Anzeige.Meldung(Konfliktkopie_Text(Kopie, Satz, Jetzt));
}

std::chrono::steady_clock::time_point TSpielablauf::Abfrage_Beginnen()
{
    Z.Fehler = TFehler_Code::Kein;
    return Uhr.Jetzt();
}

bool TSpielablauf::Abfrage_Auswerten(std::chrono::steady_clock::time_point Beginn, const TBlick& Blick)
{
    if (Blick.Konfliktkopien)
        Konfliktkopien_Melden(*Blick.Konfliktkopien, Blick.Code == TFehler_Code::Kein ? Blick.Gelesen : Z.Spielstand);
    if (Blick.Code == TFehler_Code::Kein) {
        Lesefehler_Seit.reset();
        if (Partnerzug_Angekommen(Blick.Gelesen, Z.Spieler))
            return Partnerzug_Pruefen(Blick.Gelesen);
    } else {
        if (!Lesefehler_Seit)
            Lesefehler_Seit = Beginn;
        if (Beginn - *Lesefehler_Seit < Lesefehler_Frist) {
            Z.Warten_Ende = false;
            return false;
        }
        Lesefehler_Seit.reset();
        Z.Fehler = Blick.Code;
        Anzeige.Dateifehler_Melden(Blick.Code);
        Z.Warten_Ende = true;
        return true;
    }
    if (!Zurueckhaltung_Gemeldet && Beginn - Warten_Seit >= Hochlade_Frist && Blick.Zurueckgehalten) {
        Zurueckhaltung_Gemeldet = true;
        Anzeige.Meldung(Zurueckhaltung_Text);
    }
    Z.Warten_Ende = false;
    return false;
}

// The partner's record is taken over only when it holds the board this machine
// left and one more disc of the partner's; anything else ends the wait with
// the record left alone. A partner who began a new game has one disc on the
// board.
bool TSpielablauf::Partnerzug_Pruefen(const TSpielstand& Gelesen)
{
    Z.Warten_Ende = true;
    const char Partner = Gegenspieler(Z.Spieler);
    if (Fortsetzung_Pruefen(Vor_Dem_Warten, Gelesen.Feld, Partner) == TFortsetzung::Ein_Stein) {
        Z.Spielstand = Gelesen;
        return true;
    }
    Nicht_Fortgesetzt = true;
    Anzeige.Meldung(Steine_Zaehlen(Gelesen.Feld) == 1 ? Neues_Spiel_Text
                                                      : Nicht_Fortgesetzt_Text(Vor_Dem_Warten, Gelesen.Feld, Partner));
    return true;
}

// A poll that ends the wait while the question is open only leaves its result
// in Warten_Ende, read once the question is answered.
bool TSpielablauf::Warten_Schliessen()
{
    if (Z.Warten_Ende)
        return true;
    if (Anzeige.Bestaetigung_Erfragen("Der Mitspieler hat noch nicht reagiert!\n"
                                      "Möchten Sie das Spiel jetzt abbrechen?")) {
        Anzeige.Spalten_Freigeben(false);
        return true;
    }
    return Z.Warten_Ende;
}

void TSpielablauf::Warten_Beendet()
{
    if (Z.Fehler != TFehler_Code::Kein || Nicht_Fortgesetzt) {
        Anzeige.Spalten_Freigeben(false);
        return;
    }
    Anzeige.Spielfeld_Zeichnen();
    Volle_Spalten_Sperren();
    Anzeige.Sagen(Partner_Zug_Ansagen(Vor_Dem_Warten, Z.Spielstand.Feld, Z.Spieler));
    Gewinn_Pruefen(Gegenspieler(Z.Spielstand.AmZug));
}

void TSpielablauf::Laden(TSpielstand_Datei Datei)
{
    Z.Fehler = TFehler_Code::Kein;
    if (Dateien.Vorhanden(Datei)) {
        TSpielstand Gelesen;
        if (const TFehler_Code Code = Dateien.Lesen(Datei, Gelesen); Code != TFehler_Code::Kein) {
            Z.Fehler = Code;
            Anzeige.Dateifehler_Melden(Code);
        } else {
            Z.Spielstand = Gelesen;
        }
    } else {
        Anzeige.Meldung(Datei == TSpielstand_Datei::Netzwerk ? "Netzwerk-Spielstand nicht gefunden!"
                                                             : "Spielstand nicht gefunden!");
        Z.Fehler = TFehler_Code::Nicht_Gefunden;
    }
    if (Z.Fehler != TFehler_Code::Kein)
        return;

    Anzeige.Spielfeld_Zeichnen();
    Anzeige.Spieler_Zeigen(Z.Spielstand.AmZug);
    Z.Spieler = Z.Spielstand.AmZug;
    // The network file holds a network game, whatever mode its record
    // names: a move of the game that joins it never goes to the normal file.
    Z.SpielArt = Datei == TSpielstand_Datei::Netzwerk ? SpielArt_Netzwerk : Z.Spielstand.SpielArt;
    Anzeige.Spalten_Freigeben(true);
    Volle_Spalten_Sperren();
    Letzte_Spalte.reset();
    Anzeige.Letzter_Zug_Zeigen(std::nullopt);
    Anzeige.Sagen(Stand_Ansagen(Z.Spielstand.Feld, Z.Spielstand.AmZug));
    Gewinn_Pruefen(Pruefzeichen_Bestimmen(Z.Spielstand.Feld));
}

void TSpielablauf::Beginnen(char StartSpieler, bool Neu)
{
    if (Neu)
        Z.SpielEnde = false;
    Anzeige.Spieler_Zeigen(StartSpieler);
    Z.Spieler = StartSpieler;
    Anzeige.Spalten_Freigeben(true);
    if (Neu) {
        Z.Spielstand.Feld.fill(Leer);
        Anzeige.Spielfeld_Zeichnen();
        Letzte_Spalte.reset();
        Anzeige.Letzter_Zug_Zeigen(std::nullopt);
    }
    Anzeige.Sagen(Start_Ansagen(StartSpieler));
}

void TSpielablauf::Volle_Spalten_Sperren()
{
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
        if (Spalte_Ist_Voll(Z.Spielstand.Feld, Spalte))
            Anzeige.Spalte_Sperren(Spalte);
}
