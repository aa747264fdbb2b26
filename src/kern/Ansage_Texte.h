#pragma once

#include "kern/Spielregeln.h"

#include <string>

// What the screen reader says of the game, short and in the words of the
// windows. Rows are counted from the bottom, as a player sees them: the
// bottom row is "Reihe 1".

// After a disc of the mark landed in the cell: the disc, "Spalte 4 ist voll."
// when it filled the column, then the end of the game ("Gelb hat gewonnen.",
// "Unentschieden.") or who moves next.
std::string Zug_Ansagen(const TFeld& Feld, int Spalte, int Zeile, char Zeichen, char Naechster);

// At the start of a game: who begins and how a disc is dropped.
std::string Start_Ansagen(char Beginner);

// After a load: every column that holds discs, from the bottom up, then the
// end of the game (tested for the mark that the load tests) or who moves.
std::string Stand_Ansagen(const TFeld& Feld, char AmZug);

// After the partner's move in a network game: as after one's own when one
// disc came to the board; any other change is told as the whole board.
std::string Partner_Zug_Ansagen(const TFeld& Vorher, const TFeld& Nachher, char Ich);

// Why a digit key dropped nothing.
enum class TSperre { Kein_Spiel, Spiel_Ende, Spalte_Voll };
std::string Sperre_Ansagen(TSperre Sperre, int Spalte);
