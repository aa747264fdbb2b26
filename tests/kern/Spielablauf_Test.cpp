#include "Test_Dateien.h"
#include "Test_Feld.h"
#include "Test_Hilfen.h"

#include "kern/Satzdatei.h"
#include "kern/Spielablauf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

using TZeilen = std::vector<std::string>;

class TTest_Uhr : public TUhr {
public:
    std::chrono::steady_clock::time_point Jetzt() const override { return Zeit; }
    std::chrono::steady_clock::time_point Zeit{};
};

// What the flow showed, one line a call, and what the player answers. A box
// is open while Bei_Box runs.
class TProtokoll : public TSpiel_Anzeige {
public:
    void Letzter_Zug_Zeigen(std::optional<int> Spalte) override
    {
        Zeilen.push_back("Letzter Zug " + (Spalte ? std::to_string(*Spalte + 1) : std::string("-")));
    }
    void Spieler_Zeigen(char Zeichen) override { Zeilen.push_back(std::string("Spieler ") + Zeichen); }
    void Spalten_Freigeben(bool Frei) override
    {
        Knoepfe.assign(Spalten_Anzahl, Frei ? '1' : '0');
        Zeilen.push_back(Frei ? "alle frei" : "alle gesperrt");
    }
    void Spalte_Sperren(int Spalte) override
    {
        Knoepfe[std::size_t(Spalte)] = '0';
        Zeilen.push_back("gesperrt " + std::to_string(Spalte + 1));
    }
    void Zelle_Zeichnen(int Spalte, int Zeile) override
    {
        Zeilen.push_back("Zelle " + std::to_string(Spalte + 1) + "," + std::to_string(Zeile));
    }
    void Spielfeld_Zeichnen() override { Zeilen.push_back("Feld"); }
    void Sagen(const std::string& Text) override { Zeilen.push_back("Sagen: " + Text); }
    void Meldung(const std::string& Text) override { Box("Meldung: " + Text); }
    void Dateifehler_Melden(TFehler_Code Code) override { Box("Fehler " + std::to_string(int(Code))); }
    bool Bestaetigung_Erfragen(const std::string& Text) override
    {
        Box("Frage: " + Text);
        return Antwort;
    }

    // The lines without what the screen reader is told.
    TZeilen Gezeigt() const
    {
        TZeilen Ohne;
        for (const std::string& Zeile : Zeilen)
            if (Zeile.rfind("Sagen: ", 0) != 0)
                Ohne.push_back(Zeile);
        return Ohne;
    }

    TZeilen Zeilen;
    std::string Knoepfe = "0000000";
    bool Antwort = false;
    std::function<void()> Bei_Box;

private:
    void Box(const std::string& Zeile)
    {
        Zeilen.push_back(Zeile);
        if (Bei_Box)
            Bei_Box();
    }
};

// A share that still holds this machine's save back, over real files.
class TZurueckhaltende_Dateien : public TPfad_Dateien {
public:
    using TPfad_Dateien::TPfad_Dateien;
    bool Zurueckgehalten(TSpielstand_Datei) override { return true; }
};

// One machine's game: its globals, its two save files in a folder of its own,
// a clock the test moves and the record of what it showed.
class Spielablauf : public ::testing::Test {
protected:
    Spielablauf()
    {
        Spielstand.Feld = Leeres_Feld();
        Ablauf.Beginnen(Gelb, true);
        Anzeige.Zeilen.clear();
    }

    std::string Normal() const { return Ordner.Datei("Normal.sav"); }
    std::string Netzwerk() const { return Ordner.Datei("Netzwerk.sav"); }

    void Netzwerk_Spiel(char Ich = Gelb)
    {
        SpielArt = SpielArt_Netzwerk;
        Ablauf.Beginnen(Ich, true);
        Anzeige.Zeilen.clear();
    }

    // The partner's record, stamped as a save is.
    void Partner_Schreibt(const TFeld& Feld, char AmZug = Gelb, uint8_t Art = SpielArt_Netzwerk)
    {
        TSpielstand Stand;
        Stand.Feld = Feld;
        Stand.AmZug = AmZug;
        Stand.SpielArt = Art;
        ASSERT_EQ(Spielstand_Datei_Schreiben(Netzwerk(), Stand).Code, TFehler_Code::Kein);
    }

    TSpielstand Datei_Lesen(const std::string& Pfad)
    {
        const TGelesen<TSpielstand> Gelesen = Spielstand_Datei_Lesen(Pfad);
        EXPECT_EQ(Gelesen.Code, TFehler_Code::Kein);
        return Gelesen.Satz;
    }

    // Polls every 500 ms until one ends the wait; how many it took.
    int Warten_Bis_Ende(int Hoechstens = 20)
    {
        for (int Abfragen = 1; Abfragen <= Hoechstens; ++Abfragen) {
            if (Ablauf.Abfrage())
                return Abfragen;
            Uhr.Zeit += 500ms;
        }
        return 0;
    }

