// A partner whose file server holds a read lease on the shared file (Samba
// with kernel oplocks caches the file for its client that way): in a group
// folder the save over the partner's file goes in place, and its open for
// writing meets the lease. The players are ordinary users, as in
// Benutzer_Test.cpp; the lease belongs to the partner, the file's owner.
#include "Andere_Prozesse.h"
#include "Test_Dateien.h"
#include "Test_Feld.h"
#include "Test_Hilfen.h"

#include "kern/Satzdatei.h"
#include "kern/Spielablauf.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using TZeilen = std::vector<std::string>;

const std::string Dateiname = "KR - Spielstand - Netzwerk.sav";

// The record the partner left: yellow, this machine, is to move.
const TFeld Vorher = Feld_Nach_Zuegen("43");

class Lesepacht : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can act as other users";
        char Vorlage[] = "/tmp/kr-pacht-XXXXXX";
        ASSERT_NE(::mkdtemp(Vorlage), nullptr);
        Wurzel = Vorlage;
        ASSERT_EQ(::chmod(Wurzel.c_str(), 0755), 0);
        // The usual group folder: setgid and sticky (Benutzer_Test.cpp).
        Ordner = Wurzel / "gemeinsam";
        ASSERT_EQ(::mkdir(Ordner.c_str(), 0700), 0);
        ASSERT_EQ(::chown(Ordner.c_str(), 0, Gruppe), 0);
        ASSERT_EQ(::chmod(Ordner.c_str(), 03770), 0);
        Pfad = (Ordner / Dateiname).string();
        TSpielstand Partner;
        Partner.Feld = Vorher;
        Partner.AmZug = Gelb;
        Partner.SpielArt = SpielArt_Netzwerk;
        ASSERT_EQ(Als(Spieler2, 007, [&] { return int(Spielstand_Datei_Schreiben(Pfad, Partner).Code); }), 0);
        Davor = Inhalt(Pfad);
        Inode = Inode_Von(Pfad);
        Pacht.emplace(Pfad, Spieler2.Uid, Spieler2.Gid);
        ASSERT_TRUE(Pacht->Gehalten());
    }
    void TearDown() override
    {
        Pacht.reset();
        if (!Wurzel.empty())
            fs::remove_all(Wurzel);
    }

    static ino_t Inode_Von(const std::string& Datei)
    {
        struct stat Info = {};
        EXPECT_EQ(::stat(Datei.c_str(), &Info), 0);
        return Info.st_ino;
    }

    fs::path Wurzel;
    fs::path Ordner;
    std::string Pfad;
    TBytes Davor;
    ino_t Inode = 0;
    std::optional<TLese_Pacht> Pacht;
};

// Spieler1's save over the partner's file goes in place, where the open for
// writing meets the lease and gives EWOULDBLOCK at once: code 1, the file
// untouched and no temporary file left. Once the lease is gone the same save
// goes in place as always. Root instead renames a new file over it, which no
// lease stops: the lease stays with the old file.
TEST_F(Lesepacht, Das_Speichern_Ueber_Die_Datei_Des_Partners_Misslingt_Sofort)
{
    for (int Versuch = 0; Versuch < 2; ++Versuch) {
        SCOPED_TRACE("Versuch " + std::to_string(Versuch + 1));
        const auto Beginn = std::chrono::steady_clock::now();
        EXPECT_EQ(Als(Spieler1, 007, [&] { return Speichern(Pfad, 1); }), int(TFehler_Code::Erstellen));
        EXPECT_LT(std::chrono::steady_clock::now() - Beginn, 1s) << "the save does not wait for the lease";
        EXPECT_EQ(Inhalt(Pfad), Davor);
        EXPECT_EQ(Inode_Von(Pfad), Inode);
        EXPECT_EQ(Namen_In(Ordner), std::set<std::string>{Dateiname});
    }
    EXPECT_EQ(Speichern(Pfad, 2), int(TFehler_Code::Kein));
    EXPECT_NE(Inode_Von(Pfad), Inode);
    EXPECT_EQ(Als(Spieler2, 007, [&] { return Laden(Pfad, 2); }), int(TFehler_Code::Kein));

    Inode = Inode_Von(Pfad);
    Pacht.emplace(Pfad, Spieler2.Uid, Spieler2.Gid);
    ASSERT_TRUE(Pacht->Gehalten());
    EXPECT_EQ(Als(Spieler1, 007, [&] { return Speichern(Pfad, 3); }), int(TFehler_Code::Erstellen));
    Pacht.reset();
    EXPECT_EQ(Als(Spieler1, 007, [&] { return Speichern(Pfad, 3); }), int(TFehler_Code::Kein));
    EXPECT_EQ(Inode_Von(Pfad), Inode) << "written in place";
    EXPECT_EQ(Als(Spieler2, 007, [&] { return Laden(Pfad, 3); }), int(TFehler_Code::Kein));
}

