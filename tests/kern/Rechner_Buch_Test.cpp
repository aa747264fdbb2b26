#include "kern/Rechner/Buch.h"
#include "kern/Rechner/Stufen.h"
#include "kern/Rechner/Suche.h"
#include "Test_Dateien.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

namespace {

TBuch Geladen()
{
    TBuch Buch;
    EXPECT_TRUE(Buch.Laden(RECHNER_BUCH)) << RECHNER_BUCH;
    return Buch;
}

TEST(Rechner_Buch, Laedt_Schnell_Und_Kennt_Das_Leere_Brett)
{
    const auto Anfang = std::chrono::steady_clock::now();
    TBuch Buch;
    ASSERT_TRUE(Buch.Laden(RECHNER_BUCH));
    EXPECT_LT(std::chrono::steady_clock::now() - Anfang, std::chrono::milliseconds(50));
    // The first player wins with its last disc, from the centre only.
    EXPECT_EQ(Buch.Wert(Stellung_Leer()), 1);
    EXPECT_EQ(Buch.Zug(Stellung_Leer()), 3);
    TSuche Suche(std::size_t{4} << 20);
    Suche.Buch_Setzen(&Buch);
    const auto Werte = Suche.Spalten_Werte(Stellung_Leer());
    ASSERT_TRUE(Werte);
    EXPECT_EQ((*Werte)[3], 1);
    for (int Spalte : {0, 1, 2, 4, 5, 6})
        EXPECT_LE(*(*Werte)[Spalte], 0) << Spalte;
    EXPECT_EQ((*Werte)[2], (*Werte)[4]);
}

// Along the perfect level's own games the book's scores and moves are the
// search's, for the computer beginning and answering, in mirrored positions
// too. Compared are the last entries of a line, whose search is quick (the
// generator ended the line there because it is).
TEST(Rechner_Buch, Stimmt_Mit_Der_Suche_Ueberein)
{
    const TBuch Buch = Geladen();
    TSuche Suche(Spiel_Tabelle_Bytes);
    int Verglichen = 0;
    for (uint64_t Saat = 1; Saat <= 8; ++Saat) {
        TStellung s = Stellung_Leer();
        uint64_t z = Saat;
        if (Saat % 2 == 0)
            s = Stellung_Ziehen(s, static_cast<int>(Saat % 7));
        while (!Stellung_Beendet(s) && Buch.Wert(s)) {
            const auto Zug = Buch.Zug(s);
            int Spalte;
            if (Zug) {
                Spalte = *Zug;
                if (!Buch.Wert(Stellung_Ziehen(s, Spalte))) {
                    Suche.Tabelle_Leeren();
                    const auto z = Suche.Bester_Zug_Wert(s);
                    ASSERT_TRUE(z);
                    EXPECT_EQ(z->Wert, Buch.Wert(s)) << "Saat " << Saat << ", " << s.Steine << " Steine";
                    EXPECT_EQ(z->Spalte, Spalte) << "Saat " << Saat << ", " << s.Steine << " Steine";
                    ++Verglichen;
                }
            } else {
                z = z * 6364136223846793005 + 1442695040888963407;
                Spalte = static_cast<int>((z >> 33) % 7);
                if (!Spalte_Spielbar(s, Spalte))
                    continue;
            }
            s = Stellung_Ziehen(s, Spalte);
        }
    }
    EXPECT_GT(Verglichen, 4);
}

// Every position of up to 8 discs that is not decided at once is in the
// book, and the score of each one below 8 discs is the best of its
// children's: the levels of the book fit each other. Random games, so
// positions far from the perfect level's own lines are among them.
TEST(Rechner_Buch, Jede_Fruehe_Stellung_Stimmt_Mit_Ihren_Kindern)
{
    const TBuch Buch = Geladen();
    TSuche Suche(std::size_t{4} << 20);
    Suche.Buch_Setzen(&Buch);
    uint64_t z = 4711;
    int Geprueft = 0;
    for (int Spiel = 0; Spiel < 300; ++Spiel) {
        TStellung s = Stellung_Leer();
        while (s.Steine <= 8 && !Stellung_Beendet(s)) {
            bool Sofort = false;
            for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
                Sofort = Sofort || (Spalte_Spielbar(s, Spalte) && Zug_Gewinnt(s, Spalte));
            const auto w = Buch.Wert(s);
            if (!Sofort && w && s.Steine < 8) {
                int Bester = -100;
                for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte) {
                    if (!Spalte_Spielbar(s, Spalte))
                        continue;
                    const TStellung k = Stellung_Ziehen(s, Spalte);
                    const auto v = Buch.Wert(k);
                    Bester = std::max(Bester, v ? -*v : -*Suche.Wert(k));
                }
                EXPECT_EQ(*w, Bester) << s.Steine << " Steine, Spiel " << Spiel;
                ++Geprueft;
            }
            // Only a position the other side's threats decide at once may be missing.
            if (!Sofort && !w) {
                const uint64_t Drohungen = Bitbrett::Gewinnfelder(s.Eigene ^ s.Belegt, s.Belegt);
                const uint64_t Erzwungen = Bitbrett::Moeglich(s.Belegt) & Drohungen;
                const uint64_t Zuege = Erzwungen ? Erzwungen : Bitbrett::Moeglich(s.Belegt);
                EXPECT_TRUE(Bitbrett::Anzahl(Erzwungen) > 1 || (Zuege & ~(Drohungen >> 1)) == 0)
                    << s.Steine << " Steine, Spiel " << Spiel;
            }
            z = z * 6364136223846793005 + 1442695040888963407;
            const int Spalte = static_cast<int>((z >> 33) % 7);
            if (Spalte_Spielbar(s, Spalte))
                s = Stellung_Ziehen(s, Spalte);
        }
    }
    EXPECT_GT(Geprueft, 1000);
}

