#include "Stufen.h"

#include "Buch.h"
#include "Suche.h"

#include <algorithm>

namespace {

// splitmix64: the same draws on every platform and library.
uint64_t Mischen(uint64_t& Zustand)
{
    uint64_t z = (Zustand += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}

constexpr int Horizonte[Stufen_Anzahl] = {2, 4, 7, 12, 0};

// Of the columns that score best, one drawn with weight 4 in the centre down
// to 1 at the edges.
int Ziehen_Gewichtet(const TSpalten_Werte& Werte, uint64_t Saat)
{
    int Bester = -100;
    for (const auto& w : Werte)
        if (w)
            Bester = std::max(Bester, *w);
    int Gewichte[Spalten_Anzahl] = {};
    int Summe = 0;
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
        if (Werte[Spalte] && *Werte[Spalte] == Bester) {
            Gewichte[Spalte] = 4 - std::abs(Spalte - 3);
            Summe += Gewichte[Spalte];
        }
    uint64_t Zustand = Saat;
    auto Wahl = static_cast<int>(Mischen(Zustand) % static_cast<uint64_t>(Summe));
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte) {
        Wahl -= Gewichte[Spalte];
        if (Wahl < 0)
            return Spalte;
    }
    return 3;
}

}

int Stufe_Horizont(int Stufe)
{
    return Horizonte[std::clamp(Stufe, 1, Stufen_Anzahl) - 1];
}

std::optional<int> Zug_Waehlen(const TStellung& s, int Stufe, uint64_t Saat, TSuche& Suche)
{
    if (Stellung_Beendet(s))
        return std::nullopt;
    const int Horizont = Stufe_Horizont(Stufe);
    if (Horizont == 0) {
        if (Suche.Buch())
            if (const auto Zug = Suche.Buch()->Zug(s))
                return Zug;
        return Suche.Bester_Zug(s);
    }
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
        if (Spalte_Spielbar(s, Spalte) && Zug_Gewinnt(s, Spalte))
            return Spalte;
    // A single threat of the other side is blocked: the other side's win
    // there is within every horizon, so the scores say so.
    Suche.Horizont_Setzen(Horizont);
    const auto Werte = Suche.Spalten_Werte(s);
    Suche.Horizont_Setzen(0);
    if (!Werte)
        return std::nullopt;
    return Ziehen_Gewichtet(*Werte, Saat);
}