// What the flow shows, one line a call, without what the screen reader is told.
class TProtokoll : public TSpiel_Anzeige {
public:
    void Letzter_Zug_Zeigen(std::optional<int> Spalte) override
    {
        Zeilen.push_back("Letzter Zug " + (Spalte ? std::to_string(*Spalte + 1) : std::string("-")));
    }
    void Spieler_Zeigen(char Zeichen) override { Zeilen.push_back(std::string("Spieler ") + Zeichen); }
    void Spalten_Freigeben(bool Frei) override { Zeilen.push_back(Frei ? "alle frei" : "alle gesperrt"); }
    void Spalte_Sperren(int Spalte) override { Zeilen.push_back("gesperrt " + std::to_string(Spalte + 1)); }
    void Zelle_Zeichnen(int Spalte, int Zeile) override
    {
        Zeilen.push_back("Zelle " + std::to_string(Spalte + 1) + "," + std::to_string(Zeile));
    }
    void Spielfeld_Zeichnen() override { Zeilen.push_back("Feld"); }
    void Sagen(const std::string&) override {}
    void Meldung(const std::string& Text) override { Zeilen.push_back("Meldung: " + Text); }
    void Dateifehler_Melden(TFehler_Code Code) override { Zeilen.push_back("Fehler " + std::to_string(int(Code))); }
    bool Bestaetigung_Erfragen(const std::string& Text) override
    {
        Zeilen.push_back("Frage: " + Text);
        return false;
    }

    TZeilen Zeilen;
};

// The lines that Arbeit gives, from a child process of the user's.
std::optional<TZeilen> Zeilen_Als(const TBenutzer& Wer, const std::function<TZeilen()>& Arbeit)
{
    int Rohr[2];
    if (::pipe(Rohr) != 0)
        return std::nullopt;
    const int Status = Als(Wer, 007, [&] {
        ::close(Rohr[0]);
        std::string Text;
        for (const std::string& Zeile : Arbeit())
            Text += Zeile + '\x1f';
        return ::write(Rohr[1], Text.data(), Text.size()) == ssize_t(Text.size()) ? 0 : 1;
    });
    ::close(Rohr[1]);
    std::string Text;
    char Puffer[4096];
    for (ssize_t n; (n = ::read(Rohr[0], Puffer, sizeof Puffer)) > 0;)
        Text.append(Puffer, std::size_t(n));
    ::close(Rohr[0]);
    if (Status != 0)
        return std::nullopt;
    TZeilen Zeilen;
    for (std::size_t Anfang = 0, Ende; (Ende = Text.find('\x1f', Anfang)) != std::string::npos; Anfang = Ende + 1)
        Zeilen.push_back(Text.substr(Anfang, Ende - Anfang));
    return Zeilen;
}

// Spieler1 loads the network game and moves in column 4 while the partner
// holds the lease. The move is taken back with a word why and no wait
// begins; a wait would find the partner's record still there, with yellow to
// move, and take it for the partner's answer. The file keeps that record.
TEST_F(Lesepacht, Der_Zug_Wird_Zurueckgenommen)
{
    const std::optional<TZeilen> Gezeigt = Zeilen_Als(Spieler1, [&] {
        TSpielstand Spielstand;
        char Spieler = 0;
        uint8_t SpielArt = SpielArt_Standard;
        bool SpielEnde = false;
        TFehler_Code Fehler = TFehler_Code::Kein;
        bool Warten_Ende = false;
        TPfad_Dateien Dateien((Ordner / "Normal.sav").string(), Pfad);
        TSystem_Uhr Uhr;
        TProtokoll Anzeige;
        TSpielablauf Ablauf({Spielstand, Spieler, SpielArt, SpielEnde, Fehler, Warten_Ende}, Dateien, Uhr, Anzeige);
        Ablauf.Laden(TSpielstand_Datei::Netzwerk);
        Anzeige.Zeilen.clear();
        if (Ablauf.Zug(3) == TZug_Folge::Warten) {
            Anzeige.Zeilen.push_back("Warten");
            Ablauf.Warten_Beginnen();
            if (Ablauf.Abfrage())
                Ablauf.Warten_Beendet();
        }
        Anzeige.Zeilen.push_back(std::string("Spieler ") + Spieler + ", am Zug " + Spielstand.AmZug);
        Anzeige.Zeilen.push_back(Spielstand.Feld == Vorher ? "Feld wie vorher" : "Feld anders");
        return Anzeige.Zeilen;
    });

    ASSERT_TRUE(Gezeigt);
    EXPECT_EQ(*Gezeigt, (TZeilen{"Letzter Zug 4", "Zelle 4,4", "Fehler 1", "Zelle 4,4", "Letzter Zug -",
                                 "Meldung: Der Zug wurde nicht an den Mitspieler übergeben: Die Spielstand-Datei "
                                 "im Netzwerk-Ordner konnte nicht gespeichert werden.\nDer Stein wurde "
                                 "zurückgenommen; versuchen Sie den Zug noch einmal.",
                                 "Spieler X, am Zug X", "Feld wie vorher"}));
    EXPECT_EQ(Inhalt(Pfad), Davor);
}

}
