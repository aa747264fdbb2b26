#pragma once

#include "Tabelle.h"

#include <cstddef>
#include <iosfwd>

class TBuch;

enum class TBewerten_Art {
    Wert, // --bewerten: the exact score
    Zug, // --zug: the best column, 1 to 7
};

// The command-line scoring. Reads one position a line from Ein, the columns
// played as digits 1 to 7 from the empty board; from the first blank on a
// line is ignored. Writes for each position one line to Aus: the score (Wert)
// or the best column (Zug), then the positions searched and the microseconds
// taken. Each position is searched from an empty table, with the book if one
// is given. A line that is no legal position (no digit, a character that is
// no column, a drop into a full column, a move after the end; with Zug also
// a finished game) gets a German message naming its line number on Fehler and
// no line on Aus. Returns 0, or 1 when any line was refused.
int Bewerten_Ausfuehren(std::istream& Ein, std::ostream& Aus, std::ostream& Fehler, TBewerten_Art Art,
                        const TBuch* Buch = nullptr, std::size_t Tabelle_Bytes = TTabelle::Standard_Bytes);
