/*
 * Checks the rules of a 7 by 6 connect-four board: cell numbering, lines of four, full columns and
 * boards, the landing row of a drop, and whether a position or its successor can come from play.
 * The line tests derive their lines from coordinates with helpers of their own, so that an error
 * in the board's index arithmetic can't hide in the expectation as well. Later tests run tables of
 * small boards, drawn as rows of text or played from a string of column digits, and name the
 * failing case. Each test builds its own boards, so no order between tests matters.
 */
#include "kern/Spielregeln.h"
#include "Test_Feld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

// Column first, then row, with row 0 at the top. The brace initialisers below rely on this order
// of the fields.
struct TPosition {
    int Spalte;
    int Zeile;
};

using TLinie = std::array<TPosition, 4>;

// Walks the four directions from every cell of the 7 x 6 grid and keeps the
// walks that stay on the board: the lines of four as a player sees them.
std::vector<TLinie> Alle_Linien()
{
    // Down, right, right and down, right and up. The opposite directions are left out because they
    // would yield the same four cells a second time from the other end.
    const TPosition Richtungen[] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    std::vector<TLinie> Linien;
    for (const auto& Richtung : Richtungen)
        for (int Spalte = 0; Spalte < 7; ++Spalte)
            for (int Zeile = 0; Zeile < 6; ++Zeile) {
                TLinie Linie;
                bool Auf_Dem_Brett = true;
                for (int i = 0; i < 4; ++i) {
                    Linie[i] = {Spalte + i * Richtung.Spalte, Zeile + i * Richtung.Zeile};
                    // The test is on column and row, not on the cell number: a walk down from
                    // column 0, row 3 would reach row 6, whose number 0 * 6 + 6 is also that of
                    // column 1, row 0.
                    Auf_Dem_Brett = Auf_Dem_Brett && Linie[i].Spalte >= 0 && Linie[i].Spalte < 7 && Linie[i].Zeile >= 0
                                 && Linie[i].Zeile < 6;
                }
                if (Auf_Dem_Brett)
                    Linien.push_back(Linie);
            }
    return Linien;
}

// Names a line in failure messages, for example (0,0)(1,1)(2,2)(3,3).
std::string Beschreibung(const TLinie& Linie)
{
    std::string Text;
    for (const auto& p : Linie) {
        Text += '(';
        Text += std::to_string(p.Spalte);
        Text += ',';
        Text += std::to_string(p.Zeile);
        Text += ')';
    }
    return Text;
}

// The cell numbers as a file holds them, so a set of cells compares with the
// lines independently of how the board is indexed.
std::set<int> Feldnummern(const TLinie& Linie)
{
    // The number is computed here and not through Zelle, which keeps the reference lines
    // independent of it. Being a set, it also drops the direction in which the line was walked.
    std::set<int> Nummern;
    for (const auto& p : Linie)
        Nummern.insert(p.Spalte * 6 + p.Zeile);
    return Nummern;
}

}

// Column 0 ends with cell 5 and column 1 starts with 6; the last cell is 6 * 6 + 5 = 41. The wrap
// test further down uses such numbers directly as indices.
TEST(Spielregeln, Zelle_Zaehlt_Spalte_Fuer_Spalte_Von_Oben_Nach_Unten)
{
    EXPECT_EQ(Zelle(0, 0), 0);
    EXPECT_EQ(Zelle(0, 5), 5);
    EXPECT_EQ(Zelle(1, 0), 6);
    EXPECT_EQ(Zelle(6, 5), 41);
}

