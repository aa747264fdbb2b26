// The files that Syncthing keeps in a folder it syncs, among them the copy it
// makes when both machines saved the shared file at once.
#include "kern/Dateidienste.h"
#include "kern/Konfliktkopie.h"
#include "kern/Satzdatei.h"
#include "Test_Hilfen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every expected file name and text below is built from these two. The copy's name is the shared
// name with ".sync-conflict-", a date, a time and an id put in before the extension.
const std::string Netz = "KR - Spielstand - Netzwerk.sav";
const std::string Kopie = "KR - Spielstand - Netzwerk.sync-conflict-20270104-233012-7QKJ3MA.sav";

// Builds a network position by dropping stones in the order listed. Columns count from 1 as in the
// message text, while the cells count from 0. {{4, Gelb}, {4, Rot}} leaves the red stone lying on
// the yellow one. A list must not put more than Zeilen_Anzahl stones in one column, as the search
// for a free cell has no other bound.
TSpielstand Stand(std::initializer_list<std::pair<int, char>> Steine, char AmZug)
{
    TSpielstand Spielstand;
    Spielstand.Feld.fill(Leer);
    for (const auto& [Spalte, Zeichen] : Steine) {
        // The bottom row has the highest number, so a stone climbs from there to the first empty
        // cell.
        int Zeile = Zeilen_Anzahl - 1;
        while (Spielstand.Feld[Zelle(Spalte - 1, Zeile)] != Leer)
            --Zeile;
        Spielstand.Feld[Zelle(Spalte - 1, Zeile)] = Zeichen;
    }
    Spielstand.AmZug = AmZug;
    Spielstand.SpielArt = SpielArt_Netzwerk;
    return Spielstand;
}

void Schreiben(const fs::path& Pfad, const std::string& Text)
{
    // Binary mode keeps the bytes as given, and the temporary stream closes the file at the end of
    // the statement, so a later read finds the whole text.
    std::ofstream(Pfad, std::ios::binary) << Text;
}

}

TEST(Konfliktkopie, Name)
{
    // The date needs eight digits and the time six, and the id may have any length but zero and
    // holds no slash. Base name and extension must both be those of the shared file.
    const struct {
        const char* Name;
        bool Ist_Kopie;
    } Faelle[] = {
        {"KR - Spielstand - Netzwerk.sync-conflict-20270104-233012-7QKJ3MA.sav", true},
        {"KR - Spielstand - Netzwerk.sync-conflict-19991231-000000-A.sav", true},
        {"KR - Spielstand - Netzwerk.sav", false},
        {"KR - Spielstand - Normal.sync-conflict-20270104-233012-7QKJ3MA.sav", false},
        {"KR - Spielstand - Netzwerk.sync-conflict-20270104-233012-.sav", false},
        {"KR - Spielstand - Netzwerk.sync-conflict-2027010-233012-7QKJ3MA.sav", false},
        {"KR - Spielstand - Netzwerk.sync-conflict-20270104-23301a-7QKJ3MA.sav", false},
        {"KR - Spielstand - Netzwerk.sync-conflict-20270104-233012-7QK/3MA.sav", false},
        {"KR - Spielstand - Netzwerk.sync-conflict-20270104-233012-7QKJ3MA.cfg", false},
        {"KR - Spielstand - Netzwerk.sync-conflict-20270104-233012-7QKJ3MA", false},
        {".syncthing.KR - Spielstand - Netzwerk.sav.tmp", false},
        {"~syncthing~KR - Spielstand - Netzwerk.sav.tmp", false},
        {".stfolder", false},
        {".stignore", false},
        {"KR - Spielstand - Netzwerk.sav.~rechner.4711.12345", false},
    };
    for (const auto& Fall : Faelle)
        EXPECT_EQ(Ist_Konfliktkopie(Fall.Name, Netz), Fall.Ist_Kopie) << Fall.Name;
    // The pattern follows the second argument, so the options file has conflict copies of its own.
    EXPECT_TRUE(Ist_Konfliktkopie("Optionen.sync-conflict-20270104-233012-7QKJ3MA.cfg", "Optionen.cfg"));
}

// Only the copies of the one file, sorted; Syncthing's own files and those of
// other files are not among them. A folder that cannot be read has none.
TEST(Konfliktkopie, Im_Ordner_Gesucht)
{
    const TTemp_Ordner Ordner;
    // With an empty path the files below would land in the working directory.
    ASSERT_FALSE(Ordner.Pfad().empty());
    const fs::path Pfad = Ordner.Pfad();
    fs::create_directory(Pfad / ".stfolder");
    // Two seconds earlier than Kopie but with a later id: the time comes first in the name, so
    // this one sorts first. It is also created after Kopie, so creation order would give the wrong
    // result.
    const std::string Zweite = "KR - Spielstand - Netzwerk.sync-conflict-20270104-233010-ZZZZZZZ.sav";
    for (const std::string& Name : {Netz, Kopie, Zweite, std::string(".stignore"), ".syncthing." + Netz + ".tmp",
                                    std::string("KR - Spielstand - Normal.sync-conflict-20270104-233012-7QKJ3MA.sav")})
        Schreiben(Pfad / Name, "x");
    const std::string Verzeichnis = Ordner.Pfad() + "/";
    EXPECT_EQ(Konfliktkopien_Suchen(Verzeichnis, Netz), (std::vector<std::string>{Zweite, Kopie}));
    // First a folder that does not exist, then a regular file in a folder's place: both give an
    // empty list.
    EXPECT_EQ(Konfliktkopien_Suchen(Ordner.Datei("fehlt/"), Netz), std::vector<std::string>{});
    EXPECT_EQ(Konfliktkopien_Suchen(Ordner.Datei(Netz), Netz), std::vector<std::string>{});
}

