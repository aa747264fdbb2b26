#pragma once

#include "Stellung.h"
#include "Tabelle.h"

#include <cstddef>
#include <cstdint>
#include <optional>

class TSuche;
class TBuch;

// The levels of the computer partner, 1 the weakest, Stufen_Anzahl the perfect one.
constexpr int Stufen_Anzahl = 5;

// The table of the search a game plays with; the book generator judges by it
// which positions are found quickly enough without the book. Small enough
// for the processor's caches: a search's probes then take a fraction of the
// time a miss to memory takes, which pays more than the fewer positions a
// larger table gives, up to searches of tens of millions of positions
// (docs/Rechner.md).
constexpr std::size_t Spiel_Tabelle_Bytes = TTabelle::Standard_Bytes;

// How far a level looks ahead, in plies; 0 for the perfect level, which looks
// to the end.
int Stufe_Horizont(int Stufe);

// The computer's move at the level, a column 0 to 6; nullopt when the
// position is finished or the search's stop flag was set. Every level takes
// a win at once and blocks a single threat of the other side. Below the
// perfect level the columns are scored only as far as the level's horizon, so
// that a longer threat goes unseen; of the columns that score best to it one
// is drawn, the central ones more often, by a generator seeded with Saat, so
// the same position and seed give the same move. The perfect level plays the
// book's move where the book has one, otherwise the search's best move
// (TSuche::Bester_Zug): it never turns a win into a draw or loss, nor a draw
// into a loss. The search (with the book set, if any) keeps its table; its
// horizon is left at 0.
std::optional<int> Zug_Waehlen(const TStellung& s, int Stufe, uint64_t Saat, TSuche& Suche);