    TTemp_Ordner Ordner;
    TSpielstand Spielstand;
    char Spieler = 0;
    uint8_t SpielArt = SpielArt_Standard;
    bool SpielEnde = false;
    TFehler_Code Fehler = TFehler_Code::Kein;
    bool Warten_Ende = false;
    TZurueckhaltende_Dateien Dateien{Normal(), Netzwerk()};
    TPfad_Dateien Echte_Dateien{Normal(), Netzwerk()};
    TTest_Uhr Uhr;
    TProtokoll Anzeige;
    TSpielzustand Zustand{Spielstand, Spieler, SpielArt, SpielEnde, Fehler, Warten_Ende};
    TSpielablauf Ablauf{Zustand, Echte_Dateien, Uhr, Anzeige};
};

TEST_F(Spielablauf, Standardzug_Zeigt_Prueft_Wechselt_Und_Speichert_In_Dieser_Folge)
{
    std::vector<TFeld> Beim_Sieg;
    for (char Spalte : std::string("1212121")) {
        Anzeige.Bei_Box = [&] { Beim_Sieg.push_back(Datei_Lesen(Normal()).Feld); };
        EXPECT_EQ(Ablauf.Zug(Spalte - '1'), TZug_Folge::Fertig);
    }
    // The fourth yellow disc in column 1: the box first, with the board before
    // the winning move still on disk; then the turn changes and it is saved.
    EXPECT_EQ(Beim_Sieg, std::vector<TFeld>{Feld_Nach_Zuegen("121212")});
    const TZeilen Gezeigt = Anzeige.Gezeigt();
    const TZeilen Letzter_Zug(Gezeigt.end() - 5, Gezeigt.end());
    EXPECT_EQ(Letzter_Zug, (TZeilen{"Letzter Zug 1", "Zelle 1,2", "alle gesperrt",
                                    "Meldung: Spieler Gelb hat gewonnen!", "Spieler O"}));
    EXPECT_TRUE(SpielEnde);
    EXPECT_EQ(Spieler, Rot);
    const TSpielstand Gespeichert = Datei_Lesen(Normal());
    EXPECT_EQ(Gespeichert.Feld, Feld_Nach_Zuegen("1212121"));
    EXPECT_EQ(Gespeichert.AmZug, Rot);
    EXPECT_EQ(Gespeichert.SpielArt, SpielArt_Standard);
    EXPECT_EQ(Spielstand.Zeit, Gespeichert.Zeit);
    EXPECT_FALSE(std::filesystem::exists(Netzwerk()));
}

TEST_F(Spielablauf, Sechster_Stein_Sperrt_Die_Spalte_Vor_Dem_Zeichnen_Und_Ein_Voller_Zeigt_Nur_Die_Spalte)
{
    for (int i = 0; i < 5; ++i)
        Ablauf.ZeicheninSpalte(2, Gelb);
    Anzeige.Zeilen.clear();
    Ablauf.ZeicheninSpalte(2, Rot);
    Ablauf.ZeicheninSpalte(2, Gelb);
    EXPECT_EQ(Anzeige.Zeilen, (TZeilen{"Letzter Zug 3", "gesperrt 3", "Zelle 3,0", "Letzter Zug 3"}));
    EXPECT_EQ(Spielstand.Feld[Zelle(2, 0)], Rot);
}

// A line made with the last free cell is a win; a full board without a line
// of the mark is a draw, whatever the other mark has.
TEST_F(Spielablauf, Gewinn_Pruefen_Sieg_Vor_Unentschieden)
{
    // Full, with a yellow line along the top row and none of red.
    const TFeld Volle_Linie = Feld_Aus({"XXXXOOO", "OOOXXXO", "XXOOXXO", "OOXXOOX", "XXOOXXO", "OOXXOOX"});
    struct TFall {
        const char* Name;
        TFeld Feld;
        char Zeichen;
        const char* Meldung;
        bool Ende;
    } const Faelle[] = {
        {"nichts", Feld_Nach_Zuegen("4455"), Gelb, nullptr, false},
        {"Linie mit dem 42. Stein", Volle_Linie, Gelb, "Meldung: Spieler Gelb hat gewonnen!", true},
        {"voll ohne Linie", Feld_Aus({"XXOOXXO", "OOXXOOX", "XXOOXXO", "OOXXOOX", "XXOOXXO", "OOXXOOX"}), Gelb,
         "Meldung: Kein Spieler hat gewonnen!", true},
        {"voll, Linie nur des anderen", Volle_Linie, Rot, "Meldung: Kein Spieler hat gewonnen!", true},
    };
    for (const TFall& Fall : Faelle) {
        Spielstand.Feld = Fall.Feld;
        SpielEnde = !Fall.Ende;
        Anzeige.Zeilen.clear();
        bool Ende_Beim_Kasten = false;
        Anzeige.Bei_Box = [&] { Ende_Beim_Kasten = SpielEnde; };
        Ablauf.Gewinn_Pruefen(Fall.Zeichen);
        EXPECT_EQ(SpielEnde, Fall.Ende) << Fall.Name;
        if (!Fall.Meldung) {
            EXPECT_TRUE(Anzeige.Zeilen.empty()) << Fall.Name;
            continue;
        }
        EXPECT_EQ(Anzeige.Zeilen.back(), Fall.Meldung) << Fall.Name;
        const bool Sieg = std::string(Fall.Meldung).find("gewonnen!") != std::string::npos
                       && std::string(Fall.Meldung).find("Kein") == std::string::npos;
        // A win has ended the game and disabled every column before its box;
        // a draw sets SpielEnde only after the box is closed.
        EXPECT_EQ(Ende_Beim_Kasten, Sieg) << Fall.Name;
        EXPECT_EQ(Anzeige.Zeilen.front() == "alle gesperrt", Sieg) << Fall.Name;
    }
}