TEST(Konfliktkopie, Text_Nennt_Den_Verlorenen_Zug)
{
    const std::string Anfang = "Beide Rechner haben zugleich im Netzwerk-Ordner gespeichert: ";
    const std::string Ende = " dabei verloren gegangen.\nDer Synchronisationsdienst hat ihn in der Konfliktkopie „"
                           + Kopie + "“ abgelegt.";
    const TSpielstand Rot_Begann = Stand({{3, Rot}}, Gelb);
    // A move is named only if the copy holds exactly one stone that the current position lacks. In
    // the middle of a game both share the two stones in column 4, and only yellow's in column 7 is
    // missing now. With no readable copy, two missing stones or none, the text stays general.
    const struct {
        const char* Name;
        std::optional<TSpielstand> Verloren;
        TSpielstand Jetzt;
        std::string Zug;
    } Faelle[] = {
        {"zwei neue Spiele, Gelbs erster Zug verloren", Stand({{4, Gelb}}, Rot), Rot_Begann,
         "Der Zug von Spieler Gelb in Spalte 4 ist"},
        {"zwei neue Spiele, Rots erster Zug verloren", Rot_Begann, Stand({{4, Gelb}}, Rot),
         "Der Zug von Spieler Rot in Spalte 3 ist"},
        {"mitten im Spiel", Stand({{4, Gelb}, {4, Rot}, {7, Gelb}}, Rot), Stand({{4, Gelb}, {4, Rot}, {1, Gelb}}, Rot),
         "Der Zug von Spieler Gelb in Spalte 7 ist"},
        {"Kopie nicht lesbar", std::nullopt, Rot_Begann, "Ein Zug ist"},
        {"zwei Steine fehlen", Stand({{4, Gelb}, {5, Rot}}, Gelb), Stand({}, Gelb), "Ein Zug ist"},
        {"nichts fehlt", Rot_Begann, Rot_Begann, "Ein Zug ist"},
    };
    for (const auto& Fall : Faelle)
        EXPECT_EQ(Konfliktkopie_Text(Kopie, Fall.Verloren, Fall.Jetzt), Anfang + Fall.Zug + Ende) << Fall.Name;
}

// Syncthing's marker folder, its ignore list, its temporary file and a
// conflict copy in the shared folder: saves and reads go on as anywhere else,
// and none of those is written, removed or taken for a leftover of a save.
TEST(Konfliktkopie, Syncthings_Dateien_Bleiben_Unberuehrt)
{
    const TTemp_Ordner Ordner;
    ASSERT_FALSE(Ordner.Pfad().empty());
    const fs::path Pfad = Ordner.Pfad();
    fs::create_directory(Pfad / ".stfolder");
    // Each entry has known contents, so a changed byte shows as well as a missing file.
    const std::map<std::string, std::string> Fremde = {
        {".stignore", "// nichts\n"},
        {".syncthing." + Netz + ".tmp", std::string(48, 'T')},
        {Kopie, std::string(48, 'K')},
        {Netz + ".~anderer-rechner.1.2", std::string(48, 'A')},
    };
    for (const auto& [Name, Inhalt] : Fremde)
        Schreiben(Pfad / Name, Inhalt);
    // The first round creates the save and the next two replace it, so both ways of saving run
    // beside the foreign files.
    for (int Zug = 0; Zug < 3; ++Zug) {
        const TSpielstand Spielstand = Stand({{Zug + 1, Zug % 2 ? Rot : Gelb}}, Zug % 2 ? Gelb : Rot);
        ASSERT_EQ(Spielstand_Datei_Schreiben(Ordner.Datei(Netz), Spielstand).Code, TFehler_Code::Kein);
        ASSERT_EQ(Spielstand_Datei_Lesen(Ordner.Datei(Netz)).Code, TFehler_Code::Kein);
    }
    // The set is compared as a whole: a foreign file that was removed fails the test, and so does
    // a temporary file that a save left behind.
    std::set<std::string> Erwartet = {".stfolder", Netz};
    for (const auto& [Name, Inhalt] : Fremde) {
        Erwartet.insert(Name);
        // The leading :: is needed because the loop's own Inhalt hides the helper function of that
        // name.
        const TBytes Bytes = ::Inhalt(Pfad / Name);
        EXPECT_EQ(std::string(Bytes.begin(), Bytes.end()), Inhalt) << Name;
    }
    EXPECT_EQ(Namen_In(Pfad), Erwartet);
    EXPECT_TRUE(fs::is_empty(Pfad / ".stfolder"));
}
