#pragma once

#include "Stellung.h"
#include "Tabelle.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

class TBuch;

// Scores are for the side to move: 22 - k when it wins with its own k-th
// disc, 0 for a draw, k - 22 when the other side wins with its k-th disc.
constexpr int Sofort_Gewinn_Wert(int Steine)
{
    return (Alle_Felder + 1 - Steine) / 2;
}
// The disc (counted by the winner's own discs) a score wins with, 0 for a draw.
constexpr int Gewinnstein(int Wert)
{
    return Wert == 0 ? 0 : Wert > 0 ? 22 - Wert : 22 + Wert;
}

// Each column's score for the side to move, nullopt for a full column (all
// nullopt in a finished position).
using TSpalten_Werte = std::array<std::optional<int>, Spalten_Anzahl>;

// The exact solver: negamax with alpha-beta in null windows, the
// transposition table (Tabelle.h), moves ordered by the threats they make and
// the losing ones left out, and the book for the positions it holds. One
// object serves one thread; it keeps its table between calls until
// Tabelle_Leeren.
class TSuche {
public:
    explicit TSuche(std::size_t Tabelle_Bytes = TTabelle::Standard_Bytes);

    // The book consulted for positions with at most Buch->Tiefe() discs, or
    // none; the book must outlive the search.
    void Buch_Setzen(const TBuch* Buch) { Buch_ = Buch; }
    const TBuch* Buch() const { return Buch_; }
    // A flag another thread sets to stop: every call running then or later
    // returns nullopt until the flag is cleared.
    void Abbruch_Setzen(const std::atomic<bool>* Abbruch) { Abbruch_ = Abbruch; }
    // Looks only Horizont plies ahead: a win or loss further off scores 0, as
    // a draw does. 0 (the default) looks to the end. The table is emptied.
    void Horizont_Setzen(int Horizont);
    void Tabelle_Leeren() { Tabelle.Leeren(); }

    // The exact score; a finished position scores its end (0 or the loss).
    std::optional<int> Wert(const TStellung& s);
    // Each column's score.
    std::optional<TSpalten_Werte> Spalten_Werte(const TStellung& s);
    // A column (0 to 6) with the position's best score: the fastest win, the
    // slowest loss; of equal ones the one nearest the centre. nullopt when
    // stopped or finished.
    std::optional<int> Bester_Zug(const TStellung& s);
    struct TZug_Wert {
        int Spalte;
        int Wert;
    };
    // The same move with the position's score.
    std::optional<TZug_Wert> Bester_Zug_Wert(const TStellung& s);

    // Positions searched (calls of the inner search) since the last Zaehler_Leeren.
    uint64_t Positionen() const { return Positionen_; }
    void Zaehler_Leeren() { Positionen_ = 0; }

private:
    void Grenze_Setzen(int Steine);
    int Loesen(uint64_t Eigene, uint64_t Belegt, int Steine);
    int Fenster(uint64_t Eigene, uint64_t Belegt, int Steine, int Alpha, int Beta);
    int Negamax(uint64_t Eigene, uint64_t Belegt, int Steine, int Alpha, int Beta);
    template <class F>
    auto Abbrechbar(F&& f) -> std::optional<decltype(f())>;

    TTabelle Tabelle;
    const TBuch* Buch_ = nullptr;
    const std::atomic<bool>* Abbruch_ = nullptr;
    int Grenze = Alle_Felder + 1; // discs at which the search stops looking
    int Horizont_ = 0;
    uint64_t Positionen_ = 0;
};