TEST_F(Spielablauf, Fehlgeschlagenes_Speichern_Meldet_Sich_Und_Das_Spiel_Geht_Weiter)
{
    TPfad_Dateien Ohne_Ordner(Ordner.Datei("fehlt/Normal.sav"), Ordner.Datei("fehlt/Netzwerk.sav"));
    TSpielablauf Ohne({Spielstand, Spieler, SpielArt, SpielEnde, Fehler, Warten_Ende}, Ohne_Ordner, Uhr, Anzeige);
    EXPECT_EQ(Ohne.Zug(3), TZug_Folge::Fertig);
    EXPECT_EQ(Anzeige.Gezeigt().back(), "Fehler 1");
    EXPECT_EQ(Fehler, TFehler_Code::Erstellen);
    EXPECT_EQ(Spielstand.Feld, Feld_Nach_Zuegen("4"));
    EXPECT_EQ(Spieler, Rot);
    EXPECT_EQ(Ohne.Zug(3), TZug_Folge::Fertig);
    EXPECT_EQ(Spielstand.Feld, Feld_Nach_Zuegen("44"));
}

TEST_F(Spielablauf, Netzwerkzug_Speichert_Vor_Der_Pruefung_Und_Behaelt_Die_Farbe)
{
    Netzwerk_Spiel();
    EXPECT_EQ(Ablauf.Zug(3), TZug_Folge::Warten);
    EXPECT_EQ(Spieler, Gelb);
    EXPECT_EQ(Anzeige.Gezeigt(), (TZeilen{"Letzter Zug 4", "Zelle 4,5"}));
    const TSpielstand Gespeichert = Datei_Lesen(Netzwerk());
    EXPECT_EQ(Gespeichert.AmZug, Rot);
    EXPECT_EQ(Gespeichert.SpielArt, SpielArt_Netzwerk);
    EXPECT_FALSE(std::filesystem::exists(Normal()));

    // The winning move is on disk when the box opens, and no wait follows.
    Spielstand.Feld = Feld_Nach_Zuegen("414141");
    TSpielstand Beim_Kasten;
    Anzeige.Bei_Box = [&] { Beim_Kasten = Datei_Lesen(Netzwerk()); };
    EXPECT_EQ(Ablauf.Zug(3), TZug_Folge::Fertig);
    EXPECT_EQ(Beim_Kasten.Feld, Feld_Nach_Zuegen("4141414"));
    EXPECT_EQ(Beim_Kasten.AmZug, Rot);
    EXPECT_TRUE(SpielEnde);
}

TEST_F(Spielablauf, Abfrage_Uebernimmt_Nur_Den_Netzwerkzug_Des_Partners)
{
    Netzwerk_Spiel();
    Ablauf.Zug(3);
    Ablauf.Warten_Beginnen();
    EXPECT_FALSE(Ablauf.Abfrage()) << "the own record names the partner";
    EXPECT_FALSE(Warten_Ende);
    Partner_Schreibt(Feld_Nach_Zuegen("43"), Gelb, SpielArt_Standard);
    EXPECT_FALSE(Ablauf.Abfrage()) << "a standard record is no move of the partner";
    Partner_Schreibt(Feld_Nach_Zuegen("43"));
    EXPECT_TRUE(Ablauf.Abfrage());
    EXPECT_TRUE(Warten_Ende);
    EXPECT_EQ(Fehler, TFehler_Code::Kein);
    EXPECT_EQ(Spielstand.Feld, Feld_Nach_Zuegen("43"));
    EXPECT_TRUE(Anzeige.Gezeigt().empty() || Anzeige.Gezeigt().back() != "Feld") << "drawn only after the wait";

    Anzeige.Zeilen.clear();
    Ablauf.Warten_Beendet();
    EXPECT_EQ(Anzeige.Zeilen, (TZeilen{"Feld", "Sagen: Rot in Spalte 3, Reihe 1. Gelb ist am Zug."}));
}

