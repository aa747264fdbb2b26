#include "Spielregeln.h"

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

char Pruefzeichen_Bestimmen(const TFeld& Feld)
{
    return Reihe_Gefunden(Feld, Rot) && !Reihe_Gefunden(Feld, Gelb) ? Rot : Gelb;
}
