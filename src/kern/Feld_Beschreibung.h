#pragma once

#include "kern/Spielregeln.h"

#include <string>

// The board as a screen reader says it: every column, each from its bottom
// disc up, "Spalte 1: leer; Spalte 2: Gelb, Rot; …; Spalte 7: leer". A cell
// with a mark other than yellow and red holds no disc.
std::string Feld_Beschreiben(const TFeld& Feld);
