#include "Ratgeber_Texte.h"

#include "Rechner/Suche.h"

std::string Ratgeber_Text(std::optional<int> Wert, int Steine)
{
    if (!Wert)
        return "voll";
    if (*Wert == 0)
        return "unentschieden";
    if (*Wert < 0)
        return "verliert";
    // The side to move has dropped half the discs, rounded down.
    return "gewinnt mit dem " + std::to_string(Gewinnstein(*Wert) - Steine / 2) + ". eigenen Stein";
}