TEST_F(Spielablauf, Nach_Dem_Warten_Volle_Spalten_Gesperrt_Und_Der_Partner_Geprueft)
{
    Netzwerk_Spiel();
    Spielstand.Feld = Feld_Nach_Zuegen("111114");
    Ablauf.Zug(3);
    Ablauf.Warten_Beginnen();
    Partner_Schreibt(Feld_Nach_Zuegen("11111441"));
    ASSERT_EQ(Warten_Bis_Ende(), 1);
    Anzeige.Zeilen.clear();
    Ablauf.Warten_Beendet();
    EXPECT_EQ(Anzeige.Gezeigt(), (TZeilen{"Feld", "gesperrt 1"}));
    EXPECT_FALSE(SpielEnde);

    Spielstand.Feld = Feld_Nach_Zuegen("717161");
    Ablauf.Zug(1);
    Ablauf.Warten_Beginnen();
    Partner_Schreibt(Feld_Nach_Zuegen("71716121"));
    ASSERT_EQ(Warten_Bis_Ende(), 1);
    Anzeige.Zeilen.clear();
    Ablauf.Warten_Beendet();
    EXPECT_EQ(Anzeige.Gezeigt(), (TZeilen{"Feld", "alle gesperrt", "Meldung: Spieler Rot hat gewonnen!"}));
    EXPECT_TRUE(SpielEnde);
}

// Reads that fail are held back until they have failed for 1.5 s in a row:
// the fourth poll, 1.5 s after the first, reports the failure and ends the
// wait; a read that succeeds in between starts the row again.
TEST_F(Spielablauf, Lesefehler_Werden_Anderthalb_Sekunden_Zurueckgehalten)
{
    struct TFall {
        const char* Name;
        std::function<void(const std::string&)> Verderben;
        TFehler_Code Code;
    } const Faelle[] = {
        {"falsche Zeit",
         [](const std::string& Pfad) {
             std::filesystem::last_write_time(Pfad, std::filesystem::last_write_time(Pfad) + std::chrono::minutes(7));
         },
         TFehler_Code::Geaendert},
        {"halb geschrieben", [](const std::string& Pfad) { std::filesystem::resize_file(Pfad, 47); },
         TFehler_Code::Lesen},
        {"leer", [](const std::string& Pfad) { std::filesystem::resize_file(Pfad, 0); }, TFehler_Code::Lesen},
        {"Verzeichnis",
         [](const std::string& Pfad) {
             std::filesystem::remove(Pfad);
             std::filesystem::create_directory(Pfad);
         },
         TFehler_Code::Oeffnen},
        {"fehlt", [](const std::string& Pfad) { std::filesystem::remove(Pfad); }, TFehler_Code::Oeffnen},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        std::filesystem::remove_all(Netzwerk());
        Netzwerk_Spiel();
        Ablauf.Zug(3);
        Ablauf.Warten_Beginnen();
        Anzeige.Zeilen.clear();
        Fall.Verderben(Netzwerk());
        const TFeld Eigenes = Spielstand.Feld;
        bool Fehler_Beim_Kasten = false;
        Anzeige.Bei_Box = [&] { Fehler_Beim_Kasten = Fehler == Fall.Code; };
        for (int Abfrage = 1; Abfrage <= 3; ++Abfrage) {
            EXPECT_FALSE(Ablauf.Abfrage()) << Abfrage;
            EXPECT_EQ(Fehler, TFehler_Code::Kein) << Abfrage;
            EXPECT_FALSE(Warten_Ende);
            Uhr.Zeit += 500ms;
        }
        EXPECT_TRUE(Anzeige.Gezeigt().empty());
        EXPECT_TRUE(Ablauf.Abfrage());
        EXPECT_TRUE(Warten_Ende);
        EXPECT_EQ(Fehler, Fall.Code);
        EXPECT_TRUE(Fehler_Beim_Kasten) << "Fehler is set before the box opens";
        EXPECT_EQ(Anzeige.Gezeigt(), TZeilen{"Fehler " + std::to_string(int(Fall.Code))});
        EXPECT_EQ(Spielstand.Feld, Eigenes);

        Anzeige.Zeilen.clear();
        Anzeige.Knoepfe = "1111111";
        Ablauf.Warten_Beendet();
        EXPECT_EQ(Anzeige.Zeilen, TZeilen{"alle gesperrt"}) << "no redraw, no test";
        EXPECT_FALSE(SpielEnde);
        Anzeige.Bei_Box = nullptr;
        Anzeige.Zeilen.clear();
    }
}

