#pragma once

#include "kern/Spielregeln.h"

#include <array>
#include <string_view>

// Boards as the tests and benchmarks write them, for the core's and the
// windows' tests alike: no Qt, no test framework.

TFeld Leeres_Feld();

// A board as the player sees it: six rows from the top, '.' an empty cell,
// any other character the mark in that cell.
TFeld Feld_Aus(const std::array<std::string_view, Zeilen_Anzahl>& Zeilen);

// The board after the drops, one digit '1' to '7' for each, in the order they
// were played, the two marks taking turns from Erster on.
TFeld Feld_Nach_Zuegen(std::string_view Spalten, char Erster = Gelb);
