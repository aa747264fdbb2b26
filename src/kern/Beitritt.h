#pragma once

#include "Datensatz.h"

#include <string>

// What the computer partner does with a network record that it finds while it
// takes part in no game: Teilnehmen, join it and play the mark it names to
// move; Kein_Netzwerk_Spiel, its SpielArt is not SpielArt_Netzwerk;
// Unmoeglich, no legal game reaches its board with that mark to move; Zu_Ende,
// the game is won or the board full; Kein_Neues_Spiel, only a new game is
// joined (Nur_Neues_Spiel) and this one is not (Neues_Spiel).
enum class TBeitritt : uint8_t { Teilnehmen, Kein_Netzwerk_Spiel, Unmoeglich, Zu_Ende, Kein_Neues_Spiel };
TBeitritt Beitritt_Pruefen(const TSpielstand& Stand, bool Nur_Neues_Spiel);

// The first record of a network game: one disc on the board, the other
// colour to move.
bool Neues_Spiel(const TSpielstand& Stand);

// Why the record is not joined, as the partner's window says it; empty for
// Teilnehmen and Kein_Neues_Spiel, which are not news.
std::string Beitritt_Text(TBeitritt Beitritt, const TSpielstand& Stand);