TEST(Spielregeln, Jede_Der_Neunundsechzig_Linien_Gehoert_Nur_Ihrem_Zeichen)
{
    const auto Linien = Alle_Linien();
    // Comparing the first two cells is enough, since the step between neighbours is constant along
    // a line.
    const auto Senkrecht = std::count_if(Linien.begin(), Linien.end(),
                                         [](const TLinie& l) { return l[0].Spalte == l[1].Spalte; });
    const auto Waagerecht = std::count_if(Linien.begin(), Linien.end(),
                                          [](const TLinie& l) { return l[0].Zeile == l[1].Zeile; });
    const auto Fallend = std::count_if(Linien.begin(), Linien.end(), [](const TLinie& l) {
        return l[1].Spalte == l[0].Spalte + 1 && l[1].Zeile == l[0].Zeile + 1;
    });
    const auto Steigend = std::count_if(Linien.begin(), Linien.end(), [](const TLinie& l) {
        return l[1].Spalte == l[0].Spalte + 1 && l[1].Zeile == l[0].Zeile - 1;
    });
    // Vertical lines have 3 starting rows in 7 columns, 21; horizontal ones 4 starting columns in
    // 6 rows, 24; each diagonal 4 * 3 = 12. These are assertions because a short list would let
    // the loop below pass while leaving lines untested.
    ASSERT_EQ(Linien.size(), 69u);
    ASSERT_EQ(Senkrecht, 21);
    ASSERT_EQ(Waagerecht, 24);
    ASSERT_EQ(Fallend, 12);
    ASSERT_EQ(Steigend, 12);

    for (const auto& Linie : Linien) {
        for (const char Zeichen : {Gelb, Rot}) {
            SCOPED_TRACE(Beschreibung(Linie) + " " + Zeichen);
            TFeld Feld = Leeres_Feld();
            for (const auto& p : Linie)
                Feld[Zelle(p.Spalte, p.Zeile)] = Zeichen;
            EXPECT_TRUE(Reihe_Gefunden(Feld, Zeichen));
            EXPECT_FALSE(Reihe_Gefunden(Feld, Gegenspieler(Zeichen)));

            // Three of the four, the gap empty or taken by the other player, is no line.
            for (const auto& Luecke : Linie)
                for (const char Fueller : {Leer, Gegenspieler(Zeichen)}) {
                    // A fresh copy for each gap and filler, so that one gap does not carry over
                    // into the next check. Each line and colour gives 4 * 2 = 8 interrupted
                    // boards.
                    TFeld Unterbrochen = Feld;
                    Unterbrochen[Zelle(Luecke.Spalte, Luecke.Zeile)] = Fueller;
                    EXPECT_FALSE(Reihe_Gefunden(Unterbrochen, Zeichen))
                        << "Luecke (" << Luecke.Spalte << "," << Luecke.Zeile << ")";
                }
        }
    }
}

// Four cells that follow each other in the board array with the step of a
// direction but wrap from one column into the next are no line.
TEST(Spielregeln, Zellen_Ueber_Den_Spaltenrand_Sind_Keine_Linie)
{
    std::set<std::set<int>> Linien;
    for (const auto& Linie : Alle_Linien())
        Linien.insert(Feldnummern(Linie));

    // Cells 3, 4, 5 and 6: the bottom three of column 0 and the top of column 1, adjacent in the
    // array but not on the board.
    const std::set<int> Ueber_Den_Boden{Zelle(0, 3), Zelle(0, 4), Zelle(0, 5), Zelle(1, 0)};
    bool Bodenfall_Geprueft = false;
    // The index steps of the four directions: 1 down, 6 right, 7 right and down, -5 left and down.
    // The last is the rising diagonal walked from its upper end.
    for (const int Schritt : {1, 6, 7, -5})
        for (int Start = 0; Start < 42; ++Start) {
            std::set<int> Zellen;
            for (int i = 0; i < 4; ++i)
                Zellen.insert(Start + i * Schritt);
            // The set is sorted, so its first and last elements are the extremes for the negative
            // step too: start 10 with step -5 gives 10, 5, 0, -5 and is skipped. Real lines are
            // skipped as well. What remains wraps, such as 3, 10, 17, 24, where the last cell is
            // column 4, row 0.
            if (*Zellen.begin() < 0 || *Zellen.rbegin() > 41 || Linien.count(Zellen))
                continue;
            SCOPED_TRACE("Start " + std::to_string(Start) + ", Schritt " + std::to_string(Schritt));
            TFeld Feld = Leeres_Feld();
            for (const int z : Zellen)
                Feld[z] = Gelb;
            EXPECT_FALSE(Reihe_Gefunden(Feld, Gelb));
            Bodenfall_Geprueft = Bodenfall_Geprueft || Zellen == Ueber_Den_Boden;
        }
    // Proves that the loop really reached the wrap at start 3 with step 1 and did not filter it
    // out.
    EXPECT_TRUE(Bodenfall_Geprueft);
}

