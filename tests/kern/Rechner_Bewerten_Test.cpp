/*
 * Feeds move sequences as text, one a line, to Bewerten_Ausfuehren and compares its return code,
 * scores or columns, and error text. The tests share no state: each call of Laufen makes its own
 * streams, and a book is used only where a test loads one and passes it in.
 */
#include "kern/Rechner/Bewerten.h"
#include "kern/Rechner/Buch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct TLauf {
    int Ergebnis;
    std::vector<std::string> Aus; // the first field of each line
    std::string Fehler;
};

TLauf Laufen(const std::string& Eingabe, TBewerten_Art Art, const TBuch* Buch = nullptr)
{
    std::istringstream Ein(Eingabe);
    std::ostringstream Aus, Fehler;
    TLauf l;
    l.Ergebnis = Bewerten_Ausfuehren(Ein, Aus, Fehler, Art, Buch, std::size_t{4} << 20);
    std::istringstream Zeilen(Aus.str());
    std::string Zeile;
    while (std::getline(Zeilen, Zeile)) {
        std::istringstream Felder(Zeile);
        std::string Wert;
        // A number missing from the line leaves its -1 standing and fails the checks below; the
        // measured values vary, so only their sign is tested.
        long Positionen = -1, Mikrosekunden = -1;
        Felder >> Wert >> Positionen >> Mikrosekunden;
        EXPECT_GE(Positionen, 0) << Zeile;
        EXPECT_GE(Mikrosekunden, 0) << Zeile;
        l.Aus.push_back(Wert);
    }
    l.Fehler = Fehler.str();
    return l;
}

TEST(Rechner_Bewerten, Liest_Die_Zeilen_Der_Testsaetze)
{
    // The sets' lines carry the expected score after a blank; a CR ends a line too.
    const auto l = Laufen("434343 18\n44556\n4455 -3\r\n1212121\n", TBewerten_Art::Wert);
    // In 4455 yellow holds 4 and 5 of the bottom row and wins with its 4th disc: 22 - 4 = 18,
    // whatever the -3 behind it says. 1212121 is already won, so red, to move, gets -18.
    EXPECT_EQ(l.Ergebnis, 0);
    EXPECT_EQ(l.Aus, (std::vector<std::string>{"18", "-18", "18", "-18"}));
    EXPECT_EQ(l.Fehler, "");
}

TEST(Rechner_Bewerten, Zug_Gibt_Die_Beste_Spalte)
{
    const auto l = Laufen("434343\n15253\n", TBewerten_Art::Zug);
    EXPECT_EQ(l.Ergebnis, 0);
    EXPECT_EQ(l.Aus, (std::vector<std::string>{"4", "4"}));
}

TEST(Rechner_Bewerten, Das_Leere_Brett_Aus_Dem_Buch)
{
    TBuch Buch;
    ASSERT_TRUE(Buch.Laden(RECHNER_BUCH));
    // One drop in the centre: yellow wins with its 21st disc, 22 - 21 = 1, which is -1 for red.
    EXPECT_EQ(Laufen("4\n", TBewerten_Art::Wert, &Buch).Aus, (std::vector<std::string>{"-1"}));
    EXPECT_EQ(Laufen("4\n", TBewerten_Art::Zug, &Buch).Aus, (std::vector<std::string>{"4"}));
}

// Each bad line is named by its number, gets no score, and the run goes on
// to the last line before it fails.
TEST(Rechner_Bewerten, Fehler_Mit_Zeilennummer_Und_Ende_Mit_1)
{
    // The sixth line starts with a blank, which ends the moves before the first one.
    const auto l = Laufen("434343\n\n48\n4444444\n12121212\n 4\n4455\n", TBewerten_Art::Wert);
    EXPECT_EQ(l.Ergebnis, 1);
    EXPECT_EQ(l.Aus, (std::vector<std::string>{"18", "18"}));
    EXPECT_EQ(l.Fehler, "Zeile 2: keine Züge\n"
                        "Zeile 3: Zug 2: '8' ist keine Spalte von 1 bis 7\n"
                        "Zeile 4: Zug 7: Spalte 4 ist schon voll\n"
                        "Zeile 5: Zug 8: das Spiel ist schon zu Ende\n"
                        "Zeile 6: keine Züge\n");
    // A finished game has a score but no move, so this line fails only here.
    const auto z = Laufen("1212121\n4455\n", TBewerten_Art::Zug);
    EXPECT_EQ(z.Ergebnis, 1);
    EXPECT_EQ(z.Aus, (std::vector<std::string>{"3"}));
    EXPECT_EQ(z.Fehler, "Zeile 1: das Spiel ist zu Ende, es gibt keinen Zug\n");
}

}
