/*
 * Builds boards from text, either from a drawing of the rows or from a list of drops. Input that
 * describes no board aborts the process, so that no test goes on with a wrong one.
 */
#include "Test_Feld.h"

#include <cstdlib>

TFeld Leeres_Feld()
{
    TFeld Feld;
    Feld.fill(Leer);
    return Feld;
}

TFeld Feld_Aus(const std::array<std::string_view, Zeilen_Anzahl>& Zeilen)
{
    TFeld Feld;
    for (int Zeile = 0; Zeile < Zeilen_Anzahl; ++Zeile) {
        const std::string_view Reihe = Zeilen[std::size_t(Zeile)];
        if (Reihe.size() != std::size_t(Spalten_Anzahl))
            std::abort();
        for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
            Feld[std::size_t(Zelle(Spalte, Zeile))] = Reihe[std::size_t(Spalte)] == '.' ? Leer
                                                                                        : Reihe[std::size_t(Spalte)];
    }
    return Feld;
}

TFeld Feld_Nach_Zuegen(std::string_view Spalten, char Erster)
{
    TFeld Feld = Leeres_Feld();
    char Zeichen = Erster;
    for (const char Ziffer : Spalten) {
        const int Spalte = Ziffer - '1';
        // A digit outside '1' to '7' and a column without a landing row both end in the abort
        // below. "44" with yellow first puts yellow in column 3, row 5 and red on it in row 4.
        const int Zeile = Spalte >= 0 && Spalte < Spalten_Anzahl ? Zielzeile_Finden(Feld, Spalte) : -1;
        if (Zeile < 0)
            std::abort();
        Feld[std::size_t(Zelle(Spalte, Zeile))] = Zeichen;
        Zeichen = Gegenspieler(Zeichen);
    }
    return Feld;
}
