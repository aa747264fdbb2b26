/*
 * Builds the text in one pass over the cells, with separators put before an item, so nothing needs
 * trimming at the end.
 */
#include "kern/Feld_Beschreibung.h"

std::string Feld_Beschreiben(const TFeld& Feld)
{
    std::string Text;
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte) {
        if (Spalte > 0)
            Text += "; ";
        Text += "Spalte " + std::to_string(Spalte + 1) + ":";
        bool Leer_Spalte = true;
        for (int Zeile = Zeilen_Anzahl - 1; Zeile >= 0; --Zeile) {
            const char Zeichen = Feld[std::size_t(Zelle(Spalte, Zeile))];
            if (Zeichen != Gelb && Zeichen != Rot)
                continue;
            // Leer_Spalte is still true at the column's first disc, which follows the colon
            // without a comma.
            Text += Leer_Spalte ? " " : ", ";
            Text += Zeichen == Gelb ? "Gelb" : "Rot";
            Leer_Spalte = false;
        }
        if (Leer_Spalte)
            Text += " leer";
    }
    return Text;
}
