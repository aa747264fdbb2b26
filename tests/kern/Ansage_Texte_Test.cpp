/*
 * Checks the German sentences that report a game of four in a row: a move just made, the start, a
 * loaded board, the partner's move and a key press without effect. Boards are written as text,
 * turned into a field by Feld_Aus, and the resulting sentence is compared with the expected one.
 * Columns and rows go in counted from 0, rows from the top, while the sentences count both from 1
 * and rows from the bottom.
 */
#include "kern/Ansage_Texte.h"

#include "Test_Feld.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace {

// The disc last dropped stands in the cell (Spalte, Zeile) of the board.
struct TZug_Fall {
    // Becomes the suffix of the test's name, where GoogleTest takes just letters, digits and
    // underscores and wants each name once.
    const char* Name;
    // The top row comes first; X is a yellow disc, O a red one and a dot an empty cell.
    std::array<std::string_view, 6> Zeilen;
    // Both count from 0, Zeile from the top, so the spoken row is 6 - Zeile: Zeile 5 is "Reihe 1"
    // and Zeile 0 is "Reihe 6".
    int Spalte, Zeile;
    // The colour of the last disc; it must match the cell at (Spalte, Zeile), since the sentence
    // names this colour as the one that moved.
    char Zeichen;
    const char* Text;
};

class Zug_Ansage : public testing::TestWithParam<TZug_Fall> {};

TEST_P(Zug_Ansage, Stein_Reihe_Von_Unten_Und_Was_Folgt)
{
    const TZug_Fall& Fall = GetParam();
    // The last argument is the player who would move next. He is named just while the game goes
    // on; a win or a draw takes the place of that sentence.
    EXPECT_EQ(Zug_Ansagen(Feld_Aus(Fall.Zeilen), Fall.Spalte, Fall.Zeile, Fall.Zeichen, Gegenspieler(Fall.Zeichen)),
              Fall.Text);
}

// Where several facts hold, the order is fixed: the disc, then the full column, then the win, draw
// or turn. The column is reported as full when the disc lands in Zeile 0, as no cell is left above
// it.
INSTANTIATE_TEST_SUITE_P(Faelle, Zug_Ansage,
                         testing::Values(TZug_Fall{"Erster_Stein",
                                                   {".......", ".......", ".......", ".......", ".......", "...X..."},
                                                   3,
                                                   5,
                                                   Gelb,
                                                   "Gelb in Spalte 4, Reihe 1. Rot ist am Zug."},
                                         TZug_Fall{"Auf_Einem_Stein",
                                                   {".......", ".......", ".......", ".......", "...O...", "...X..."},
                                                   3,
                                                   4,
                                                   Rot,
                                                   "Rot in Spalte 4, Reihe 2. Gelb ist am Zug."},
                                         TZug_Fall{"Spalte_Voll",
                                                   {"O......", "X......", "O......", "X......", "O......", "X......"},
                                                   0,
                                                   0,
                                                   Rot,
                                                   "Rot in Spalte 1, Reihe 6. Spalte 1 ist voll. Gelb ist am Zug."},
                                         TZug_Fall{"Gewinn_Statt_Zug",
                                                   {".......", ".......", "..X....", "..X....", "..XO...", "..XOO.."},
                                                   2,
                                                   2,
                                                   Gelb,
                                                   "Gelb in Spalte 3, Reihe 4. Gelb hat gewonnen."},
                                         // The winning disc fills its column: both are said.
                                         TZug_Fall{"Gewinn_Und_Voll",
                                                   {"......O", "......O", "......O", "......O", "......X", "......X"},
                                                   6,
                                                   0,
                                                   Rot,
                                                   "Rot in Spalte 7, Reihe 6. Spalte 7 ist voll. Rot hat gewonnen."},
                                         // The 42nd disc makes the line: a full board with a
                                         // line is a win, not a draw.
                                         TZug_Fall{"Gewinn_Mit_Dem_42_Stein",
                                                   {"XXXXOOO", "OOOXXXO", "XXOOXXO", "OOXXOOX", "XXOOXXO", "OOXXOOX"},
                                                   3,
                                                   0,
                                                   Gelb,
                                                   "Gelb in Spalte 4, Reihe 6. Spalte 4 ist voll. Gelb hat gewonnen."},
                                         TZug_Fall{"Unentschieden",
                                                   {"OXXOOOX", "XOOXXXO", "OOOXOXO", "XXOXOOO", "XOXOXXX", "XXOOXOX"},
                                                   6,
                                                   0,
                                                   Gelb,
                                                   "Gelb in Spalte 7, Reihe 6. Spalte 7 ist voll. Unentschieden."}),
                         [](const testing::TestParamInfo<TZug_Fall>& Info) { return std::string(Info.param.Name); });

TEST(Ansage, Start_Nennt_Beginner_Und_Tasten)
{
    EXPECT_EQ(Start_Ansagen(Gelb),
              "Gelb beginnt. Mit den Tasten 1 bis 7 werfen Sie einen Stein in die Spalte mit dieser Nummer.");
    // "Rot beginnt. " has 13 characters with its closing space, so this checks the name of the
    // beginner without repeating the text about the keys.
    EXPECT_EQ(Start_Ansagen(Rot).substr(0, 13), "Rot beginnt. ");
}

