#pragma once

#include "Dateidienste.h"
#include "Datensatz.h"
#include "Konfliktkopie.h"
#include "Spielregeln.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

// The game's flow: what a move, a poll of the network wait and a load do, in
// their order, over three small interfaces for what lies around it: the two
// save files, the clock, and what the player sees and is asked. The program's
// windows implement them (the handlers stay thin and call the flow); the
// tests give real files in a folder of their own, a clock they move and a
// record of what was shown. See docs/Spielablauf.md.

// The two save files of a game.
enum class TSpielstand_Datei : uint8_t { Normal, Netzwerk };

// The stamped write and the verified read of a save file (Satzdatei.h),
// wherever the options put it at the moment of the call. None of them shows
// a message.
class TSpielstand_Dateien {
public:
    virtual ~TSpielstand_Dateien() = default;
    // Stamps Spielstand.Zeit and writes it; the stamp stays on failure.
    virtual TFehler_Code Schreiben(TSpielstand_Datei Datei, TSpielstand& Spielstand) = 0;
    // Gelesen changes only when the code is TFehler_Code::Kein.
    virtual TFehler_Code Lesen(TSpielstand_Datei Datei, TSpielstand& Gelesen) = 0;
    // A file, not a folder, at the file's path.
    virtual bool Vorhanden(TSpielstand_Datei Datei) = 0;
    // Whether a share still holds this machine's last save back from its
    // server (Eigene_Kopie_Zurueckgehalten).
    virtual bool Zurueckgehalten(TSpielstand_Datei Datei) = 0;
    // The conflict copies that a sync tool left of the file (Konfliktkopie.h);
    // none where the files are no such folder's.
    virtual TKonfliktkopien Konfliktkopien(TSpielstand_Datei) { return {}; }
};

// The two save files at paths fixed when made.
class TPfad_Dateien : public TSpielstand_Dateien {
public:
    TPfad_Dateien(std::string Normal, std::string Netzwerk);
    TFehler_Code Schreiben(TSpielstand_Datei Datei, TSpielstand& Spielstand) override;
    TFehler_Code Lesen(TSpielstand_Datei Datei, TSpielstand& Gelesen) override;
    bool Vorhanden(TSpielstand_Datei Datei) override;
    bool Zurueckgehalten(TSpielstand_Datei Datei) override;
    TKonfliktkopien Konfliktkopien(TSpielstand_Datei Datei) override;
    const std::string& Pfad(TSpielstand_Datei Datei) const;

private:
    std::string Normal_;
    std::string Netzwerk_;
};

// A steady clock; the tests move theirs by hand.
class TUhr {
public:
    virtual ~TUhr() = default;
    virtual std::chrono::steady_clock::time_point Jetzt() const = 0;
};

// The clock of the program.
class TSystem_Uhr : public TUhr {
public:
    std::chrono::steady_clock::time_point Jetzt() const override { return std::chrono::steady_clock::now(); }
};

// What the player sees of the game and is told or asked. Texts are UTF-8.
class TSpiel_Anzeige {
public:
    virtual ~TSpiel_Anzeige() = default;
    // "Letzter Zug: Spalte <Spalte + 1>", or "Letzter Zug: Spalte -" for none.
    virtual void Letzter_Zug_Zeigen(std::optional<int> Spalte) = 0;
    // "Spieler: Gelb" or "Spieler: Rot".
    virtual void Spieler_Zeigen(char Zeichen) = 0;
    // All seven column buttons enabled or disabled.
    virtual void Spalten_Freigeben(bool Frei) = 0;
    virtual void Spalte_Sperren(int Spalte) = 0;
    // One cell drawn from the board as it is now, or every cell.
    virtual void Zelle_Zeichnen(int Spalte, int Zeile) = 0;
    virtual void Spielfeld_Zeichnen() = 0;
    // For the screen reader (Ansage_Texte.h).
    virtual void Sagen(const std::string& Text) = 0;
    // The information box, and the error box of a save file; both return
    // when the box is closed.
    virtual void Meldung(const std::string& Text) = 0;
    virtual void Dateifehler_Melden(TFehler_Code Code) = 0;
    // A question that only "Ja" answers yes.
    virtual bool Bestaetigung_Erfragen(const std::string& Text) = 0;
};

// The state the flow works on: the program's globals, or a test's own.
struct TSpielzustand {
    TSpielstand& Spielstand;
    // The mark that moves on this machine now.
    char& Spieler;
    uint8_t& SpielArt;
    bool& SpielEnde;
    // The last file routine's outcome; set before any error box opens.
    TFehler_Code& Fehler;
    // A poll has ended the wait: the close query lets the wait close.
    bool& Warten_Ende;
};

// How long reads must fail in a row before the wait reports it, and how long
// a share may hold this machine's move back before the player is told
// (docs/Netzwerk.md#the-wait).
inline constexpr std::chrono::milliseconds Lesefehler_Frist{1500};
inline constexpr std::chrono::milliseconds Hochlade_Frist{5000};

// Every how many polls the wait looks for conflict copies of the network file.
inline constexpr int Konfliktsuche_Abfragen = 4;

// What one look at the network file found: the read's code and record,
// whether the share still holds this machine's last save back, and, where the
// look was asked to, the conflict copies of the file.
struct TBlick {
    TFehler_Code Code = TFehler_Code::Kein;
    TSpielstand Gelesen;
    bool Zurueckgehalten = false;
    std::optional<TKonfliktkopien> Konfliktkopien;
};

