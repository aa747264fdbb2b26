/*
 * Checks the two fixed-size records, saved game and options, against written-out byte positions,
 * and then reads the packed bytes back. Testing both directions matters, since a shifted field
 * that packing and unpacking agreed on would survive a round trip but not the comparison with
 * literal offsets. The remaining tests put questions to an unpacked game: whether its characters
 * form a valid state, and whether it is the move a waiting player needs. They start from one
 * shared empty board and change just the fields under test.
 */
#include "kern/Datensatz.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fills the board and the player to move, but not Zeit or SpielArt; a test whose result depends on
// those two sets them itself.
TSpielstand Leerer_Spielstand()
{
    TSpielstand Spielstand;
    Spielstand.Feld.fill(Leer);
    Spielstand.AmZug = Gelb;
    return Spielstand;
}

}

TEST(Datensatz, Spielstand_Liegt_An_Seinen_Festen_Stellen)
{
    TSpielstand Spielstand = Leerer_Spielstand();
    // Four different bytes, so a swapped order shows: 0x5CE16000 is stored as 00 60 E1 5C.
    Spielstand.Zeit = 0x5CE16000;
    // Every cell a byte of its own, so a cell written to the wrong offset shows.
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
        for (int Zeile = 0; Zeile < Zeilen_Anzahl; ++Zeile)
            Spielstand.Feld[Zelle(Spalte, Zeile)] = char(0xA0 + Spalte * 6 + Zeile);
    // Differs from the Gelb that the helper sets, so a player field that is not carried over is
    // noticed.
    Spielstand.AmZug = Rot;
    Spielstand.SpielArt = 2;

    const TSpielstand_Bytes Bytes = Spielstand_Packen(Spielstand);
    ASSERT_EQ(Bytes.size(), 48u);
    EXPECT_EQ(Bytes[0], 0x00);
    EXPECT_EQ(Bytes[1], 0x60);
    EXPECT_EQ(Bytes[2], 0xE1);
    EXPECT_EQ(Bytes[3], 0x5C);
    // The literal 7, 6 and offset 4 stand in for the constants and Zelle used above, so a change
    // to either breaks the test instead of moving along with it. Column 2, row 3 belongs at byte 4
    // + 12 + 3 = 19 and holds 0xAF.
    for (int Spalte = 0; Spalte < 7; ++Spalte)
        for (int Zeile = 0; Zeile < 6; ++Zeile)
            EXPECT_EQ(Bytes[4 + Spalte * 6 + Zeile], 0xA0 + Spalte * 6 + Zeile)
                << "Zelle (" << Spalte << "," << Zeile << ")";
    EXPECT_EQ(Bytes[46], 'O');
    EXPECT_EQ(Bytes[47], 2);

    const TSpielstand Zurueck = Spielstand_Entpacken(Bytes);
    EXPECT_EQ(Zurueck.Zeit, Spielstand.Zeit);
    EXPECT_EQ(Zurueck.Feld, Spielstand.Feld);
    EXPECT_EQ(Zurueck.AmZug, Spielstand.AmZug);
    EXPECT_EQ(Zurueck.SpielArt, Spielstand.SpielArt);
}

TEST(Datensatz, Erster_Stein_In_Spalte_2_Landet_In_Byte_15)
{
    TSpielstand Spielstand = Leerer_Spielstand();
    // Columns count from 0, so 1 is the second one. Row 5 is the bottom, where the first stone of
    // an empty column lands: 4 bytes of stamp + 6 cells of column 0 + 5 gives byte 15.
    Spielstand.Feld[Zelle(1, Zielzeile_Finden(Spielstand.Feld, 1))] = Gelb;
    const TSpielstand_Bytes Bytes = Spielstand_Packen(Spielstand);
    // Bytes 4 to 45 are the 42 cells; checking the blanks too catches a stone written twice or to
    // a second place.
    for (std::size_t i = 4; i < 46; ++i)
        EXPECT_EQ(Bytes[i], i == 4 + 6 + 5 ? 'X' : ' ') << "Byte " << i;
}