// A loaded board in one sentence: the columns with discs from the bottom,
// the empty ones summed up, then the turn or the end that the load finds.
TEST(Ansage, Geladener_Stand)
{
    // An empty board has its own wording instead of a list followed by "die anderen Spalten".
    EXPECT_EQ(Stand_Ansagen(Feld_Aus({".......", ".......", ".......", ".......", ".......", "......."}), Gelb),
              "Spiel geladen: alle Spalten sind leer. Gelb ist am Zug.");
    // Column 1 reads X, O, X from the bottom up, hence "Gelb, Rot, Gelb"; the five columns without
    // discs share one closing phrase.
    EXPECT_EQ(
        Stand_Ansagen(Feld_Aus({".......", ".......", ".......", "X......", "O......", "X..X..."}), Rot),
        "Spiel geladen: Spalte 1: Gelb, Rot, Gelb; Spalte 4: Gelb; die anderen Spalten sind leer. Rot ist am Zug.");
    // With a disc in each column there is nothing left to sum up, so the phrase about the other
    // columns is dropped.
    EXPECT_EQ(Stand_Ansagen(Feld_Aus({".......", ".......", ".......", ".......", ".......", "XOXOXOX"}), Rot),
              "Spiel geladen: Spalte 1: Gelb; Spalte 2: Rot; Spalte 3: Gelb; Spalte 4: Rot; Spalte 5: Gelb; "
              "Spalte 6: Rot; Spalte 7: Gelb. Rot ist am Zug.");
    // Only red has a line: the load tests red, so red has won.
    EXPECT_EQ(Stand_Ansagen(Feld_Aus({".......", ".......", "O......", "O......", "OX.....", "OXX...."}), Gelb),
              "Spiel geladen: Spalte 1: Rot, Rot, Rot, Rot; Spalte 2: Gelb, Gelb; Spalte 3: Gelb; "
              "die anderen Spalten sind leer. Rot hat gewonnen.");
    // The same full board as in the case Unentschieden above; red being next means that yellow
    // dropped the last disc.
    const std::string Voll = Stand_Ansagen(Feld_Aus({"OXXOOOX", "XOOXXXO", "OOOXOXO", "XXOXOOO", "XOXOXXX", "XXOOXOX"}),
                                           Rot);
    // The final full stop has no space after it, so rfind stops at the one before the last
    // sentence and the long list of columns stays out of the comparison.
    EXPECT_EQ(Voll.substr(Voll.rfind(". ")), ". Unentschieden.");
}

// The partner's move as one's own: one new disc of the partner's colour; any
// other change of the board is told as the whole board.
TEST(Ansage, Zug_Des_Partners)
{
    // The starting position for the single red move and for the three changes that are no such
    // move. The third argument of the calls below is one's own colour, here yellow, so the partner
    // is red.
    const TFeld Vorher = Feld_Aus({".......", ".......", ".......", ".......", ".......", "...X..."});
    EXPECT_EQ(
        Partner_Zug_Ansagen(Vorher, Feld_Aus({".......", ".......", ".......", ".......", "...O...", "...X..."}), Gelb),
        "Rot in Spalte 4, Reihe 2. Gelb ist am Zug.");
    // Yellow already has four in column 3, yet the turn is announced: after the partner's move it
    // is the partner's line that counts, and red has none.
    EXPECT_EQ(Partner_Zug_Ansagen(Feld_Aus({".......", ".......", "..X....", "..X....", "..XO...", "..XOO.."}),
                                  Feld_Aus({".......", "..O....", "..X....", "..X....", "..XO...", "..XOO.."}), Gelb),
              "Rot in Spalte 3, Reihe 5. Gelb ist am Zug.");
    // The fourth red disc in column 4 lands in Zeile 2, which is row 6 - 2 = 4, and completes the
    // line.
    EXPECT_EQ(Partner_Zug_Ansagen(Feld_Aus({".......", ".......", ".......", "...O...", "...O...", "X..O..."}),
                                  Feld_Aus({".......", ".......", "...O...", "...O...", "...O...", "X..O..."}), Gelb),
              "Rot in Spalte 4, Reihe 4. Rot hat gewonnen.");
    // Two new discs, a disc of one's own colour, a disc taken away.
    EXPECT_EQ(
        Partner_Zug_Ansagen(Vorher, Feld_Aus({".......", ".......", ".......", ".......", "...O...", "O..X..."}), Gelb),
        "Neuer Stand: Spalte 1: Rot; Spalte 4: Gelb, Rot; die anderen Spalten sind leer. Gelb ist am Zug.");
    // One disc is new, but it is yellow, one's own colour, so it can't be told as the partner's
    // move.
    EXPECT_EQ(
        Partner_Zug_Ansagen(Vorher, Feld_Aus({".......", ".......", ".......", ".......", "...X...", "...X..."}), Gelb),
        "Neuer Stand: Spalte 4: Gelb, Gelb; die anderen Spalten sind leer. Gelb ist am Zug.");
    EXPECT_EQ(
        Partner_Zug_Ansagen(Vorher, Feld_Aus({".......", ".......", ".......", ".......", ".......", "......."}), Gelb),
        "Neuer Stand: alle Spalten sind leer. Gelb ist am Zug.");
}

TEST(Ansage, Taste_Ohne_Zug_Sagt_Warum)
{
    // The column is passed counted from 0, so 3 is spoken as "Spalte 4".
    EXPECT_EQ(Sperre_Ansagen(TSperre::Spalte_Voll, 3), "Spalte 4 ist voll.");
    // The column is passed here too but stays out of the sentence, because the end of the game
    // blocks every column alike.
    EXPECT_EQ(Sperre_Ansagen(TSperre::Spiel_Ende, 3), "Das Spiel ist zu Ende.");
    EXPECT_EQ(Sperre_Ansagen(TSperre::Kein_Spiel, 0), "Es läuft kein Spiel.");
}

}
