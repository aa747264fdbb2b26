/*
 * Builds the German sentences that announce a move, the start of a game, a loaded board or a
 * refused move. Announcements of a board end with the win, the draw or whose turn it is. The
 * functions only read the board passed to them and keep no state between calls.
 */
#include "kern/Ansage_Texte.h"

namespace {

// Every character but Gelb yields "Rot", so an empty cell has to be sorted out before the call.
std::string Farbe(char Zeichen)
{
    return Zeichen == Gelb ? "Gelb" : "Rot";
}

std::string Nummer(int Spalte)
{
    return std::to_string(Spalte + 1);
}

std::string Ende_Oder_Zug(const TFeld& Feld, char Gepruefter, char Naechster)
{
    // The win is tested before the full board, since the last disc can bring both.
    if (Reihe_Gefunden(Feld, Gepruefter))
        return Farbe(Gepruefter) + " hat gewonnen.";
    if (Feld_Ist_Voll(Feld))
        return "Unentschieden.";
    return Farbe(Naechster) + " ist am Zug.";
}

// The columns that hold discs, each from its bottom disc up.
std::string Stand_Text(const TFeld& Feld)
{
    std::string Spalten;
    int Leere = 0;
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte) {
        std::string Steine;
        for (int Zeile = Zeilen_Anzahl - 1; Zeile >= 0; --Zeile) {
            const char Zeichen = Feld[std::size_t(Zelle(Spalte, Zeile))];
            if (Zeichen == Gelb || Zeichen == Rot)
                Steine += (Steine.empty() ? "" : ", ") + Farbe(Zeichen);
        }
        if (Steine.empty())
            ++Leere;
        else
            Spalten += (Spalten.empty() ? "" : "; ") + ("Spalte " + Nummer(Spalte) + ": ") + Steine;
    }
    if (Spalten.empty())
        return "alle Spalten sind leer";
    if (Leere > 0)
        return Spalten + "; die anderen Spalten sind leer";
    return Spalten;
}

}

std::string Zug_Ansagen(const TFeld& Feld, int Spalte, int Zeile, char Zeichen, char Naechster)
{
    // Zeile 0 is the top row, while the spoken Reihe counts from 1 at the bottom.
    std::string Text = Farbe(Zeichen) + " in Spalte " + Nummer(Spalte) + ", Reihe "
                     + std::to_string(Zeilen_Anzahl - Zeile) + ". ";
    if (Spalte_Ist_Voll(Feld, Spalte))
        Text += "Spalte " + Nummer(Spalte) + " ist voll. ";
    return Text + Ende_Oder_Zug(Feld, Zeichen, Naechster);
}

std::string Start_Ansagen(char Beginner)
{
    return Farbe(Beginner) + " beginnt. Mit den Tasten 1 bis 7 werfen Sie einen Stein in die Spalte mit dieser Nummer.";
}

std::string Stand_Ansagen(const TFeld& Feld, char AmZug)
{
    return "Spiel geladen: " + Stand_Text(Feld) + ". " + Ende_Oder_Zug(Feld, Pruefzeichen_Bestimmen(Feld), AmZug);
}

std::string Partner_Zug_Ansagen(const TFeld& Vorher, const TFeld& Nachher, char Ich)
{
    int Neu = -1;
    int Geaendert = 0;
    for (std::size_t i = 0; i < Nachher.size(); ++i)
        if (Vorher[i] != Nachher[i]) {
            ++Geaendert;
            Neu = int(i);
        }
    const char Partner = Gegenspieler(Ich);
    // One empty cell that now holds the partner's disc is an ordinary move; no change, several
    // changes or another disc get the whole board read out. Cells lie column by column: with six
    // rows, cell 20 is Spalte 20 / 6 = 3 and Zeile 20 % 6 = 2, spoken as column 4, row 4.
    if (Geaendert == 1 && Vorher[std::size_t(Neu)] == Leer && Nachher[std::size_t(Neu)] == Partner)
        return Zug_Ansagen(Nachher, Neu / Zeilen_Anzahl, Neu % Zeilen_Anzahl, Partner, Ich);
    return "Neuer Stand: " + Stand_Text(Nachher) + ". " + Ende_Oder_Zug(Nachher, Partner, Ich);
}

std::string Sperre_Ansagen(TSperre Sperre, int Spalte)
{
    switch (Sperre) {
    case TSperre::Spalte_Voll: return "Spalte " + Nummer(Spalte) + " ist voll.";
    case TSperre::Spiel_Ende: return "Das Spiel ist zu Ende.";
    case TSperre::Kein_Spiel: break;
    }
    // Also reached by a value without a case of its own.
    return "Es läuft kein Spiel.";
}