TEST_F(Spielablauf, Lesefehler_Der_Vergeht_Endet_Nichts)
{
    Netzwerk_Spiel();
    Ablauf.Zug(3);
    Ablauf.Warten_Beginnen();
    Anzeige.Zeilen.clear();
    // A half-written file for three polls, then the partner's whole record.
    std::filesystem::resize_file(Netzwerk(), 47);
    for (int Abfrage = 0; Abfrage < 3; ++Abfrage) {
        EXPECT_FALSE(Ablauf.Abfrage());
        Uhr.Zeit += 500ms;
    }
    Partner_Schreibt(Feld_Nach_Zuegen("43"));
    EXPECT_TRUE(Ablauf.Abfrage());
    EXPECT_EQ(Fehler, TFehler_Code::Kein);
    EXPECT_TRUE(Anzeige.Gezeigt().empty());

    // A good read in a row of failures starts the 1.5 s again.
    Ablauf.Zug(0);
    Ablauf.Warten_Beginnen();
    std::filesystem::resize_file(Netzwerk(), 0);
    EXPECT_FALSE(Ablauf.Abfrage());
    Uhr.Zeit += 1000ms;
    EXPECT_FALSE(Ablauf.Abfrage());
    Partner_Schreibt(Feld_Nach_Zuegen("431"), Rot);
    Uhr.Zeit += 500ms;
    EXPECT_FALSE(Ablauf.Abfrage());
    std::filesystem::resize_file(Netzwerk(), 0);
    Uhr.Zeit += 500ms;
    EXPECT_FALSE(Ablauf.Abfrage());
    Uhr.Zeit += 1000ms;
    EXPECT_FALSE(Ablauf.Abfrage()) << "1 s after the row began again";
    Uhr.Zeit += 500ms;
    EXPECT_TRUE(Ablauf.Abfrage());
    EXPECT_EQ(Fehler, TFehler_Code::Lesen);
}

// No failure has been shown when the player gives up after a failure that
// was held back: the wait ends as any "Ja" without the partner's move, and the
// next wait holds its own first failure back again. The partner's move that
// arrives while the question is open after such a failure is taken over.
TEST_F(Spielablauf, Aufgeben_Nach_Zurueckgehaltenem_Lesefehler)
{
    Netzwerk_Spiel();
    Ablauf.Zug(3);
    Ablauf.Warten_Beginnen();
    std::filesystem::resize_file(Netzwerk(), 0);
    EXPECT_FALSE(Ablauf.Abfrage());
    Uhr.Zeit += 1400ms;
    Anzeige.Antwort = true;
    EXPECT_TRUE(Ablauf.Warten_Schliessen());
    EXPECT_EQ(Fehler, TFehler_Code::Kein);
    Anzeige.Zeilen.clear();
    Ablauf.Warten_Beendet();
    EXPECT_EQ(Anzeige.Gezeigt(), TZeilen{"Feld"});

    Partner_Schreibt(Feld_Nach_Zuegen("43"));
    Ablauf.Laden(TSpielstand_Datei::Netzwerk);
    Ablauf.Zug(0);
    Ablauf.Warten_Beginnen();
    std::filesystem::resize_file(Netzwerk(), 0);
    Anzeige.Zeilen.clear();
    for (int Abfrage = 0; Abfrage < 3; ++Abfrage) {
        EXPECT_FALSE(Ablauf.Abfrage()) << Abfrage;
        Uhr.Zeit += 500ms;
    }
    EXPECT_TRUE(Anzeige.Zeilen.empty());

    Anzeige.Antwort = false;
    Anzeige.Bei_Box = [&] {
        Partner_Schreibt(Feld_Nach_Zuegen("4312"));
        Ablauf.Abfrage();
    };
    EXPECT_TRUE(Ablauf.Warten_Schliessen());
    Anzeige.Bei_Box = nullptr;
    EXPECT_EQ(Fehler, TFehler_Code::Kein);
    EXPECT_EQ(Spielstand.Feld, Feld_Nach_Zuegen("4312"));
}

// The close query of the wait: a poll that ended the wait lets it close
// without a question; otherwise only "Ja" does, or a poll that ends the wait
// while the question is open.
TEST_F(Spielablauf, Schliessen_Des_Wartens)
{
    Netzwerk_Spiel();
    Ablauf.Zug(3);
    Ablauf.Warten_Beginnen();
    Anzeige.Knoepfe = "1111111";

    Anzeige.Antwort = false;
    EXPECT_FALSE(Ablauf.Warten_Schliessen());
    EXPECT_EQ(Anzeige.Knoepfe, "1111111");
    EXPECT_EQ(Anzeige.Zeilen.back(),
              "Frage: Der Mitspieler hat noch nicht reagiert!\nMöchten Sie das Spiel jetzt abbrechen?");

    // "Nein" while a poll found the partner's move during the question.
    Partner_Schreibt(Feld_Nach_Zuegen("43"));
    Anzeige.Bei_Box = [&] { Ablauf.Abfrage(); };
    EXPECT_TRUE(Ablauf.Warten_Schliessen());
    EXPECT_EQ(Anzeige.Knoepfe, "1111111");
    Anzeige.Bei_Box = nullptr;

    Anzeige.Zeilen.clear();
    EXPECT_TRUE(Ablauf.Warten_Schliessen()) << "the wait has ended: no question";
    EXPECT_TRUE(Anzeige.Zeilen.empty());

    Ablauf.Zug(0);
    Ablauf.Warten_Beginnen();
    Anzeige.Antwort = true;
    EXPECT_TRUE(Ablauf.Warten_Schliessen());
    EXPECT_EQ(Anzeige.Knoepfe, "0000000");
    // Given up before the partner moved: the own board drawn again, the own
    // mark tested again, nothing new.
    Anzeige.Zeilen.clear();
    Ablauf.Warten_Beendet();
    EXPECT_EQ(Anzeige.Gezeigt(), TZeilen{"Feld"});
    EXPECT_EQ(Spielstand.Feld, Feld_Nach_Zuegen("431"));
}

