// A network save in the two-second step of the record it replaces, as a
// quick answer to the partner's move: a sync tool that tells a change by the
// file's time and size would never send it, since every record of a kind has
// one size.
#include "kern/Dateidienste.h"
#include "kern/Dateisystem.h"
#include "kern/Satzdatei.h"
#include "Test_Hilfen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

namespace {

std::time_t Dateizeit(const std::string& Pfad)
{
    const TAntwort<TDatei_Info> Info = Pfad_Info(Pfad);
    EXPECT_EQ(Info.Fehlernummer, 0) << Pfad;
    return Info.Wert.Geaendert;
}

double Sekunden_Seit(std::chrono::steady_clock::time_point Anfang)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Anfang).count();
}

TSpielstand Zug(char Zeichen)
{
    TSpielstand Spielstand;
    Spielstand.Feld.fill(Leer);
    Spielstand.Feld[Zelle(3, 5)] = Zeichen;
    Spielstand.AmZug = Zeichen == Gelb ? Rot : Gelb;
    Spielstand.SpielArt = SpielArt_Netzwerk;
    return Spielstand;
}

}

// Each answer right after the record before it: the file's time moves on, by
// one step at most, and the stamp in the file and in the caller's record is
// that time's.
TEST(Gleicher_Schritt, Jede_Antwort_Aendert_Die_Dateizeit)
{
    const TTemp_Ordner Ordner;
    ASSERT_FALSE(Ordner.Pfad().empty());
    const std::string Pfad = Ordner.Datei("KR - Spielstand - Netzwerk.sav");
    ASSERT_EQ(Spielstand_Datei_Schreiben(Pfad, Zug(Gelb), true).Code, TFehler_Code::Kein);
    int Im_Selben_Schritt = 0;
    for (int Antwort = 0; Antwort < 4; ++Antwort) {
        SCOPED_TRACE(Antwort);
        const std::time_t Vorher = Dateizeit(Pfad);
        Im_Selben_Schritt += Zeitstempel_Jetzt().Dateizeit == Vorher;
        const auto Anfang = std::chrono::steady_clock::now();
        TSpielstand Spielstand = Zug(Antwort % 2 ? Gelb : Rot);
        const TSchreib_Ergebnis Geschrieben = Spielstand_Datei_Schreiben(Pfad, Spielstand, true);
        ASSERT_EQ(Geschrieben.Code, TFehler_Code::Kein);
        EXPECT_LT(Sekunden_Seit(Anfang), 2.2) << "one step at most";
        const std::time_t Nachher = Dateizeit(Pfad);
        EXPECT_NE(Nachher, Vorher);
        EXPECT_EQ(Geschrieben.Stempel, Zeitstempel_Aus(Nachher).Dos);
        Spielstand.Zeit = Geschrieben.Stempel;
        const TGelesen<TSpielstand> Gelesen = Spielstand_Datei_Lesen(Pfad);
        EXPECT_EQ(Gelesen.Code, TFehler_Code::Kein);
        EXPECT_EQ(Spielstand_Packen(Gelesen.Satz), Spielstand_Packen(Spielstand));
    }
    // The first answer comes milliseconds after the save before it.
    EXPECT_GE(Im_Selben_Schritt, 1);
}

// A record of an earlier step is replaced at once, with the stamp of now;
// so is any record by a save that is not the network save's, such as a
// standard game's two players taking turns at one machine.
TEST(Gleicher_Schritt, Sonst_Wartet_Nichts)
{
    const TTemp_Ordner Ordner;
    ASSERT_FALSE(Ordner.Pfad().empty());
    const std::string Pfad = Ordner.Datei("KR - Spielstand - Netzwerk.sav");
    for (int Versuch = 0; Versuch < 3; ++Versuch) {
        const TZeitstempel Frueher = Zeitstempel_Aus(std::time(nullptr) - 2);
        const TBytes Alt = Spielstand_Mit(Frueher.Dos);
        ASSERT_TRUE(Datei_Ablegen(Pfad, Alt.data(), Alt.size(), Frueher.Dateizeit));
        const TZeitstempel Jetzt = Zeitstempel_Jetzt();
        const auto Anfang = std::chrono::steady_clock::now();
        const TSchreib_Ergebnis Netzwerk = Spielstand_Datei_Schreiben(Pfad, Zug(Rot), true);
        ASSERT_EQ(Netzwerk.Code, TFehler_Code::Kein);
        const TSchreib_Ergebnis Standard = Spielstand_Datei_Schreiben(Pfad, Zug(Gelb));
        ASSERT_EQ(Standard.Code, TFehler_Code::Kein);
        const double Dauer = Sekunden_Seit(Anfang);
        // Unless the clock passed a step meanwhile, both took the step they began in.
        if (Zeitstempel_Jetzt().Dateizeit == Jetzt.Dateizeit) {
            EXPECT_EQ(Netzwerk.Stempel, Jetzt.Dos);
            EXPECT_EQ(Standard.Stempel, Jetzt.Dos);
            EXPECT_LT(Dauer, 0.5);
            return;
        }
    }
    GTEST_SKIP() << "the clock passed a step during each save";
}
