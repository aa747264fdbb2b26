#pragma once

#include "Stellung.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The opening book: exact scores of early positions and, for those where the
// strongest level moves, its move; each kept once for itself and its mirror
// image. The file is "KRBUCH1\n", the depth (the most discs of any entry) and
// the number of entries as 32-bit little-endian numbers, then the entries
// sorted by key, 8 bytes each, little-endian: the smaller key of the position
// and its mirror (Bitbrett::Schluessel) shifted left by 11, the move in the
// orientation of that key (0 to 6, 7 for none) shifted left by 8, and the
// score + 64 in the low byte.
class TBuch {
public:
    // Reads the file; false (and an empty book) when it cannot be read or is
    // not a book.
    bool Laden(const std::string& Pfad);

    // The exact score for the side to move, or nullopt when the position is
    // not in the book.
    std::optional<int> Wert(const TStellung& s) const;
    // The same by the smaller key of the position and its mirror image
    // (Buch_Schluessel), which the search has at hand.
    std::optional<int> Wert(uint64_t Schluessel, int Steine) const;
    // The column (0 to 6) of a best move, where the book keeps one.
    std::optional<int> Zug(const TStellung& s) const;

    int Tiefe() const { return Tiefe_; }
    std::size_t Groesse() const { return Eintraege.size(); }

private:
    const uint64_t* Finden(uint64_t Schluessel, int Steine) const;

    // By discs, each part by key: a search looks up only the positions of
    // its own number of discs, a small part of a large book.
    std::vector<uint64_t> Eintraege;
    std::array<uint32_t, Alle_Felder + 2> Anfang{};
    int Tiefe_ = -1;
};

struct TBuch_Eintrag {
    uint64_t Schluessel; // the smaller of the position's key and its mirror's
    int Wert;
    int Zug = 7; // in the orientation of Schluessel, 7 for none
};

// The canonical key a book entry is found by.
inline uint64_t Buch_Schluessel(uint64_t Eigene, uint64_t Belegt)
{
    const uint64_t k = Bitbrett::Schluessel(Eigene, Belegt);
    const uint64_t m = Bitbrett::Spiegeln(k);
    return k < m ? k : m;
}
// The entry of the position, its move (0 to 6, or none) as played in it.
TBuch_Eintrag Buch_Eintrag(const TStellung& s, int Wert, std::optional<int> Zug = std::nullopt);

// Writes the entries (any order, no key twice) as a book file; false when the
// file cannot be written.
bool Buch_Schreiben(const std::string& Pfad, std::vector<TBuch_Eintrag> Eintraege, int Tiefe);