TEST(Spielregeln, Volles_Feld_Ohne_Linie_Ist_Unentschieden)
{
    // 21 discs of each colour.
    const TFeld Feld = Feld_Aus({
        "OXOXOOX",
        "XXOOOXO",
        "OOXOOOX",
        "XXXOXXX",
        "OXXXOXO",
        "OXOXOXO",
    });
    // Guards the drawing itself: a mistyped disc would make it a board that alternate moves can't
    // fill.
    ASSERT_EQ(std::count(Feld.begin(), Feld.end(), Gelb), 21);

    EXPECT_TRUE(Feld_Ist_Voll(Feld));
    EXPECT_FALSE(Reihe_Gefunden(Feld, Gelb));
    EXPECT_FALSE(Reihe_Gefunden(Feld, Rot));
}

TEST(Spielregeln, Spalte_Fuellt_Sich_Von_Unten_Und_Ist_Dann_Voll)
{
    for (int Spalte = 0; Spalte < 7; ++Spalte) {
        SCOPED_TRACE("Spalte " + std::to_string(Spalte));
        TFeld Feld = Leeres_Feld();
        for (int Erwartet = 5; Erwartet >= 0; --Erwartet) {
            EXPECT_FALSE(Spalte_Ist_Voll(Feld, Spalte));
            const int Zeile = Zielzeile_Finden(Feld, Spalte);
            // An assertion, because the row is used as an index next: a -1 in column 0 would write
            // before the start of the board.
            ASSERT_EQ(Zeile, Erwartet);
            Feld[Zelle(Spalte, Zeile)] = Erwartet % 2 ? Gelb : Rot;
        }
        EXPECT_TRUE(Spalte_Ist_Voll(Feld, Spalte));
        EXPECT_EQ(Zielzeile_Finden(Feld, Spalte), -1);
        // 42 cells less the 6 of this column.
        EXPECT_EQ(std::count(Feld.begin(), Feld.end(), Leer), 36) << "only this column was filled";
        for (int Andere = 0; Andere < 7; ++Andere) {
            if (Andere != Spalte) {
                EXPECT_EQ(Zielzeile_Finden(Feld, Andere), 5);
            }
        }
    }
}

// The board is only ever built by drops, so fullness looks at the top cell
// alone; any character there other than a space occupies it.
TEST(Spielregeln, Spalte_Ist_Voll_Genau_Wenn_Ihre_Oberste_Zelle_Besetzt_Ist)
{
    struct TFall {
        const char* Spalte; // rows 0 (top) to 5 (bottom)
        bool Voll;
        int Zielzeile;
    };
    // The last case has a floating disc in row 3 and still expects row 5: the lowest empty cell
    // counts, not the one above the topmost disc. With only the top cell taken the answer is -1,
    // although five cells below are free.
    const TFall Faelle[] = {
        {"      ", false, 5}, {"     X", false, 4}, {" OXOXO", false, 0}, {"X     ", true, -1},
        {"?     ", true, -1}, {"OXOXOX", true, -1}, {"   O  ", false, 5},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(std::string("\"") + Fall.Spalte + "\"");
        TFeld Feld = Leeres_Feld();
        for (int Zeile = 0; Zeile < 6; ++Zeile)
            Feld[Zelle(4, Zeile)] = Fall.Spalte[Zeile];
        EXPECT_EQ(Spalte_Ist_Voll(Feld, 4), Fall.Voll);
        EXPECT_EQ(Zielzeile_Finden(Feld, 4), Fall.Zielzeile);
        // The other six columns are empty, so one full column must not make the board full.
        EXPECT_FALSE(Feld_Ist_Voll(Feld));
    }
}

