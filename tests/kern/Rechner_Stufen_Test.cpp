#include "kern/Rechner/Buch.h"
#include "kern/Rechner/Stufen.h"
#include "kern/Rechner/Suche.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

TStellung Nach(const char* Zuege)
{
    return *Stellung_Aus_Zuegen(Zuege).Stellung;
}

class Rechner_Stufen : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Buch = std::make_unique<TBuch>();
        ASSERT_TRUE(Buch->Laden(RECHNER_BUCH));
    }
    static void TearDownTestSuite() { Buch.reset(); }

    // The result for the upper level of games from the empty board, the upper
    // level beginning every other one: wins minus losses.
    int Bilanz(int Obere, int Untere, int Spiele)
    {
        TSuche Oben(Spiel_Tabelle_Bytes), Unten(Spiel_Tabelle_Bytes);
        Oben.Buch_Setzen(Buch.get());
        Unten.Buch_Setzen(Buch.get());
        int Bilanz = 0;
        for (int Spiel = 0; Spiel < Spiele; ++Spiel) {
            const bool Obere_Beginnt = Spiel % 2 == 0;
            TStellung s = Stellung_Leer();
            uint64_t Saat = 1000 * static_cast<uint64_t>(Spiel);
            while (!Stellung_Beendet(s)) {
                const bool Obere_Am_Zug = (s.Steine % 2 == 0) == Obere_Beginnt;
                const auto Zug = Zug_Waehlen(s, Obere_Am_Zug ? Obere : Untere, ++Saat, Obere_Am_Zug ? Oben : Unten);
                if (!Zug) {
                    ADD_FAILURE();
                    return 0;
                }
                s = Stellung_Ziehen(s, *Zug);
            }
            if (Stellung_Gewonnen(s))
                Bilanz += ((s.Steine % 2 == 1) == Obere_Beginnt) ? 1 : -1;
        }
        return Bilanz;
    }

    static std::unique_ptr<TBuch> Buch;
};

std::unique_ptr<TBuch> Rechner_Stufen::Buch;

TEST_F(Rechner_Stufen, Jede_Stufe_Gewinnt_Sofort_Und_Blockt_Sofort)
{
    struct TFall {
        const char* Zuege;
        int Spalte;
    };
    const TFall Faelle[] = {
        {"434343", 3}, // yellow wins in column 4
        {"15253", 3}, // red blocks yellow's bottom row in column 4
        {"152535", 3}, // yellow wins rather than block red's column 5
    };
    TSuche Suche(Spiel_Tabelle_Bytes);
    Suche.Buch_Setzen(Buch.get());
    for (int Stufe = 1; Stufe <= Stufen_Anzahl; ++Stufe)
        for (const auto& f : Faelle)
            for (uint64_t Saat = 0; Saat < 5; ++Saat)
                EXPECT_EQ(Zug_Waehlen(Nach(f.Zuege), Stufe, Saat, Suche), f.Spalte)
                    << f.Zuege << ", Stufe " << Stufe << ", Saat " << Saat;
}

TEST_F(Rechner_Stufen, Die_Saat_Bestimmt_Den_Zug)
{
    TSuche Suche(Spiel_Tabelle_Bytes);
    Suche.Buch_Setzen(Buch.get());
    std::set<int> Zuege;
    for (uint64_t Saat = 0; Saat < 20; ++Saat) {
        const auto Zug = Zug_Waehlen(Stellung_Leer(), 1, Saat, Suche);
        ASSERT_TRUE(Zug);
        EXPECT_EQ(Zug_Waehlen(Stellung_Leer(), 1, Saat, Suche), Zug);
        Zuege.insert(*Zug);
    }
    EXPECT_GT(Zuege.size(), 2u);
    // The perfect level opens in the centre, whatever the seed.
    for (uint64_t Saat = 0; Saat < 3; ++Saat)
        EXPECT_EQ(Zug_Waehlen(Stellung_Leer(), Stufen_Anzahl, Saat, Suche), 3);
    EXPECT_FALSE(Zug_Waehlen(Nach("1212121"), 1, 0, Suche));
}

// A few seeded games of each level against the one below: the upper one
// wins more than it loses.
TEST_F(Rechner_Stufen, Jede_Stufe_Schlaegt_Die_Darunter)
{
    for (int Untere = 1; Untere < Stufen_Anzahl; ++Untere)
        EXPECT_GT(Bilanz(Untere + 1, Untere, 6), 0) << Untere + 1 << " gegen " << Untere;
}

}