// davfs2 with its default settings holds a save back for ten seconds after
// every open: the player is told once per wait, 5 s after it began, and the
// wait goes on.
TEST_F(Spielablauf, Zurueckgehaltener_Zug_Wird_Einmal_Je_Warten_Gemeldet)
{
    TSpielablauf Zurueck(Zustand, Dateien, Uhr, Anzeige);
    const std::string Hinweis = "Meldung: Der eigene Zug ist nach 5 Sekunden noch nicht im Netzwerk-Ordner "
                                "angekommen: Der WebDAV-Client (davfs2) hält die Spielstand-Datei zurück, der "
                                "Mitspieler sieht den Zug nicht.\nTragen Sie „delay_upload 0“ in die davfs2.conf "
                                "ein, binden Sie den Ordner neu ein und beginnen Sie ein neues Spiel.";
    Netzwerk_Spiel();
    for (int Warten = 0; Warten < 2; ++Warten) {
        // The partner's disc between the two moves.
        if (Warten == 1)
            Spielstand.Feld[Zelle(6, 5)] = Rot;
        Zurueck.Zug(Warten);
        Zurueck.Warten_Beginnen();
        Anzeige.Zeilen.clear();
        for (int Abfrage = 0; Abfrage < 30; ++Abfrage) {
            EXPECT_FALSE(Zurueck.Abfrage());
            if (Abfrage < 10) {
                EXPECT_TRUE(Anzeige.Zeilen.empty()) << Abfrage;
            }
            Uhr.Zeit += 500ms;
        }
        EXPECT_EQ(Anzeige.Zeilen, TZeilen{Hinweis}) << "wait " << Warten;
    }
}

TEST_F(Spielablauf, Laden_Uebernimmt_Stand_Zug_Und_Spielart)
{
    // Missing: told, and nothing changes.
    const TFeld Vorher = Spielstand.Feld = Feld_Nach_Zuegen("4");
    Ablauf.Laden(TSpielstand_Datei::Netzwerk);
    EXPECT_EQ(Anzeige.Zeilen, TZeilen{"Meldung: Netzwerk-Spielstand nicht gefunden!"});
    EXPECT_EQ(Fehler, TFehler_Code::Nicht_Gefunden);
    Ablauf.Laden(TSpielstand_Datei::Normal);
    EXPECT_EQ(Anzeige.Zeilen.back(), "Meldung: Spielstand nicht gefunden!");
    EXPECT_EQ(Spielstand.Feld, Vorher);

    // Changed: its error box, and nothing changes.
    Partner_Schreibt(Feld_Nach_Zuegen("4455"), Gelb);
    std::filesystem::last_write_time(Netzwerk(),
                                     std::filesystem::last_write_time(Netzwerk()) + std::chrono::minutes(7));
    Anzeige.Zeilen.clear();
    Ablauf.Laden(TSpielstand_Datei::Netzwerk);
    EXPECT_EQ(Anzeige.Zeilen, TZeilen{"Fehler 7"});
    EXPECT_EQ(Fehler, TFehler_Code::Geaendert);
    EXPECT_EQ(Spielstand.Feld, Vorher);

    Partner_Schreibt(Feld_Nach_Zuegen("1111114"), Rot);
    Anzeige.Zeilen.clear();
    Anzeige.Knoepfe = "0000000";
    Ablauf.Laden(TSpielstand_Datei::Netzwerk);
    EXPECT_EQ(Fehler, TFehler_Code::Kein);
    EXPECT_EQ(Anzeige.Gezeigt(), (TZeilen{"Feld", "Spieler O", "alle frei", "gesperrt 1", "Letzter Zug -"}));
    EXPECT_EQ(Anzeige.Knoepfe, "0111111");
    EXPECT_EQ(Spieler, Rot);
    EXPECT_EQ(SpielArt, SpielArt_Netzwerk);
    EXPECT_EQ(Spielstand.Feld, Feld_Nach_Zuegen("1111114"));
    // The next move of the joining machine goes to the network file.
    EXPECT_EQ(Ablauf.Zug(2), TZug_Folge::Warten);
    EXPECT_EQ(Datei_Lesen(Netzwerk()).AmZug, Gelb);
}

}