TEST(Spielregeln, Feld_Ist_Voll_Genau_Wenn_Alle_Obersten_Zellen_Besetzt_Sind)
{
    TFeld Feld = Leeres_Feld();
    // Only the top row is filled; the 35 empty cells below it must not matter.
    for (int Spalte = 0; Spalte < 7; ++Spalte)
        Feld[Zelle(Spalte, 0)] = Spalte % 2 ? Gelb : Rot;
    EXPECT_TRUE(Feld_Ist_Voll(Feld));

    for (int Spalte = 0; Spalte < 7; ++Spalte) {
        TFeld Eine_Frei = Feld;
        Eine_Frei[Zelle(Spalte, 0)] = Leer;
        EXPECT_FALSE(Feld_Ist_Voll(Eine_Frei)) << "Spalte " << Spalte;
    }
}

TEST(Spielregeln, Gegenspieler_Tauscht_Die_Farben)
{
    EXPECT_EQ(Gegenspieler(Gelb), Rot);
    EXPECT_EQ(Gegenspieler(Rot), Gelb);
}

// A loaded board is tested for the colour that has a line; red only when
// yellow has none, so that a red line on a full board is not called a draw.
TEST(Spielregeln, Geladenes_Feld_Wird_Auf_Die_Farbe_Mit_Linie_Geprueft)
{
    // The boards without a line expect yellow too, so that answer alone does not say that yellow
    // has won.
    const struct {
        const char* Name;
        const char* Zeilen[6];
        char Zeichen;
    } Faelle[] = {
        {"leer", {".......", ".......", ".......", ".......", ".......", "......."}, Gelb},
        {"keine Linie", {".......", ".......", ".......", ".......", "...O...", "..XXO.."}, Gelb},
        {"nur Gelb", {".......", ".......", ".......", ".......", "OOO....", "XXXX..."}, Gelb},
        {"nur Rot", {".......", ".......", ".......", "X......", "XX.....", "OOOOX.."}, Rot},
        {"beide", {".......", ".......", ".......", ".......", "OOOO...", "XXXX..."}, Gelb},
        {"voll, Rot hat eine Linie", {"OXOXOOX", "XXOOOXO", "OOXOOOX", "XXXOXXX", "OXXXOXO", "OOOOXXO"}, Rot},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        TFeld Feld = Leeres_Feld();
        for (int Zeile = 0; Zeile < 6; ++Zeile)
            for (int Spalte = 0; Spalte < 7; ++Spalte)
                if (Fall.Zeilen[Zeile][Spalte] != '.')
                    Feld[Zelle(Spalte, Zeile)] = Fall.Zeilen[Zeile][Spalte];
        EXPECT_EQ(Pruefzeichen_Bestimmen(Feld), Fall.Zeichen);
    }
}