TEST(Datensatz, Stempel_Ist_Little_Endian_Und_Vorzeichenbehaftet)
{
    const struct {
        // Unsigned, because a literal such as 0xEF9FBF7D does not fit int32_t and would be a
        // narrowing error in the braces; the casts below turn it into the negative stamp with the
        // same bits.
        uint32_t Zeit;
        uint8_t Bytes[4];
    } Faelle[] = {
        {0x00000000, {0x00, 0x00, 0x00, 0x00}}, {0x00210000, {0x00, 0x00, 0x21, 0x00}},
        {0x12345678, {0x78, 0x56, 0x34, 0x12}}, {0xEF9FBF7D, {0x7D, 0xBF, 0x9F, 0xEF}},
        {0x80000000, {0x00, 0x00, 0x00, 0x80}},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Zeit);
        TSpielstand Spielstand = Leerer_Spielstand();
        Spielstand.Zeit = static_cast<int32_t>(Fall.Zeit);
        // Both record kinds carry the stamp in their first four bytes, so one expected row serves
        // for both.
        const auto Spiel_Bytes = Spielstand_Packen(Spielstand);
        TOptionen_Datensatz Optionen;
        Optionen.Zeit = static_cast<int32_t>(Fall.Zeit);
        const auto Optionen_Bytes = Optionen_Packen(Optionen);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Spiel_Bytes[i], Fall.Bytes[i]) << "Byte " << i;
            EXPECT_EQ(Optionen_Bytes[i], Fall.Bytes[i]) << "Byte " << i;
        }
        // Reads from the bare four bytes, without a record around them; the top bit must come back
        // as the sign, 00 00 00 80 as the lowest int32_t.
        EXPECT_EQ(Zeit_Lesen(Fall.Bytes), static_cast<int32_t>(Fall.Zeit));
        EXPECT_EQ(Spielstand_Entpacken(Spiel_Bytes).Zeit, static_cast<int32_t>(Fall.Zeit));
        EXPECT_EQ(Optionen_Entpacken(Optionen_Bytes).Zeit, static_cast<int32_t>(Fall.Zeit));
    }
}

TEST(Datensatz, Optionen_Liegen_An_Ihren_Festen_Stellen)
{
    const std::string Lang300(300, 'a');
    // Exactly the longest text that fits, with a different last character, so losing one byte at
    // the limit shows.
    const std::string Lang255 = std::string(254, 'b') + "/";
    // Texts are bytes here: \xFC has to pass through unchanged. Its literals are split because d
    // and e are hex digits and would otherwise be read as part of the escape.
    const struct {
        std::string Ort, Ort_Netzwerk;
        std::string Erwartet, Erwartet_Netzwerk;
    } Faelle[] = {
        {"", "", "", ""},
        {"/home/spiel/", "/mnt/netz/", "/home/spiel/", "/mnt/netz/"},
        {"/m\xFC"
         "de/",
         "",
         "/m\xFC"
         "de/",
         ""},
        {Lang255, Lang300, Lang255, Lang300.substr(0, 255)},
        {Lang300, Lang255, Lang300.substr(0, 255), Lang255},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(std::to_string(Fall.Ort.size()) + "/" + std::to_string(Fall.Ort_Netzwerk.size()));
        TOptionen_Datensatz Optionen;
        Optionen.Zeit = 0x5C2F6000;
        Optionen.Spielstand_Ort = Fall.Ort;
        Optionen.Spielstand_Ort_Netzwerk = Fall.Ort_Netzwerk;

        const TOptionen_Bytes Bytes = Optionen_Packen(Optionen);
        // 4 bytes of stamp plus two text fields of 1 length byte and 255 characters: 4 + 256 + 256
        // = 516.
        ASSERT_EQ(Bytes.size(), 516u);
        EXPECT_EQ(Bytes[4], Fall.Erwartet.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&Bytes[5]), Fall.Erwartet.size()), Fall.Erwartet);
        // The second field starts at 4 + 1 + 255 = 260 however short the first text is. A
        // 300-character text is cut to 255, the largest number its length byte can hold.
        EXPECT_EQ(Bytes[260], Fall.Erwartet_Netzwerk.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&Bytes[261]), Fall.Erwartet_Netzwerk.size()),
                  Fall.Erwartet_Netzwerk);

        const TOptionen_Datensatz Zurueck = Optionen_Entpacken(Bytes);
        EXPECT_EQ(Zurueck.Zeit, Optionen.Zeit);
        // Compared with the expected text, not the one put in, since a cut text stays cut after
        // reading.
        EXPECT_EQ(Zurueck.Spielstand_Ort, Fall.Erwartet);
        EXPECT_EQ(Zurueck.Spielstand_Ort_Netzwerk, Fall.Erwartet_Netzwerk);
    }
}

