/*
 * Runs the functions that write and read whole save and options records against real files in a
 * temporary folder made new for each test. A write has to put the current time into the caller's
 * record and leave a file that reads back equal; a failed write or read is checked for what it
 * leaves in the caller's record. Saves are compared in packed form, so one comparison covers
 * stamp, board, player to move and kind of game.
 */
#include "kern/Satzdatei.h"
#include "Test_Hilfen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Yellow lies at the bottom of column 3, red on top of it, and yellow is to move: a record that
// the reader has no cause to refuse.
TSpielstand Spiel_Mitte()
{
    TSpielstand Spielstand;
    Spielstand.Feld.fill(Leer);
    Spielstand.Feld[Zelle(3, 5)] = Gelb;
    Spielstand.Feld[Zelle(3, 4)] = Rot;
    Spielstand.AmZug = Gelb;
    Spielstand.SpielArt = SpielArt_Netzwerk;
    return Spielstand;
}

// A stamp that no write of now gives, so that a record left alone shows.
constexpr int32_t Stempel_Alt = (30 << 25) | (1 << 21) | (1 << 16);

class Satzdatei : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the real name over the six X in place, so it needs a buffer of its own
        // that it may change.
        std::string Muster = (fs::temp_directory_path() / "kern_satzdatei_XXXXXX").string();
        ASSERT_NE(::mkdtemp(Muster.data()), nullptr);
        Ordner = Muster;
        Pfad = (Ordner / "Datei").string();
    }
    // Removes the folder with all it holds, so it does not matter whether a test left a file or a
    // directory at Pfad.
    void TearDown() override { fs::remove_all(Ordner); }

    fs::path Ordner;
    std::string Pfad;
};

}

TEST_F(Satzdatei, GeschriebenWirdGelesenMitDemStempelVonJetzt)
{
    TSpielstand Spielstand = Spiel_Mitte();
    Spielstand.Zeit = Stempel_Alt;
    // Taken before the write, so that the new stamp is enclosed between two readings of the clock.
    // Equality has to be allowed, because a DOS time moves only every two seconds.
    const int32_t Vorher = Dos_Zeit_Jetzt();
    ASSERT_EQ(Spielstand_Datei_Schreiben(Pfad, Spielstand), Kein_Fehler);
    EXPECT_GE(Spielstand.Zeit, Vorher);
    EXPECT_LE(Spielstand.Zeit, Dos_Zeit_Jetzt());
    EXPECT_EQ(fs::file_size(Pfad), Spielstand_Groesse);
    TSpielstand Gelesen;
    ASSERT_EQ(Spielstand_Datei_Lesen(Pfad, Gelesen), Kein_Fehler);
    // The stamp is among the packed bytes, so this also shows that the file holds the new stamp
    // and not Stempel_Alt.
    EXPECT_EQ(Spielstand_Packen(Gelesen), Spielstand_Packen(Spielstand));

    // The second path is split after \xDF because a hex escape takes in all hex digits that
    // follow, and the e would count as one.
    TOptionen_Datensatz Optionen{Stempel_Alt, "/home/spiel/", "/mnt/Gr\xFC\xDF" "e/"};
    ASSERT_EQ(Optionen_Datei_Schreiben(Pfad, Optionen), Kein_Fehler);
    EXPECT_GE(Optionen.Zeit, Vorher);
    EXPECT_EQ(fs::file_size(Pfad), Optionen_Groesse);
    TOptionen_Datensatz Zurueck;
    ASSERT_EQ(Optionen_Datei_Lesen(Pfad, Zurueck), Kein_Fehler);
    EXPECT_EQ(Zurueck.Zeit, Optionen.Zeit);
    EXPECT_EQ(Zurueck.Spielstand_Ort, Optionen.Spielstand_Ort);
    EXPECT_EQ(Zurueck.Spielstand_Ort_Netzwerk, Optionen.Spielstand_Ort_Netzwerk);
}

