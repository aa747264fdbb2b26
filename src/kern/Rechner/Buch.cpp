/*
 * Loads an opening book, looks positions up in it by binary search, and builds and writes book
 * files. A position and its mirror image share the smaller of their two keys, so Buch_Eintrag
 * turns the move into that orientation and TBuch::Zug turns it back. Laden regroups the file's
 * entries by number of discs and records in Anfang where each group begins, which Finden relies
 * on.
 */
#include "Buch.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr char Kennung[8] = {'K', 'R', 'B', 'U', 'C', 'H', '1', '\n'};

// A column of a key holds 2^h - 1 + its own discs, for h discs in it.
int Steine_Des_Schluessels(uint64_t Schluessel)
{
    // With three discs, only the lowest of them own, a column holds 7 + 1 = 8; bit_width(9) - 1
    // gives back 3.
    int Steine = 0;
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
        Steine += std::bit_width(((Schluessel >> (Spalte * Spalten_Hoehe)) & 0x7F) + 1) - 1;
    return Steine;
}

uint64_t Lesen_LE(const unsigned char* p, int Bytes)
{
    uint64_t Wert = 0;
    for (int i = Bytes - 1; i >= 0; --i)
        Wert = (Wert << 8) | p[i];
    return Wert;
}

void Schreiben_LE(std::string& Ziel, uint64_t Wert, int Bytes)
{
    for (int i = 0; i < Bytes; ++i)
        Ziel += static_cast<char>((Wert >> (8 * i)) & 0xFF);
}

}

bool TBuch::Laden(const std::string& Pfad)
{
    // Emptied first, so that each failure below leaves depth -1. The lookups then return before
    // they touch Anfang, which may be half filled.
    Eintraege.clear();
    Tiefe_ = -1;
    std::ifstream Datei(Pfad, std::ios::binary);
    if (!Datei)
        return false;
    const std::string Inhalt{std::istreambuf_iterator<char>(Datei), std::istreambuf_iterator<char>()};
    if (Inhalt.size() < 16 || std::memcmp(Inhalt.data(), Kennung, sizeof Kennung) != 0)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(Inhalt.data());
    const auto Tiefe = static_cast<int>(Lesen_LE(p + 8, 4));
    const uint64_t Anzahl = Lesen_LE(p + 12, 4);
    // The exact size keeps the reads below inside the file's content and bounds the memory taken
    // by the count.
    if (Tiefe < 0 || Tiefe > Alle_Felder || Inhalt.size() != 16 + 8 * Anzahl)
        return false;
    // Sorted by discs, each part in the file's order by key; a book out of
    // order, or with more discs than it says, is refused whole.
    std::vector<uint64_t> Gelesen(Anzahl);
    std::vector<uint8_t> Steine(Anzahl);
    Anfang.fill(0);
    for (uint64_t i = 0; i < Anzahl; ++i) {
        Gelesen[i] = Lesen_LE(p + 16 + 8 * i, 8);
        Steine[i] = static_cast<uint8_t>(Steine_Des_Schluessels(Gelesen[i] >> 11));
        // The shift drops move and score, so >= refuses a repeated key as well as a wrong order.
        if ((i > 0 && (Gelesen[i - 1] >> 11) >= (Gelesen[i] >> 11)) || Steine[i] > Tiefe)
            return false;
        ++Anfang[Steine[i] + 1];
    }
    // Counts were stored one place up, so the running sum turns them into starts: one entry with
    // no disc and two with one disc give 0, 1, 3, and group 1 is [1, 3).
    for (int n = 1; n <= Alle_Felder + 1; ++n)
        Anfang[n] += Anfang[n - 1];
    Eintraege.resize(Anzahl);
    // A copy serves as write positions. Going through the file in order keeps each group sorted by
    // key.
    auto Frei = Anfang;
    for (uint64_t i = 0; i < Anzahl; ++i)
        Eintraege[Frei[Steine[i]]++] = Gelesen[i];
    Tiefe_ = Tiefe;
    return true;
}

const uint64_t* TBuch::Finden(uint64_t Schluessel, int Steine) const
{
    const auto Ende = Eintraege.begin() + Anfang[Steine + 1];
    // The shifted key has zeros for move and score, so the bound lands on the key's entry whatever
    // those are.
    const auto i = std::lower_bound(Eintraege.begin() + Anfang[Steine], Ende, Schluessel << 11);
    if (i == Ende || (*i >> 11) != Schluessel)
        return nullptr;
    return &*i;
}

std::optional<int> TBuch::Wert(const TStellung& s) const
{
    return Wert(Buch_Schluessel(s.Eigene, s.Belegt), s.Steine);
}

std::optional<int> TBuch::Wert(uint64_t Schluessel, int Steine) const
{
    if (Steine > Tiefe_)
        return std::nullopt;
    const uint64_t* e = Finden(Schluessel, Steine);
    if (!e)
        return std::nullopt;
    return static_cast<int>(*e & 0xFF) - 64;
}

std::optional<int> TBuch::Zug(const TStellung& s) const
{
    if (s.Steine > Tiefe_)
        return std::nullopt;
    const uint64_t k = Bitbrett::Schluessel(s.Eigene, s.Belegt);
    const uint64_t m = Bitbrett::Spiegeln(k);
    const uint64_t* e = Finden(k < m ? k : m, s.Steine);
    if (!e || ((*e >> 8) & 7) == 7)
        return std::nullopt;
    const int Zug = static_cast<int>((*e >> 8) & 7);
    // Column 1 of the mirrored key is column 5 here. A symmetric position has k == m and is not
    // turned.
    return m < k ? Spalten_Anzahl - 1 - Zug : Zug;
}

TBuch_Eintrag Buch_Eintrag(const TStellung& s, int Wert, std::optional<int> Zug)
{
    const uint64_t k = Bitbrett::Schluessel(s.Eigene, s.Belegt);
    const uint64_t m = Bitbrett::Spiegeln(k);
    TBuch_Eintrag e{k < m ? k : m, Wert};
    if (Zug)
        e.Zug = m < k ? Spalten_Anzahl - 1 - *Zug : *Zug;
    return e;
}

bool Buch_Schreiben(const std::string& Pfad, std::vector<TBuch_Eintrag> Eintraege, int Tiefe)
{
    // Laden refuses a file whose keys do not strictly rise.
    std::sort(Eintraege.begin(), Eintraege.end(),
              [](const TBuch_Eintrag& a, const TBuch_Eintrag& b) { return a.Schluessel < b.Schluessel; });
    std::string Inhalt(Kennung, sizeof Kennung);
    Schreiben_LE(Inhalt, static_cast<uint64_t>(Tiefe), 4);
    Schreiben_LE(Inhalt, Eintraege.size(), 4);
    // Move 3 with score 5 fills the low 11 bits with 3 * 256 + 69 = 837. The score + 64 must fit
    // in one byte, or it would spill into the move.
    for (const auto& e : Eintraege)
        Schreiben_LE(
            Inhalt, (e.Schluessel << 11) | (static_cast<uint64_t>(e.Zug) << 8) | static_cast<uint64_t>(e.Wert + 64), 8);
    std::ofstream Datei(Pfad, std::ios::binary | std::ios::trunc);
    Datei.write(Inhalt.data(), static_cast<std::streamsize>(Inhalt.size()));
    // Flushing brings out a write error before the result is taken; a failed open shows here too.
    return static_cast<bool>(Datei.flush());
}
