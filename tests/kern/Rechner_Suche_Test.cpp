#include "kern/Rechner/Buch.h"
#include "kern/Rechner/Suche.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

TStellung Nach(const char* Zuege)
{
    const auto e = Stellung_Aus_Zuegen(Zuege);
    if (!e.Stellung)
        ADD_FAILURE() << Zuege;
    return *e.Stellung;
}

// Minimax over every move to the end, with no pruning but the bound a win
// at the next own disc sets: slow, but plainly right, for late positions.
int Schlicht(const TStellung& s, int Alpha, int Beta)
{
    if (s.Steine == Alle_Felder)
        return 0;
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
        if (Spalte_Spielbar(s, Spalte) && Zug_Gewinnt(s, Spalte))
            return Sofort_Gewinn_Wert(s.Steine);
    Beta = std::min(Beta, Sofort_Gewinn_Wert(s.Steine + 2));
    int Bester = -100;
    for (int Spalte = 0; Spalte < Spalten_Anzahl && Bester < Beta; ++Spalte)
        if (Spalte_Spielbar(s, Spalte))
            Bester = std::max(Bester, -Schlicht(Stellung_Ziehen(s, Spalte), -Beta, -std::max(Alpha, Bester)));
    return Bester;
}

TEST(Rechner_Suche, Werte_Bekannter_Stellungen)
{
    struct TFall {
        const char* Zuege;
        int Wert;
    };
    const TFall Faelle[] = {
        // Yellow wins at once with its fourth disc in column 4: 22 - 4.
        {"434343", 18},
        // Red to move cannot stop yellow's open three at the bottom.
        {"44556", -18},
        // Yellow makes the open three, and wins with its fourth disc.
        {"4455", 18},
        // The game is won: the side to move has lost to yellow's fourth disc.
        {"1212121", -18},
    };
    TSuche Suche(std::size_t{4} << 20);
    for (const auto& f : Faelle)
        EXPECT_EQ(Suche.Wert(Nach(f.Zuege)), f.Wert) << f.Zuege;
}

// Random late positions, zugzwang endings among them: the search agrees with
// the plain minimax, and the best move and every column's score agree with
// the score.
TEST(Rechner_Suche, Spaete_Stellungen_Wie_Die_Schlichte_Suche)
{
    TSuche Suche(std::size_t{4} << 20);
    uint64_t z = 99;
    int Geprueft = 0, Remis = 0, Gewonnen = 0, Verloren = 0;
    while (Geprueft < 400) {
        TStellung s = Stellung_Leer();
        std::string Zuege;
        const int Ziel = 32 + Geprueft % 7;
        // Random drops that do not win, given up where every drop would.
        for (int Versuch = 0; s.Steine < Ziel && Versuch < 1000; ++Versuch) {
            z = z * 6364136223846793005 + 1442695040888963407;
            const int Spalte = static_cast<int>((z >> 33) % 7);
            if (Spalte_Spielbar(s, Spalte) && !Zug_Gewinnt(s, Spalte)) {
                s = Stellung_Ziehen(s, Spalte);
                Zuege += static_cast<char>('1' + Spalte);
            }
        }
        if (s.Steine < Ziel)
            continue;
        ++Geprueft;
        Suche.Tabelle_Leeren();
        const int w = Schlicht(s, -100, 100);
        ASSERT_EQ(Suche.Wert(s), w) << Zuege;
        (w == 0 ? Remis : w > 0 ? Gewonnen : Verloren)++;
        const auto Werte = Suche.Spalten_Werte(s);
        ASSERT_TRUE(Werte);
        int Bester = -100;
        for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte) {
            EXPECT_EQ((*Werte)[Spalte].has_value(), Spalte_Spielbar(s, Spalte)) << Zuege;
            if ((*Werte)[Spalte]) {
                Bester = std::max(Bester, *(*Werte)[Spalte]);
                EXPECT_EQ(*(*Werte)[Spalte], Zug_Gewinnt(s, Spalte) ? Sofort_Gewinn_Wert(s.Steine)
                                                                    : -Schlicht(Stellung_Ziehen(s, Spalte), -100, 100))
                    << Zuege << " Spalte " << Spalte + 1;
            }
        }
        EXPECT_EQ(Bester, w) << Zuege;
        const auto Zug = Suche.Bester_Zug(s);
        ASSERT_TRUE(Zug);
        EXPECT_EQ((*Werte)[*Zug], w) << Zuege;
    }
    // The sample holds all three outcomes.
    EXPECT_GT(Remis, 10);
    EXPECT_GT(Gewonnen, 10);
    EXPECT_GT(Verloren, 10);
}

TEST(Rechner_Suche, Der_Horizont_Uebersieht_Spaete_Gewinne)
{
    TSuche Suche(std::size_t{4} << 20);
    // The open three is a threat the next position shows: within one ply.
    Suche.Horizont_Setzen(1);
    EXPECT_EQ(Suche.Wert(Nach("4455")), 18);
    // Yellow's win after 44 comes with its last disc, far beyond four plies.
    Suche.Horizont_Setzen(4);
    EXPECT_EQ(Suche.Wert(Nach("44")), 0);
    Suche.Horizont_Setzen(0);
    EXPECT_EQ(Suche.Wert(Nach("4455")), 18);
}

TEST(Rechner_Suche, Beendete_Stellung_Hat_Keinen_Zug)
{
    const TStellung s = Nach("1212121");
    TSuche Suche(std::size_t{4} << 20);
    EXPECT_FALSE(Suche.Bester_Zug(s));
    const auto Werte = Suche.Spalten_Werte(s);
    ASSERT_TRUE(Werte);
    for (const auto& w : *Werte)
        EXPECT_FALSE(w);
}

// The adviser gives up when told, from another thread, within moments.
TEST(Rechner_Suche, Abbruch_Aus_Einem_Anderen_Thread)
{
    std::atomic<bool> Abbruch{false};
    TSuche Suche(std::size_t{4} << 20);
    Suche.Abbruch_Setzen(&Abbruch);
    std::optional<TSpalten_Werte> Ergebnis;
    const auto Anfang = std::chrono::steady_clock::now();
    // Without the book the first moves take minutes.
    std::thread t([&] { Ergebnis = Suche.Spalten_Werte(Stellung_Leer()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Abbruch = true;
    t.join();
    EXPECT_FALSE(Ergebnis);
    EXPECT_LT(std::chrono::steady_clock::now() - Anfang, std::chrono::seconds(2));
    EXPECT_GT(Suche.Positionen(), 0u);
    Abbruch = false;
    EXPECT_EQ(Suche.Wert(Nach("434343")), 18);
}

}