// The stamp is the record's before the file is touched: a write that fails
// leaves it there, and nothing else of the record changes.
TEST_F(Satzdatei, FehlgeschlagenesSchreibenLaesstDenNeuenStempel)
{
    // A directory in the file's place makes the write fail for root as well, whom missing rights
    // would not stop.
    fs::create_directory(Pfad);
    TSpielstand Spielstand = Spiel_Mitte();
    Spielstand.Zeit = Stempel_Alt;
    EXPECT_EQ(Spielstand_Datei_Schreiben(Pfad, Spielstand), Fehler_Erstellen);
    EXPECT_NE(Spielstand.Zeit, Stempel_Alt);
    // A fresh record that takes over only the new stamp: if the packed bytes agree, nothing but
    // the stamp was changed.
    TSpielstand Erwartet = Spiel_Mitte();
    Erwartet.Zeit = Spielstand.Zeit;
    EXPECT_EQ(Spielstand_Packen(Spielstand), Spielstand_Packen(Erwartet));

    TOptionen_Datensatz Optionen{Stempel_Alt, "/a/", "/b/"};
    EXPECT_EQ(Optionen_Datei_Schreiben(Pfad, Optionen), Fehler_Erstellen);
    EXPECT_NE(Optionen.Zeit, Stempel_Alt);
    EXPECT_EQ(Optionen.Spielstand_Ort, "/a/");
    EXPECT_EQ(Optionen.Spielstand_Ort_Netzwerk, "/b/");
}

TEST_F(Satzdatei, FehlgeschlagenesLesenLaesstDenSatz)
{
    TSpielstand Jetzt = Spiel_Mitte();
    Jetzt.Zeit = Dos_Zeit_Jetzt();
    const TSpielstand_Bytes Gut = Spielstand_Packen(Jetzt);
    // Gives a copy of the good record with one byte replaced. The board starts at byte 4, behind
    // the stamp, so Zelle(0, 5) is byte 9; its 42 cells end at byte 45, and the player to move is
    // byte 46.
    const auto Mit = [&Gut](int Index, char Zeichen) {
        TSpielstand_Bytes Bytes = Gut;
        Bytes[std::size_t(Index)] = uint8_t(Zeichen);
        return Bytes;
    };
    // Each case with a file spoils one thing only, the length, a byte or the file time, so the
    // expected code can be traced to that one cause.
    const struct {
        const char* Name;
        bool Vorhanden;
        TSpielstand_Bytes Bytes;
        std::size_t Laenge;
        bool Zeit_Passend;
        TFehler_Code Code;
    } Faelle[] = {
        {"keine Datei", false, {}, 0, true, Fehler_Oeffnen},
        {"47 Bytes", true, Gut, 47, true, Fehler_Lesen},
        {"fremdes Zeichen auf dem Feld", true, Mit(4 + Zelle(0, 5), 'x'), 48, true, Fehler_Lesen},
        {"niemand am Zug", true, Mit(46, Leer), 48, true, Fehler_Lesen},
        {"Zeit eine Stunde daneben", true, Gut, 48, false, Fehler_Geaendert},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        // Clears away the file of the case before; a path that does not exist is no error here.
        fs::remove(Pfad);
        if (Fall.Vorhanden) {
            // The unnamed stream is closed at the end of this statement. The file time has to be
            // set after that, since a later flush would replace it with the current time.
            std::ofstream(Pfad, std::ios::binary)
                .write(reinterpret_cast<const char*>(Fall.Bytes.data()), std::streamsize(Fall.Laenge));
            // The file time normally agrees with the stamp in the bytes, so that the contents
            // alone are the reason for the refusal. Only the last case moves it by 3600 seconds,
            // with a good record in the file.
            const std::time_t Zeit = Dateizeit_Fuer(Zeit_Lesen(Fall.Bytes.data())) + (Fall.Zeit_Passend ? 0 : 3600);
            fs::last_write_time(Pfad, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(Zeit)));
        }
        // The caller's record has an older stamp than the file, so a reader that filled it in
        // before finishing its checks would show.
        TSpielstand Spielstand = Spiel_Mitte();
        Spielstand.Zeit = Stempel_Alt;
        const TSpielstand_Bytes Vorher = Spielstand_Packen(Spielstand);
        EXPECT_EQ(Spielstand_Datei_Lesen(Pfad, Spielstand), Fall.Code);
        EXPECT_EQ(Spielstand_Packen(Spielstand), Vorher);

        // A save, or nothing at all, lies at the path, so reading it as options must fail too.
        // Which code comes back is left open.
        TOptionen_Datensatz Optionen{Stempel_Alt, "/a/", "/b/"};
        EXPECT_NE(Optionen_Datei_Lesen(Pfad, Optionen), Kein_Fehler);
        EXPECT_EQ(Optionen.Zeit, Stempel_Alt);
        EXPECT_EQ(Optionen.Spielstand_Ort, "/a/");
        EXPECT_EQ(Optionen.Spielstand_Ort_Netzwerk, "/b/");
    }
}
