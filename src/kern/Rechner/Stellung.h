#pragma once

#include "kern/Spielregeln.h"

#include <cstdint>
#include <optional>
#include <string_view>

// A position as two bitboards. Bit 7 * Spalte + Hoehe is the cell of the
// column at that height from the bottom (0 to 5); bit 6 of every column
// stays empty, so that a line never runs from one column into the next.
struct TStellung {
    uint64_t Eigene = 0; // the discs of the side to move
    uint64_t Belegt = 0; // all discs
    int Steine = 0; // discs on the board
    char Am_Zug = Gelb; // the mark of the side to move
};

constexpr int Spalten_Hoehe = Zeilen_Anzahl + 1;
constexpr int Alle_Felder = Spalten_Anzahl * Zeilen_Anzahl;

namespace Bitbrett {

constexpr uint64_t Spalte_Maske(int Spalte)
{
    return ((uint64_t{1} << Zeilen_Anzahl) - 1) << (Spalte * Spalten_Hoehe);
}
constexpr uint64_t Unten(int Spalte)
{
    return uint64_t{1} << (Spalte * Spalten_Hoehe);
}
constexpr uint64_t Oben(int Spalte)
{
    return uint64_t{1} << (Spalte * Spalten_Hoehe + Zeilen_Anzahl - 1);
}
constexpr uint64_t Alle_Unten()
{
    uint64_t m = 0;
    for (int s = 0; s < Spalten_Anzahl; ++s)
        m |= Unten(s);
    return m;
}
constexpr uint64_t Brett()
{
    return Alle_Unten() * ((uint64_t{1} << Zeilen_Anzahl) - 1);
}

// True when the discs hold a line of four.
constexpr bool Reihe(uint64_t Steine)
{
    for (int Schritt : {1, Spalten_Hoehe, Spalten_Hoehe - 1, Spalten_Hoehe + 1}) {
        const uint64_t Paare = Steine & (Steine >> Schritt);
        if (Paare & (Paare >> (2 * Schritt)))
            return true;
    }
    return false;
}

// The empty cells of the board where one more disc of these gives a line,
// whether or not they can be played now.
constexpr uint64_t Gewinnfelder(uint64_t Steine, uint64_t Belegt)
{
    // Straight down: three below.
    uint64_t r = (Steine << 1) & (Steine << 2) & (Steine << 3);
    for (int Schritt : {Spalten_Hoehe, Spalten_Hoehe - 1, Spalten_Hoehe + 1}) {
        uint64_t Paar = (Steine << Schritt) & (Steine << (2 * Schritt));
        r |= Paar & (Steine << (3 * Schritt)); // three on one side
        r |= Paar & (Steine >> Schritt); // two on one side, one on the other
        Paar = (Steine >> Schritt) & (Steine >> (2 * Schritt));
        r |= Paar & (Steine >> (3 * Schritt));
        r |= Paar & (Steine << Schritt);
    }
    return r & (Brett() ^ Belegt);
}

// The number of bits. The baseline x86-64 has no instruction for it, and the
// library's fallback is a call; this takes a dozen plain operations.
constexpr int Anzahl(uint64_t Bits)
{
    Bits -= (Bits >> 1) & 0x5555555555555555;
    Bits = (Bits & 0x3333333333333333) + ((Bits >> 2) & 0x3333333333333333);
    Bits = (Bits + (Bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<int>((Bits * 0x0101010101010101) >> 56);
}

// The cells a disc dropped now lands in.
constexpr uint64_t Moeglich(uint64_t Belegt)
{
    return (Belegt + Alle_Unten()) & Brett();
}

// The key of a position: unique, below 2^49.
constexpr uint64_t Schluessel(uint64_t Eigene, uint64_t Belegt)
{
    return Eigene + Belegt;
}

// The key of the mirrored position; a key has no carries between columns.
constexpr uint64_t Spiegeln(uint64_t Schluessel)
{
    uint64_t r = 0;
    for (int s = 0; s < Spalten_Anzahl; ++s)
        r |= ((Schluessel >> (s * Spalten_Hoehe)) & 0x7F) << ((Spalten_Anzahl - 1 - s) * Spalten_Hoehe);
    return r;
}

}

// The side that just moved has a line: the game is won.
inline bool Stellung_Gewonnen(const TStellung& s)
{
    return Bitbrett::Reihe(s.Eigene ^ s.Belegt);
}
// Won or full: no more moves.
inline bool Stellung_Beendet(const TStellung& s)
{
    return s.Steine == Alle_Felder || Stellung_Gewonnen(s);
}
inline bool Spalte_Spielbar(const TStellung& s, int Spalte)
{
    return Spalte >= 0 && Spalte < Spalten_Anzahl && (s.Belegt & Bitbrett::Oben(Spalte)) == 0;
}
// True when dropping into the (playable) column gives the side to move a line.
inline bool Zug_Gewinnt(const TStellung& s, int Spalte)
{
    return (Bitbrett::Gewinnfelder(s.Eigene, s.Belegt) & Bitbrett::Moeglich(s.Belegt) & Bitbrett::Spalte_Maske(Spalte))
        != 0;
}
// The position after the side to move drops into the (playable) column.
inline TStellung Stellung_Ziehen(const TStellung& s, int Spalte)
{
    const uint64_t Neu = (s.Belegt + Bitbrett::Unten(Spalte)) & Bitbrett::Spalte_Maske(Spalte) & ~s.Belegt;
    return {s.Eigene ^ s.Belegt, s.Belegt | Neu, s.Steine + 1, Gegenspieler(s.Am_Zug)};
}

// The position before any move, Erster to move.
TStellung Stellung_Leer(char Erster = Gelb);

enum class TZugfolge_Fehler {
    Keiner,
    Leer, // no move at all
    Zeichen, // a character that is no column 1 to 7
    Spalte_Voll, // a drop into a full column
    Nach_Ende, // a move after the game was won (or the board full)
};

struct TZugfolge_Ergebnis {
    std::optional<TStellung> Stellung;
    TZugfolge_Fehler Fehler = TZugfolge_Fehler::Keiner;
    int Zug = 0; // 1-based number of the offending move (Zeichen, Spalte_Voll, Nach_Ende)
};

// The position after the drops, one digit '1' to '7' for each, from the empty
// board with Erster to move. Leer refuses the empty string; the last move may
// end the game (Stellung_Beendet), a move after that is Nach_Ende.
TZugfolge_Ergebnis Stellung_Aus_Zuegen(std::string_view Zuege, char Erster = Gelb);

// True when some legal game, begun by either colour, reaches the board with
// Am_Zug to move: the core's Stellung_Moeglich (no disc above an empty cell,
// counts that fit, no line of the side to move, a line of the other side
// only as made by its last disc), only discs and empty cells, and an order
// of the drops, colours taking turns, in which no line stood before the last
// drop. A full board, or the last mover's line made by its last disc, is a
// finished game: reachable, no moves.
bool Stellung_Erreichbar(const TFeld& Feld, char Am_Zug);

// The position of the board, or nullopt when Stellung_Erreichbar refuses it.
std::optional<TStellung> Stellung_Aus_Feld(const TFeld& Feld, char Am_Zug);

// The board of the position, for the windows.
TFeld Stellung_Feld(const TStellung& s);