TEST(Datensatz, Bytes_Hinter_Dem_Verzeichnis_Zaehlen_Nicht)
{
    TOptionen_Bytes Bytes;
    // Filler that must not turn up in a result: the length byte 3 ends the first text after "ab/",
    // and the 0 at byte 260 makes the second empty although '#' follows it.
    Bytes.fill('#');
    Zeit_Schreiben(Bytes, 0x00210000);
    Bytes[4] = 3;
    Bytes[5] = 'a';
    Bytes[6] = 'b';
    Bytes[7] = '/';
    Bytes[260] = 0;
    const TOptionen_Datensatz Optionen = Optionen_Entpacken(Bytes);
    EXPECT_EQ(Optionen.Spielstand_Ort, "ab/");
    EXPECT_EQ(Optionen.Spielstand_Ort_Netzwerk, "");
}

TEST(Datensatz, Gueltig_Nur_Mit_Spielzeichen_Und_Spieler_Am_Zug)
{
    const struct {
        const char* Name;
        // Index into the board, column * 6 + row: 5 is the bottom of the first column, 36 the top
        // of the last. The stone at 36 has nothing beneath it and still counts as valid, so the
        // characters are judged, not whether play could lead there.
        int Zelle; // -1: board left empty
        char Inhalt;
        char AmZug;
        bool Gueltig;
    } Faelle[] = {
        {"leer, Gelb am Zug", -1, ' ', 'X', true},
        {"leer, Rot am Zug", -1, ' ', 'O', true},
        {"Gelb unten links", 5, 'X', 'O', true},
        {"Rot oben rechts", 36, 'O', 'X', true},
        {"kleines x", 5, 'x', 'O', false},
        {"kleines o", 41, 'o', 'X', false},
        {"Null", 0, '\0', 'X', false},
        {"Ziffer", 20, '0', 'X', false},
        {"Umlaut", 11, '\xFC', 'X', false},
        {"Bindestrich", 23, '-', 'X', false},
        {"Byte 0xFF", 30, '\xFF', 'O', false},
        {"AmZug leer", -1, ' ', ' ', false},
        {"AmZug Null", -1, ' ', '\0', false},
        {"AmZug kleines x", -1, ' ', 'x', false},
        {"AmZug Fragezeichen", -1, ' ', '?', false},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        TSpielstand Spielstand = Leerer_Spielstand();
        // The guard keeps -1 from being used as an index.
        if (Fall.Zelle >= 0)
            Spielstand.Feld[Fall.Zelle] = Fall.Inhalt;
        Spielstand.AmZug = Fall.AmZug;
        EXPECT_EQ(Spielstand_Gueltig(Spielstand), Fall.Gueltig);
    }
}

TEST(Datensatz, SpielArt_Und_Stempel_Spielen_Fuer_Die_Gueltigkeit_Keine_Rolle)
{
    for (const uint8_t SpielArt : {0, 1, 2, 255}) {
        TSpielstand Spielstand = Leerer_Spielstand();
        Spielstand.SpielArt = SpielArt;
        // A stamp with every bit set, together with game kinds up to 255, must not make a
        // well-formed board invalid.
        Spielstand.Zeit = -1;
        EXPECT_TRUE(Spielstand_Gueltig(Spielstand)) << int(SpielArt);
    }
}

// The waiting machine plays Gelb: only a network record that hands the move
// to Gelb ends its wait.
TEST(Datensatz, Nur_Ein_Netzwerkzug_An_Den_Wartenden_Ist_Der_Zug_Des_Partners)
{
    // The board stays empty throughout, so the answer rests on these two fields. Both must fit:
    // Gelb with an unknown kind 3 fails, and so does the network kind with 'x'.
    const struct {
        char AmZug;
        uint8_t SpielArt;
        bool Angekommen;
    } Faelle[] = {
        {Gelb, SpielArt_Netzwerk, true},
        {Rot, SpielArt_Netzwerk, false},
        {Gelb, SpielArt_Standard, false},
        {Gelb, SpielArt_Keine, false},
        {Gelb, 3, false},
        {'x', SpielArt_Netzwerk, false},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(std::string(1, Fall.AmZug) + " " + std::to_string(Fall.SpielArt));
        TSpielstand Spielstand = Leerer_Spielstand();
        Spielstand.AmZug = Fall.AmZug;
        Spielstand.SpielArt = Fall.SpielArt;
        EXPECT_EQ(Partnerzug_Angekommen(Spielstand, Gelb), Fall.Angekommen);
    }
}
