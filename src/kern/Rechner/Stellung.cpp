#include "Stellung.h"

#include <array>
#include <bit>
#include <vector>

TStellung Stellung_Leer(char Erster)
{
    TStellung s;
    s.Am_Zug = Erster;
    return s;
}

TZugfolge_Ergebnis Stellung_Aus_Zuegen(std::string_view Zuege, char Erster)
{
    TZugfolge_Ergebnis Ergebnis;
    if (Zuege.empty()) {
        Ergebnis.Fehler = TZugfolge_Fehler::Leer;
        return Ergebnis;
    }
    TStellung s = Stellung_Leer(Erster);
    for (std::size_t i = 0; i < Zuege.size(); ++i) {
        Ergebnis.Zug = static_cast<int>(i) + 1;
        const char z = Zuege[i];
        if (z < '1' || z > '7') {
            Ergebnis.Fehler = TZugfolge_Fehler::Zeichen;
            return Ergebnis;
        }
        if (Stellung_Beendet(s)) {
            Ergebnis.Fehler = TZugfolge_Fehler::Nach_Ende;
            return Ergebnis;
        }
        const int Spalte = z - '1';
        if (!Spalte_Spielbar(s, Spalte)) {
            Ergebnis.Fehler = TZugfolge_Fehler::Spalte_Voll;
            return Ergebnis;
        }
        s = Stellung_Ziehen(s, Spalte);
    }
    Ergebnis.Zug = 0;
    Ergebnis.Stellung = s;
    return Ergebnis;
}

namespace {

struct TFeld_Bits {
    uint64_t Gelbe = 0;
    uint64_t Rote = 0;
    std::array<int, Spalten_Anzahl> Hoehen{};
};

// The discs of the board, or nullopt for a character that is no disc and no
// empty cell. The board lies on the columns' bottoms (Stellung_Moeglich).
std::optional<TFeld_Bits> Feld_Lesen(const TFeld& Feld)
{
    TFeld_Bits b;
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
        for (int Hoehe = 0; Hoehe < Zeilen_Anzahl; ++Hoehe) {
            const char z = Feld[Zelle(Spalte, Zeilen_Anzahl - 1 - Hoehe)];
            if (z == Leer)
                continue;
            if (z != Gelb && z != Rot)
                return std::nullopt;
            (z == Gelb ? b.Gelbe : b.Rote) |= uint64_t{1} << (Spalte * Spalten_Hoehe + Hoehe);
            ++b.Hoehen[Spalte];
        }
    return b;
}

// Takes the discs off again, last first, the colours in turn: true when all
// come off. Every state that failed is marked, so each is tried once.
class TRueckwaerts {
public:
    TRueckwaerts(const TFeld_Bits& b, uint64_t Erster_Steine) : Hoehen(b.Hoehen), Erster(Erster_Steine) {}

    bool Abbauen(int Steine, bool Erster_Am_Zug_Des_Letzten)
    {
        if (Steine == 0)
            return true;
        const int Code = Zustand();
        if (Gescheitert[Code])
            return false;
        for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte) {
            if (Hoehen[Spalte] == 0)
                continue;
            const uint64_t Bit = uint64_t{1} << (Spalte * Spalten_Hoehe + Hoehen[Spalte] - 1);
            if (((Erster & Bit) != 0) != Erster_Am_Zug_Des_Letzten)
                continue;
            --Hoehen[Spalte];
            const bool Gut = Abbauen(Steine - 1, !Erster_Am_Zug_Des_Letzten);
            ++Hoehen[Spalte];
            if (Gut)
                return true;
        }
        Gescheitert[Code] = true;
        return false;
    }

    std::array<int, Spalten_Anzahl> Hoehen{};

private:
    int Zustand() const
    {
        int Code = 0;
        for (int h : Hoehen)
            Code = Code * Spalten_Hoehe + h;
        return Code;
    }

    uint64_t Erster;
    std::vector<bool> Gescheitert = std::vector<bool>(823543); // 7^7 column heights
};

}

bool Stellung_Erreichbar(const TFeld& Feld, char Am_Zug)
{
    // The core's checks first: gravity, counts, lines; the order of the
    // drops is what this adds.
    if ((Am_Zug != Gelb && Am_Zug != Rot) || !Stellung_Moeglich(Feld, Am_Zug))
        return false;
    const auto b = Feld_Lesen(Feld);
    if (!b)
        return false;
    const uint64_t Eigene = Am_Zug == Gelb ? b->Gelbe : b->Rote;
    const uint64_t Andere = Am_Zug == Gelb ? b->Rote : b->Gelbe;
    const int Gelbe = std::popcount(b->Gelbe);
    const int Rote = std::popcount(b->Rote);
    const int Steine = Gelbe + Rote;
    if (Steine == 0)
        return true;
    // The last drop was the other side's; the first was the side to move's
    // when the counts are equal.
    const uint64_t Erster_Steine = Gelbe == Rote ? Eigene : Andere;
    const bool Erster_Zog_Zuletzt = Steine % 2 == 1;
    TRueckwaerts r(*b, Erster_Steine);
    const bool Reihe_Steht = Bitbrett::Reihe(Andere);
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte) {
        if (r.Hoehen[Spalte] == 0)
            continue;
        const uint64_t Bit = uint64_t{1} << (Spalte * Spalten_Hoehe + r.Hoehen[Spalte] - 1);
        if ((Andere & Bit) == 0)
            continue;
        // No line may stand before the last drop: every earlier board is a
        // part of this one.
        if (Reihe_Steht && Bitbrett::Reihe(Andere & ~Bit))
            continue;
        --r.Hoehen[Spalte];
        const bool Gut = r.Abbauen(Steine - 1, !Erster_Zog_Zuletzt);
        ++r.Hoehen[Spalte];
        if (Gut)
            return true;
    }
    return false;
}

std::optional<TStellung> Stellung_Aus_Feld(const TFeld& Feld, char Am_Zug)
{
    if (!Stellung_Erreichbar(Feld, Am_Zug))
        return std::nullopt;
    const auto b = Feld_Lesen(Feld);
    TStellung s;
    s.Belegt = b->Gelbe | b->Rote;
    s.Eigene = Am_Zug == Gelb ? b->Gelbe : b->Rote;
    s.Steine = std::popcount(s.Belegt);
    s.Am_Zug = Am_Zug;
    return s;
}

TFeld Stellung_Feld(const TStellung& s)
{
    TFeld Feld;
    Feld.fill(Leer);
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
        for (int Hoehe = 0; Hoehe < Zeilen_Anzahl; ++Hoehe) {
            const uint64_t Bit = uint64_t{1} << (Spalte * Spalten_Hoehe + Hoehe);
            if (s.Belegt & Bit)
                Feld[Zelle(Spalte, Zeilen_Anzahl - 1 - Hoehe)] = (s.Eigene & Bit) ? s.Am_Zug : Gegenspieler(s.Am_Zug);
        }
    return Feld;
}