namespace {

// A partner's record that names this machine to move but is no move of the
// partner's on the board this machine left is told and never taken over; one
// that no game can hold is refused as a record that cannot be read, 1.5 s
// later, as any failed read. Either way the wait ends with every column off.
TEST_F(Spielablauf, Was_Das_Spiel_Nicht_Fortsetzt_Wird_Nicht_Uebernommen)
{
    const std::string Anfang = "Meldung: Der Spielstand im Netzwerk-Ordner setzt das Spiel nicht fort: ";
    const std::string Ende = "\nDas Spiel ist auf diesem Rechner beendet.";
    const std::string Veraendert = "Steine, die schon auf dem Spielfeld lagen, fehlen oder haben eine andere Farbe.";
    // Yellow's own move in column 4 leaves this board for the partner.
    const TFeld Eigenes = Feld_Nach_Zuegen("44334");
    TFeld Umgefaerbt = Eigenes;
    Umgefaerbt[Zelle(3, 3)] = Rot;
    TFeld Ausgetauscht = Feld_Nach_Zuegen("4433");
    Ausgetauscht[Zelle(0, 5)] = Rot;
    Ausgetauscht[Zelle(6, 5)] = Rot;
    TFeld Schwebend = Eigenes;
    Schwebend[Zelle(0, 0)] = Rot;
    TFeld Zwei_Rote = Eigenes;
    Zwei_Rote[Zelle(0, 5)] = Rot;
    Zwei_Rote[Zelle(6, 5)] = Rot;
    TFeld Vier_Rote = Eigenes;
    for (int Zeile = 2; Zeile < 6; ++Zeile)
        Vier_Rote[Zelle(1, Zeile)] = Rot;
    TFeld Gelb_Hat_Vier = Eigenes;
    for (int Spalte : {0, 1})
        Gelb_Hat_Vier[Zelle(Spalte, 5)] = Gelb;
    for (int Spalte : {4, 5, 6})
        Gelb_Hat_Vier[Zelle(Spalte, 5)] = Rot;
    struct TFall {
        const char* Name;
        TFeld Nachher;
        std::string Meldung;
    } const Faelle[] = {
        {"eigener Stein gelöscht, zwei rote dazu", Ausgetauscht, "Fehler 4"},
        {"zwei rote auf einmal", Zwei_Rote, Anfang + "Es sind 2 Steine auf einmal hinzugekommen." + Ende},
        {"eigener Stein umgefärbt", Umgefaerbt, Anfang + Veraendert + Ende},
        {"zurückgespult", Leeres_Feld(), Anfang + Veraendert + Ende},
        {"kein neuer Stein", Eigenes, "Fehler 4"},
        {"neues Spiel des Partners", Feld_Nach_Zuegen("6", Rot),
         "Meldung: Der Mitspieler hat ein neues Netzwerk-Spiel begonnen.\nSie können daran teilnehmen, indem Sie es "
         "über „Spiel“, „Laden“, „Netzwerk-Spiel“ laden."},
        {"schwebender Stein", Schwebend, "Fehler 4"},
        {"vier rote auf einmal", Vier_Rote, "Fehler 4"},
        {"Gelb hat schon vier", Gelb_Hat_Vier, "Fehler 4"},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        Netzwerk_Spiel();
        Spielstand.Feld = Feld_Nach_Zuegen("4433");
        Ablauf.Zug(3);
        ASSERT_EQ(Spielstand.Feld, Eigenes);
        Ablauf.Warten_Beginnen();
        Anzeige.Zeilen.clear();
        Anzeige.Knoepfe = "1111111";
        TSpielstand Partner;
        Partner.Feld = Fall.Nachher;
        Partner.AmZug = Gelb;
        Partner.SpielArt = SpielArt_Netzwerk;
        const TSpielstand_Bytes Bytes = Spielstand_Packen(Partner);
        ASSERT_TRUE(Gestempelt_Ablegen(Netzwerk(), Bytes.data(), Bytes.size()));

        ASSERT_GT(Warten_Bis_Ende(), 0);
        EXPECT_EQ(Anzeige.Gezeigt(), TZeilen{Fall.Meldung});
        EXPECT_EQ(Spielstand.Feld, Eigenes);
        Ablauf.Warten_Beendet();
        EXPECT_EQ(Anzeige.Knoepfe, "0000000");
        EXPECT_FALSE(SpielEnde);
        EXPECT_EQ(Inhalt(Netzwerk()), TBytes(Bytes.begin(), Bytes.end())) << "nothing written";
        EXPECT_FALSE(std::filesystem::exists(Normal()));
    }
}

// Whatever mode the network file's record names, loading it makes a network
// game: the moves that follow go to the network file, never to the normal
// one, which holds another game.
TEST_F(Spielablauf, Netzwerk_Spielstand_Wird_Als_Netzwerkspiel_Geladen)
{
    Spielstand.Feld = Feld_Nach_Zuegen("112233");
    Spielstand.AmZug = Gelb;
    Spielstand.SpielArt = SpielArt_Standard;
    ASSERT_EQ(Spielstand_Datei_Schreiben(Normal(), Spielstand).Code, TFehler_Code::Kein);
    const TBytes Normal_Vorher = Inhalt(Normal());
    for (const uint8_t Art : {SpielArt_Standard, SpielArt_Keine, uint8_t(9)}) {
        Partner_Schreibt(Feld_Nach_Zuegen("4"), Rot, Art);
        Ablauf.Laden(TSpielstand_Datei::Netzwerk);
        EXPECT_EQ(SpielArt, SpielArt_Netzwerk) << int(Art);
        EXPECT_EQ(Spieler, Rot);
        EXPECT_EQ(Ablauf.Zug(2), TZug_Folge::Warten);
        EXPECT_EQ(Spieler, Rot) << "a network game keeps this machine's colour";
        const TSpielstand Geschrieben = Datei_Lesen(Netzwerk());
        EXPECT_EQ(Geschrieben.Feld, Feld_Nach_Zuegen("43"));
        EXPECT_EQ(Geschrieben.SpielArt, SpielArt_Netzwerk);
        EXPECT_EQ(Inhalt(Normal()), Normal_Vorher);
    }
}

// A move that could not be saved to the network file is not handed over: no
// wait, which would take the record before it for the partner's move. The
// disc goes again, the labels and buttons as before the move, and the player
// can try once more.
TEST_F(Spielablauf, Nicht_Gespeicherter_Netzwerkzug_Wird_Zurueckgenommen)
{
    TPfad_Dateien Kaputt(Normal(), Ordner.Datei("fehlt/Netzwerk.sav"));
    TSpielablauf Ohne(Zustand, Kaputt, Uhr, Anzeige);
    SpielArt = SpielArt_Netzwerk;
    Ohne.Beginnen(Rot, true);
    Spielstand.Feld = Feld_Nach_Zuegen("11111");
    Ohne.ZeicheninSpalte(1, Leer);
    Anzeige.Knoepfe = "1111111";
    Anzeige.Zeilen.clear();
    EXPECT_EQ(Ohne.Zug(0), TZug_Folge::Fertig);
    EXPECT_EQ(
        Anzeige.Gezeigt(),
        (TZeilen{"Letzter Zug 1", "gesperrt 1", "Zelle 1,0", "Fehler 1", "Zelle 1,0", "Letzter Zug 2", "alle frei",
                 "Meldung: Der Zug wurde nicht an den Mitspieler übergeben: Die Spielstand-Datei "
                 "im Netzwerk-Ordner konnte nicht gespeichert werden.\nDer Stein wurde "
                 "zurückgenommen; versuchen Sie den Zug noch einmal."}));
    EXPECT_EQ(Spielstand.Feld, Feld_Nach_Zuegen("11111"));
    EXPECT_EQ(Spielstand.AmZug, Rot);
    EXPECT_EQ(Spieler, Rot);
    EXPECT_EQ(Anzeige.Knoepfe, "1111111") << "column 1 is open again";
    EXPECT_FALSE(SpielEnde);

    // A win that could not be saved is no win yet.
    Spielstand.Feld = Feld_Nach_Zuegen("4545454", Rot);
    EXPECT_EQ(Ohne.Zug(3), TZug_Folge::Fertig);
    EXPECT_FALSE(SpielEnde);
    EXPECT_EQ(Anzeige.Gezeigt().back().rfind("Meldung: Der Zug wurde nicht", 0), 0u);
}

}

