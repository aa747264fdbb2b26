#include "kern/Rechner/Stellung.h"
#include "Test_Feld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Rechner_Stellung, Zugfolgen_Mit_Ihrem_Fehler)
{
    struct TFall {
        const char* Zuege;
        TZugfolge_Fehler Fehler;
        int Zug;
    };
    const TFall Faelle[] = {
        {"", TZugfolge_Fehler::Leer, 0},
        {"4", TZugfolge_Fehler::Keiner, 0},
        {"48", TZugfolge_Fehler::Zeichen, 2},
        {"40", TZugfolge_Fehler::Zeichen, 2},
        {"4a", TZugfolge_Fehler::Zeichen, 2},
        {"444444", TZugfolge_Fehler::Keiner, 0},
        {"4444444", TZugfolge_Fehler::Spalte_Voll, 7},
        // Yellow's fourth disc in column 1 ends the game; a move after it is refused.
        {"1212121", TZugfolge_Fehler::Keiner, 0},
        {"12121212", TZugfolge_Fehler::Nach_Ende, 8},
    };
    for (const auto& f : Faelle) {
        const auto e = Stellung_Aus_Zuegen(f.Zuege);
        EXPECT_EQ(e.Fehler, f.Fehler) << f.Zuege;
        EXPECT_EQ(e.Zug, f.Zug) << f.Zuege;
        EXPECT_EQ(e.Stellung.has_value(), f.Fehler == TZugfolge_Fehler::Keiner) << f.Zuege;
    }
    EXPECT_TRUE(Stellung_Beendet(*Stellung_Aus_Zuegen("1212121").Stellung));
    EXPECT_FALSE(Stellung_Beendet(*Stellung_Aus_Zuegen("121212").Stellung));
}

// Every board of a played game is reachable with the right side to move, and
// the board gives back the moves' position.
TEST(Rechner_Stellung, Gespielte_Bretter_Sind_Erreichbar)
{
    uint64_t z = 12345;
    for (int Spiel = 0; Spiel < 200; ++Spiel) {
        const char Erster = Spiel % 2 ? Rot : Gelb;
        TStellung s = Stellung_Leer(Erster);
        std::string Zuege;
        while (!Stellung_Beendet(s)) {
            z = z * 6364136223846793005 + 1442695040888963407;
            const int Spalte = static_cast<int>((z >> 33) % 7);
            if (!Spalte_Spielbar(s, Spalte))
                continue;
            s = Stellung_Ziehen(s, Spalte);
            Zuege += static_cast<char>('1' + Spalte);
            const TFeld Feld = Feld_Nach_Zuegen(Zuege, Erster);
            ASSERT_EQ(Stellung_Feld(s), Feld) << Zuege;
            const auto b = Stellung_Aus_Feld(Feld, s.Am_Zug);
            ASSERT_TRUE(b) << Zuege;
            EXPECT_EQ(b->Eigene, s.Eigene) << Zuege;
            EXPECT_EQ(b->Belegt, s.Belegt) << Zuege;
            EXPECT_EQ(b->Steine, s.Steine) << Zuege;
            // The other side cannot be to move, except where the counts are equal
            // and the game is not over.
            if (s.Steine % 2 == 1 || Stellung_Gewonnen(s)) {
                EXPECT_FALSE(Stellung_Erreichbar(Feld, Gegenspieler(s.Am_Zug))) << Zuege;
            }
        }
    }
}

// Each case says whether the core's cheap check (Stellung_Moeglich) passes it
// and whether the search of a drop order does: the order is the only thing
// Stellung_Erreichbar adds.
TEST(Rechner_Stellung, Unerreichbare_Bretter_Werden_Abgelehnt)
{
    struct TFall {
        const char* Was;
        std::array<std::string_view, Zeilen_Anzahl> Zeilen;
        char Am_Zug;
        bool Moeglich;
        bool Erreichbar;
    };
    const TFall Faelle[] = {
        {"leer, Gelb", {".......", ".......", ".......", ".......", ".......", "......."}, Gelb, true, true},
        {"leer, Rot", {".......", ".......", ".......", ".......", ".......", "......."}, Rot, true, true},
        {"ein Stein schwebt", {".......", ".......", ".......", "...X...", ".......", "...O..."}, Gelb, false, false},
        // The core counts discs and blanks; a character that is neither passes it.
        {"fremdes Zeichen", {".......", ".......", ".......", ".......", ".......", "...Z..."}, Rot, true, false},
        {"Rot beginnt", {".......", ".......", ".......", ".......", ".......", "...O..."}, Gelb, true, true},
        {"Gelb zieht zweimal", {".......", ".......", ".......", ".......", ".......", "..XX..."}, Rot, false, false},
        {"Gelb am Zug mit mehr Steinen",
         {".......", ".......", ".......", ".......", ".......", "...X..."},
         Gelb,
         false,
         false},
        {"die Reihe des Ziehenden",
         {".......", ".......", ".......", ".......", "OOO...O", "XXXX..."},
         Gelb,
         false,
         false},
        {"Gelb hat eben gewonnen", {".......", ".......", ".......", ".......", "OOO....", "XXXX..."}, Rot, true, true},
        {"beide haben eine Reihe",
         {".......", ".......", ".......", ".......", "OOOO...", "XXXX..."},
         Rot,
         false,
         false},
        // Yellow's line is under red discs and its only top disc: no last drop made it.
        {"eine Reihe ohne letzten Stein",
         {".......", ".......", ".......", "...X...", "OOOX...", "XXXXOO."},
         Rot,
         false,
         false},
        // Yellow to move with equal counts began, but the bottom disc is red.
        {"keine Reihenfolge", {".......", ".......", ".......", ".......", "...X...", "...O..."}, Gelb, true, false},
        {"dasselbe, Rot begann", {".......", ".......", ".......", ".......", "...X...", "...O..."}, Rot, true, true},
        // Two yellow discs under two red ones: yellow dropped twice in a row.
        {"Gelb, Gelb, Rot, Rot", {".......", ".......", "...O...", "...O...", "...X...", "...X..."}, Gelb, true, false},
    };
    for (const auto& f : Faelle) {
        const TFeld Feld = Feld_Aus(f.Zeilen);
        EXPECT_EQ(Stellung_Moeglich(Feld, f.Am_Zug), f.Moeglich) << f.Was;
        EXPECT_EQ(Stellung_Erreichbar(Feld, f.Am_Zug), f.Erreichbar) << f.Was;
        EXPECT_EQ(Stellung_Aus_Feld(Feld, f.Am_Zug).has_value(), f.Erreichbar) << f.Was;
    }
    EXPECT_FALSE(
        Stellung_Erreichbar(Feld_Aus({".......", ".......", ".......", ".......", ".......", "......."}), 'Z'));
}

}
