/*
 * Judges a board without keeping any state: where a disc lands, whether a mark has four in line,
 * how the game stands, and whether a board can come from play or follow from an earlier one. The
 * line scan serves the outcome, the plausibility check and the choice of the mark to test.
 * Stellung_Moeglich checks the stacking first, because the later search for a line's last disc
 * relies on it.
 */
#include "Spielregeln.h"

#include <algorithm>

int Zielzeile_Finden(const TFeld& Feld, int Spalte)
{
    if (Spalte_Ist_Voll(Feld, Spalte))
        return -1;
    for (int Zeile = Zeilen_Anzahl - 1; Zeile >= 0; --Zeile)
        if (Feld[Zelle(Spalte, Zeile)] == Leer)
            return Zeile;
    return -1;
}

bool Spalte_Ist_Voll(const TFeld& Feld, int Spalte)
{
    return Feld[Zelle(Spalte, 0)] != Leer;
}

bool Feld_Ist_Voll(const TFeld& Feld)
{
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
        if (!Spalte_Ist_Voll(Feld, Spalte))
            return false;
    return true;
}

namespace {

bool Linie(const TFeld& Feld, int Start, int Schritt, char Zeichen)
{
    for (int i = 0; i < 4; ++i)
        if (Feld[Start + i * Schritt] != Zeichen)
            return false;
    return true;
}

}

// The bounds give each of the 69 lines exactly once and never let a line run
// from the bottom of one column into the top of the next.
bool Reihe_Gefunden(const TFeld& Feld, char Zeichen)
{
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte) {
        for (int Zeile = 0; Zeile < Zeilen_Anzahl; ++Zeile) {
            const int Start = Zelle(Spalte, Zeile);
            if (Feld[Start] != Zeichen)
                continue;
            // Stored by column, a step of 1 goes down, 6 right, 7 right and down, -5 left and
            // down. Going down needs rows 0 to 2: from row 3 of column 0 the cells would be 3, 4,
            // 5 and 6, and 6 is the top of column 1.
            if (Zeile <= 2 && Linie(Feld, Start, 1, Zeichen))
                return true;
            if (Spalte <= 3 && Linie(Feld, Start, 6, Zeichen))
                return true;
            if (Spalte <= 3 && Zeile <= 2 && Linie(Feld, Start, 7, Zeichen))
                return true;
            if (Spalte >= 3 && Zeile <= 2 && Linie(Feld, Start, -5, Zeichen))
                return true;
        }
    }
    return false;
}

TAusgang Ausgang_Bestimmen(const TFeld& Feld, char Zeichen)
{
    if (Reihe_Gefunden(Feld, Zeichen))
        return TAusgang::Gewonnen;
    return Feld_Ist_Voll(Feld) ? TAusgang::Unentschieden : TAusgang::Offen;
}

char Gegenspieler(char Zeichen)
{
    return Zeichen == Gelb ? Rot : Gelb;
}

int Steine_Zaehlen(const TFeld& Feld)
{
    return int(std::count_if(Feld.begin(), Feld.end(), [](char Zeichen) { return Zeichen != Leer; }));
}

namespace {

bool Liegt_Auf(const TFeld& Feld)
{
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
        for (int Zeile = 1; Zeile < Zeilen_Anzahl; ++Zeile)
            if (Feld[Zelle(Spalte, Zeile - 1)] != Leer && Feld[Zelle(Spalte, Zeile)] == Leer)
                return false;
    return true;
}

// A line of the mark that one of its discs on top of a column made: without
// that disc the mark has none.
bool Letzter_Stein_Machte_Linie(TFeld Feld, char Zeichen)
{
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte) {
        // The topmost disc lies just below the landing row: an empty column gives 5 + 1 = 6 and is
        // skipped, a full one -1 + 1 = 0, its top cell.
        const int Oben = Zielzeile_Finden(Feld, Spalte) + 1;
        if (Oben >= Zeilen_Anzahl || Feld[Zelle(Spalte, Oben)] != Zeichen)
            continue;
        // Changes only the by-value copy; the disc goes back before the next column, so each trial
        // lacks exactly one.
        Feld[Zelle(Spalte, Oben)] = Leer;
        const bool Ohne_Linie = !Reihe_Gefunden(Feld, Zeichen);
        Feld[Zelle(Spalte, Oben)] = Zeichen;
        if (Ohne_Linie)
            return true;
    }
    return false;
}

}

bool Stellung_Moeglich(const TFeld& Feld, char AmZug)
{
    if (!Liegt_Auf(Feld))
        return false;
    const char Zuletzt = Gegenspieler(AmZug);
    const auto Anzahl = [&Feld](char Zeichen) { return std::count(Feld.begin(), Feld.end(), Zeichen); };
    // The difference is signed, so a surplus of AmZug comes out negative and is refused too.
    const auto Mehr = Anzahl(Zuletzt) - Anzahl(AmZug);
    if (Mehr != 0 && Mehr != 1)
        return false;
    if (Reihe_Gefunden(Feld, AmZug))
        return false;
    return !Reihe_Gefunden(Feld, Zuletzt) || Letzter_Stein_Machte_Linie(Feld, Zuletzt);
}

TFortsetzung Fortsetzung_Pruefen(const TFeld& Vorher, const TFeld& Nachher, char Zeichen)
{
    int Neu = 0;
    char Farbe = Leer;
    for (std::size_t i = 0; i < Vorher.size(); ++i) {
        // Returns at once, so a changed disc outranks any additions counted so far.
        if (Vorher[i] != Leer && Nachher[i] != Vorher[i])
            return TFortsetzung::Veraendert;
        if (Vorher[i] == Leer && Nachher[i] != Leer) {
            ++Neu;
            // Keeps only the latest addition, which is enough because it is read only when Neu is
            // 1.
            Farbe = Nachher[i];
        }
    }
    if (Neu == 0)
        return TFortsetzung::Kein_Stein;
    if (Neu > 1)
        return TFortsetzung::Mehrere_Steine;
    return Farbe == Zeichen ? TFortsetzung::Ein_Stein : TFortsetzung::Falsche_Farbe;
}

char Pruefzeichen_Bestimmen(const TFeld& Feld)
{
    return Reihe_Gefunden(Feld, Rot) && !Reihe_Gefunden(Feld, Gelb) ? Rot : Gelb;
}