namespace {

// A board that a game in turn leaves, and one that none leaves, whoever began.
TEST(Spielregeln, Stellung_Moeglich_Nur_Nach_Zuegen_Im_Wechsel)
{
    // Five yellow and four red discs with red to move fit the count, and no disc floats. But each
    // disc of the yellow line lies under a red one, so that line was complete before the last
    // move.
    const TFeld Ueberdeckte_Linie = Feld_Aus({".......", ".......", ".......", ".......", "OOOO...", "XXXX..X"});
    // Who began is not passed in, so equal counts suit either player, and otherwise the player to
    // move must be one disc behind: a single yellow disc passes with red to move and fails with
    // yellow. The floating disc and the gap have fitting counts, so it is the missing support that
    // rules them out.
    struct TFall {
        const char* Name;
        TFeld Feld;
        char AmZug;
        bool Moeglich;
    } const Faelle[] = {
        {"leer, Gelb beginnt", Leeres_Feld(), Gelb, true},
        {"leer, Rot beginnt", Leeres_Feld(), Rot, true},
        {"Gelb hat gezogen", Feld_Nach_Zuegen("4"), Rot, true},
        {"Rot hat begonnen", Feld_Nach_Zuegen("4", Rot), Gelb, true},
        {"Gelb zieht zweimal", Feld_Nach_Zuegen("4"), Gelb, false},
        {"zwei Steine mehr", Feld_Aus({".......", ".......", ".......", ".......", ".......", "XX....."}), Rot, false},
        {"schwebt oben", Feld_Aus({"X......", ".......", ".......", ".......", ".......", "......."}), Rot, false},
        {"Lücke in der Spalte", Feld_Aus({".......", ".......", ".......", "O......", ".......", "X......"}), Gelb,
         false},
        {"Gelb gewinnt mit dem letzten Stein", Feld_Nach_Zuegen("1212121"), Rot, true},
        {"die Linie gehört dem, der am Zug ist", Feld_Nach_Zuegen("1212121"), Gelb, false},
        {"beide Farben mit Linie", Feld_Aus({".......", ".......", "...X..O", "..XO..O", ".XOO..O", "XOOX.XO"}), Gelb,
         false},
        {"nach dem Sieg weitergespielt", Ueberdeckte_Linie, Rot, false},
        {"voll ohne Linie", Feld_Aus({"XXOOXXO", "OOXXOOX", "XXOOXXO", "OOXXOOX", "XXOOXXO", "OOXXOOX"}), Gelb, true},
    };
    for (const TFall& Fall : Faelle)
        EXPECT_EQ(Stellung_Moeglich(Fall.Feld, Fall.AmZug), Fall.Moeglich) << Fall.Name;
}

TEST(Spielregeln, Fortsetzung_Ist_Genau_Ein_Stein_Des_Partners)
{
    // Digits are columns counted from 1 and yellow begins: yellow in column 3, red on top of it,
    // yellow in column 2. The next disc is therefore red's.
    const TFeld Vorher = Feld_Nach_Zuegen("443");
    // Holds one new red disc as a proper continuation would, but an earlier yellow one has turned
    // red. The changed disc must decide the result, not the count of new ones.
    TFeld Umgefaerbt = Feld_Nach_Zuegen("4432");
    Umgefaerbt[Zelle(3, 5)] = Rot;
    TFeld Eigene_Farbe = Vorher;
    Eigene_Farbe[Zelle(6, 5)] = Gelb;
    struct TFall {
        const char* Name;
        TFeld Nachher;
        TFortsetzung Art;
    } const Faelle[] = {
        {"ein Stein", Feld_Nach_Zuegen("4432"), TFortsetzung::Ein_Stein},
        {"auf einem eigenen Stein", Feld_Nach_Zuegen("4434"), TFortsetzung::Ein_Stein},
        {"nichts dazu", Vorher, TFortsetzung::Kein_Stein},
        {"zwei Steine", Feld_Nach_Zuegen("443272"), TFortsetzung::Mehrere_Steine},
        {"eigene Farbe", Eigene_Farbe, TFortsetzung::Falsche_Farbe},
        {"eigener Stein umgefärbt", Umgefaerbt, TFortsetzung::Veraendert},
        {"eigener Stein fehlt", Feld_Nach_Zuegen("44"), TFortsetzung::Veraendert},
        {"zurückgesetzt", Leeres_Feld(), TFortsetzung::Veraendert},
        {"neues Spiel", Feld_Nach_Zuegen("1", Rot), TFortsetzung::Veraendert},
    };
    for (const TFall& Fall : Faelle)
        EXPECT_EQ(Fortsetzung_Pruefen(Vorher, Fall.Nachher, Rot), Fall.Art) << Fall.Name;
}

}
