/*
 * Compares the text that Feld_Beschreiben gives for a whole board with the full expected sentence.
 * Feld_Aus turns the drawn rows into a TFeld, and the text must go through the seven columns from
 * left to right, naming the discs of each from the bottom up.
 */
#include "kern/Feld_Beschreibung.h"
#include "Test_Feld.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

struct TFall {
    const char* Name;
    // Rows from top to bottom. In "erste_Zuege" the last row "..OX..X" is the floor: column 4 has
    // X there with O above it and so reads "Gelb, Rot".
    std::array<std::string_view, Zeilen_Anzahl> Zeilen;
    const char* Text;
};

class Feld_Beschreibung : public testing::TestWithParam<TFall> {};

TEST_P(Feld_Beschreibung, Sagt_Jede_Spalte_Von_Unten)
{
    EXPECT_EQ(Feld_Beschreiben(Feld_Aus(GetParam().Zeilen)), GetParam().Text);
}

const TFall Faelle[] = {
    {"leer",
     {".......", ".......", ".......", ".......", ".......", "......."},
     "Spalte 1: leer; Spalte 2: leer; Spalte 3: leer; Spalte 4: leer; Spalte 5: leer; Spalte 6: leer; Spalte 7: leer"},
    {"erste_Zuege",
     {".......", ".......", ".......", ".......", "...O...", "..OX..X"},
     "Spalte 1: leer; Spalte 2: leer; Spalte 3: Rot; Spalte 4: Gelb, Rot; Spalte 5: leer; Spalte 6: leer; "
     "Spalte 7: Gelb"},
    {"volle_Spalten_am_Rand",
     {"X.....O", "O.....X", "X.....O", "O.....X", "X.....O", "O.....X"},
     "Spalte 1: Rot, Gelb, Rot, Gelb, Rot, Gelb; Spalte 2: leer; Spalte 3: leer; Spalte 4: leer; Spalte 5: leer; "
     "Spalte 6: leer; Spalte 7: Gelb, Rot, Gelb, Rot, Gelb, Rot"},
    // Only yellow and red are discs, wherever the other marks stand.
    {"andere_Zeichen",
     {".......", ".......", ".......", "?......", "X......", "x#Q...."},
     "Spalte 1: Gelb; Spalte 2: leer; Spalte 3: leer; Spalte 4: leer; Spalte 5: leer; Spalte 6: leer; "
     "Spalte 7: leer"},
};

// The case name becomes part of the test name, so it has to be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faelle, Feld_Beschreibung, testing::ValuesIn(Faelle),
                         [](const testing::TestParamInfo<TFall>& Info) { return std::string(Info.param.Name); });

}