TEST(Rechner_Buch, Schreiben_Und_Laden_Mit_Spiegelbild)
{
    TTemp_Ordner Ordner;
    const std::string Pfad = Ordner.Pfad() + "/buch";
    const TStellung a = *Stellung_Aus_Zuegen("12").Stellung;
    const TStellung a_Spiegel = *Stellung_Aus_Zuegen("76").Stellung;
    const TStellung b = *Stellung_Aus_Zuegen("4").Stellung;
    ASSERT_TRUE(Buch_Schreiben(Pfad, {Buch_Eintrag(a, -3, 2), Buch_Eintrag(b, -1)}, 2));
    TBuch Buch;
    ASSERT_TRUE(Buch.Laden(Pfad));
    EXPECT_EQ(Buch.Groesse(), 2u);
    EXPECT_EQ(Buch.Wert(a), -3);
    EXPECT_EQ(Buch.Zug(a), 2);
    EXPECT_EQ(Buch.Wert(a_Spiegel), -3);
    EXPECT_EQ(Buch.Zug(a_Spiegel), 4);
    EXPECT_EQ(Buch.Wert(b), -1);
    EXPECT_FALSE(Buch.Zug(b));
    EXPECT_FALSE(Buch.Wert(*Stellung_Aus_Zuegen("13").Stellung));
}

TEST(Rechner_Buch, Kaputte_Dateien_Werden_Abgelehnt)
{
    TTemp_Ordner Ordner;
    const std::string Pfad = Ordner.Pfad() + "/buch";
    ASSERT_TRUE(Buch_Schreiben(Pfad, {Buch_Eintrag(Stellung_Leer(), 1, 3)}, 0));
    std::string Inhalt;
    {
        std::ifstream Datei(Pfad, std::ios::binary);
        Inhalt.assign(std::istreambuf_iterator<char>(Datei), {});
    }
    const auto Mit = [&](const std::string& Neu) {
        std::ofstream(Pfad, std::ios::binary | std::ios::trunc) << Neu;
        TBuch Buch;
        const bool Gut = Buch.Laden(Pfad);
        EXPECT_EQ(Buch.Groesse(), Gut ? 1u : 0u);
        EXPECT_EQ(Buch.Wert(Stellung_Leer()).has_value(), Gut);
        return Gut;
    };
    EXPECT_TRUE(Mit(Inhalt));
    EXPECT_FALSE(Mit(Inhalt.substr(0, Inhalt.size() - 1))) << "abgeschnitten";
    EXPECT_FALSE(Mit("KRBUCH2\n" + Inhalt.substr(8))) << "fremde Kennung";
    EXPECT_FALSE(Mit(""));
    TBuch Buch;
    EXPECT_FALSE(Buch.Laden(Ordner.Pfad() + "/fehlt"));
    // An entry deeper than the book's depth would never be looked up.
    ASSERT_TRUE(Buch_Schreiben(Pfad, {Buch_Eintrag(*Stellung_Aus_Zuegen("4").Stellung, -1)}, 0));
    EXPECT_FALSE(Buch.Laden(Pfad)) << "zu tief";
    EXPECT_EQ(Buch.Groesse(), 0u);
}

}
