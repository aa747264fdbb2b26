#pragma once

#include <optional>
#include <string>

// What the adviser says of a column: what dropping a disc there comes to
// with perfect play on both sides, for the side to move. Wert is the
// column's score (Rechner/Suche.h), nullopt for a full column; Steine the
// discs on the board before the drop. A win is counted by the discs the
// side still drops, this column's the first: "gewinnt mit dem 3. eigenen
// Stein"; then "unentschieden", "verliert" and "voll".
std::string Ratgeber_Text(std::optional<int> Wert, int Steine);

// A column whose score the search has not found yet.
inline const std::string Ratgeber_Rechnet = "wird berechnet …";