// A conflict copy of the network file that a sync tool leaves during the
// wait is told once, with the move it holds and the board the file holds;
// the copies that the first look of the run found are those of earlier games.
TEST_F(Spielablauf, Konfliktkopie_Wird_Einmal_Gemeldet)
{
    const std::string Alt = "Netzwerk.sync-conflict-20260101-120000-ALTALTA.sav";
    const std::string Neu = "Netzwerk.sync-conflict-20270104-233012-7QKJ3MA.sav";
    TSpielstand Frueher;
    Frueher.Feld = Feld_Nach_Zuegen("1");
    Frueher.AmZug = Rot;
    Frueher.SpielArt = SpielArt_Netzwerk;
    ASSERT_EQ(Spielstand_Datei_Schreiben(Ordner.Datei(Alt), Frueher).Code, TFehler_Code::Kein);
    Netzwerk_Spiel();
    ASSERT_EQ(Ablauf.Zug(3), TZug_Folge::Warten);
    Ablauf.Warten_Beginnen();
    Anzeige.Zeilen.clear();
    EXPECT_FALSE(Ablauf.Abfrage());
    // Yellow's move in column 3, saved at the same time by the other machine.
    TSpielstand Verloren;
    Verloren.Feld = Feld_Nach_Zuegen("3");
    Verloren.AmZug = Rot;
    Verloren.SpielArt = SpielArt_Netzwerk;
    ASSERT_EQ(Spielstand_Datei_Schreiben(Ordner.Datei(Neu), Verloren).Code, TFehler_Code::Kein);
    for (int Abfrage = 0; Abfrage < 3 * Konfliktsuche_Abfragen; ++Abfrage) {
        Uhr.Zeit += 500ms;
        EXPECT_FALSE(Ablauf.Abfrage());
    }
    EXPECT_EQ(Anzeige.Gezeigt(),
              TZeilen{"Meldung: Beide Rechner haben zugleich im Netzwerk-Ordner gespeichert: Der Zug "
                      "von Spieler Gelb in Spalte 3 ist dabei verloren gegangen.\nDer "
                      "Synchronisationsdienst hat ihn in der Konfliktkopie „"
                      + Neu + "“ abgelegt."});
}