// The file work of a poll, and all of it: on another thread where the
// Dateien allow it. Mit_Konfliktkopien as Konfliktkopien_Suchen_Jetzt says.
TBlick Blick_Werfen(TSpielstand_Dateien& Dateien, bool Mit_Konfliktkopien = false);

// What a move leaves to do: nothing, or the network wait, after which
// Warten_Beendet runs.
enum class TZug_Folge : uint8_t { Fertig, Warten };

class TSpielablauf {
public:
    TSpielablauf(TSpielzustand Zustand, TSpielstand_Dateien& Dateien, TUhr& Uhr, TSpiel_Anzeige& Anzeige);

    // The drop: the last-move label, the column's button off when the drop
    // fills it, the mark into the lowest empty cell and that cell drawn. A
    // full column changes the label alone.
    void ZeicheninSpalte(int Spalte, char Zeichen);

    // The line and draw test of the mark: SpielEnde, on a line every column
    // off before "Spieler Gelb/Rot hat gewonnen!", on a full board "Kein
    // Spieler hat gewonnen!".
    void Gewinn_Pruefen(char Zeichen);

    // A move of Spieler into the column. A standard game (any SpielArt but
    // SpielArt_Netzwerk) tests the mover, hands the turn on and saves the
    // normal file. A network game names the partner in AmZug, saves the
    // network file and tests the mover; unless that ended the game the
    // network wait follows (TZug_Folge::Warten). A network move that could not
    // be saved is taken back, and the player told so; one whose save the
    // player gave up (TFehler_Code::Aufgegeben) stops the game on this
    // machine, since it may still arrive.
    TZug_Folge Zug(int Spalte);

    // The start of a wait, and one poll of it: true when the poll ended the
    // wait, with the partner's move in Spielstand, with a failed read
    // reported, or with a record told that names this machine to move but
    // does not continue its game by one disc of the partner's (then Spielstand
    // stays as this machine left it). A read that fails is held back until
    // reads have failed for Lesefehler_Frist in a row; the read that succeeds
    // in between clears it.
    void Warten_Beginnen();
    bool Abfrage();
    // The same poll in two halves, for a caller that looks at the file on
    // another thread (Blick_Werfen): its start, and what the look found.
    // Konfliktkopien_Suchen_Jetzt, asked once for each look, tells whether it
    // is to look for conflict copies too: at the first look of the run, then
    // at every Konfliktsuche_Abfragen-th. The copies of the first look in a
    // folder are those of earlier games; every other copy is told once, as
    // both machines having saved at once, with the move it holds.
    bool Konfliktkopien_Suchen_Jetzt();
    std::chrono::steady_clock::time_point Abfrage_Beginnen();
    bool Abfrage_Auswerten(std::chrono::steady_clock::time_point Beginn, const TBlick& Blick);
    // The close query of the wait: true when it may close. Asks the player
    // unless a poll has ended the wait; "Ja" disables every column.
    bool Warten_Schliessen();
    // After the wait has closed: with Fehler set, or after a record that does
    // not continue the game, every column off; otherwise the record read is
    // drawn, its full columns off and the partner's mark tested.
    void Warten_Beendet();

    // "Laden": the record of the file replaces the game, its AmZug moves
    // next on this machine and its SpielArt is the game's mode; the network
    // file's is always SpielArt_Netzwerk. A missing
    // file is told as such (TFehler_Code::Nicht_Gefunden), a failed read
    // with its error box; either leaves the game as it was.
    void Laden(TSpielstand_Datei Datei);

    // A game of the mark that begins: its label, every column on. A new game
    // during the run (Neu) also clears SpielEnde before and empties the board,
    // draws it and clears the last-move label; the first game finds them so.
    void Beginnen(char StartSpieler, bool Neu);

private:
    void Volle_Spalten_Sperren();
    void Speichern(TSpielstand_Datei Datei);
    bool Netzwerk_Zug_Abgeben();
    void Zug_Zuruecknehmen(int Spalte, int Zeile, std::optional<int> Vorige_Spalte);
    bool Partnerzug_Pruefen(const TSpielstand& Gelesen);
    void Konfliktkopien_Melden(const TKonfliktkopien& Gefunden, const TSpielstand& Jetzt);

    TSpielzustand Z;
    TSpielstand_Dateien& Dateien;
    TUhr& Uhr;
    TSpiel_Anzeige& Anzeige;

    // The wait's own state: when the current wait began, since when reads
    // have failed in a row, whether the held-back move was told, and the
    // board this machine left before it.
    std::chrono::steady_clock::time_point Warten_Seit{};
    std::optional<std::chrono::steady_clock::time_point> Lesefehler_Seit;
    bool Zurueckhaltung_Gemeldet = false;
    TFeld Vor_Dem_Warten{};
    bool Nicht_Fortgesetzt = false;
    // The column the last-move label names.
    std::optional<int> Letzte_Spalte;
    // The folder whose conflict copies have been looked at, the copies known
    // there, and the looks since the last one for them.
    std::optional<std::string> Konfliktordner;
    std::set<std::string> Bekannte_Konfliktkopien;
    int Blicke_Seit_Konfliktsuche = 0;
};
