// Records written in one time zone and read in another: two machines of a
// network game far apart, and a laptop that took its options and its saved
// game abroad. The process changes its zone between the write and the read;
// a Windows process under Wine keeps the zone it was started with, so these
// run on Linux (the Windows build meets Linux in another zone in the mixed
// games of tests/netzwerk/Netzwerk_Zwei_Rechner.cpp).
#include "kern/Dateidienste.h"
#include "kern/Datensatz.h"
#include "kern/DosZeit.h"
#include "kern/Satzdatei.h"
#include "Test_Hilfen.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

enum class TSatz_Art { Netzwerk, Standard, Optionen };

struct TZonen_Paar {
    const char* Schreiber;
    const char* Leser;
};

// Both signs, whole, half and three-quarter hours, zones with daylight saving
// against zones without, and the pair furthest apart.
const TZonen_Paar Paare[] = {
    {"Europe/Berlin", "America/New_York"}, {"America/New_York", "Europe/Berlin"},
    {"Asia/Kathmandu", "Europe/London"},   {"Europe/London", "Asia/Kathmandu"},
    {"Asia/Kolkata", "Europe/Berlin"},     {"America/Los_Angeles", "Europe/Berlin"},
    {"Australia/Lord_Howe", "UTC"},        {"Pacific/Chatham", "America/St_Johns"},
    {"Pacific/Marquesas", "Asia/Tokyo"},   {"Pacific/Kiritimati", "Pacific/Pago_Pago"},
};

std::string Name(TSatz_Art Art)
{
    switch (Art) {
    case TSatz_Art::Netzwerk: return "Netzwerk-Spiel";
    case TSatz_Art::Standard: return "Standard-Spiel";
    case TSatz_Art::Optionen: return "Optionen";
    }
    return {};
}

TBytes Satz(TSatz_Art Art, int32_t Zeit)
{
    if (Art == TSatz_Art::Optionen) {
        const auto Bytes = Optionen_Packen({Zeit, "/home/spiel/", "/mnt/netz/"});
        return TBytes(Bytes.begin(), Bytes.end());
    }
    TSpielstand Spielstand;
    Spielstand.Zeit = Zeit;
    Spielstand.Feld.fill(Leer);
    Spielstand.Feld[Zelle(3, 5)] = Gelb;
    Spielstand.AmZug = Rot;
    Spielstand.SpielArt = Art == TSatz_Art::Netzwerk ? SpielArt_Netzwerk : SpielArt_Standard;
    const auto Bytes = Spielstand_Packen(Spielstand);
    return TBytes(Bytes.begin(), Bytes.end());
}

// The verified read of the record file, as loading, the wait and the start-up
// do it; on success the record read must be the one written.
TFehler_Code Lesen(TSatz_Art Art, const std::string& Pfad, const TBytes& Erwartet)
{
    if (Art == TSatz_Art::Optionen) {
        const TGelesen<TOptionen_Datensatz> Optionen = Optionen_Datei_Lesen(Pfad);
        if (Optionen.Code == TFehler_Code::Kein) {
            const auto Bytes = Optionen_Packen(Optionen.Satz);
            EXPECT_EQ(TBytes(Bytes.begin(), Bytes.end()), Erwartet);
        }
        return Optionen.Code;
    }
    const TGelesen<TSpielstand> Spielstand = Spielstand_Datei_Lesen(Pfad);
    if (Spielstand.Code == TFehler_Code::Kein) {
        const auto Bytes = Spielstand_Packen(Spielstand.Satz);
        EXPECT_EQ(TBytes(Bytes.begin(), Bytes.end()), Erwartet);
    }
    return Spielstand.Code;
}

class Zonenwechsel : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(Ordner.Pfad().empty()); }
    TTemp_Ordner Ordner{"kr-zonen"};
};

}

// A stamp made in the writer's zone at a moment in winter and one in summer
// (of the northern half), saved the way the program saves, read in the
// reader's zone.
TEST_F(Zonenwechsel, Gelesen_In_Anderer_Zone)
{
    for (const auto& Paar : Paare) {
        for (const std::time_t Moment : {Utc(2026, 1, 15, 12, 0, 0), Utc(2026, 7, 1, 6, 30, 0)}) {
            for (const TSatz_Art Art : {TSatz_Art::Netzwerk, TSatz_Art::Standard, TSatz_Art::Optionen}) {
                SCOPED_TRACE(std::string(Paar.Schreiber) + " -> " + Paar.Leser + ", " + Name(Art) + ", "
                             + std::to_string(Moment));
                const std::string Pfad = Ordner.Datei("Satz");
                TBytes Bytes;
                {
                    const TZeitzone Zone(Paar.Schreiber);
                    const TZeitstempel Stempel = Zeitstempel_Aus(Moment);
                    Bytes = Satz(Art, Stempel.Dos);
                    ASSERT_EQ(Datensatz_Schreiben(Pfad, Bytes, Stempel.Dateizeit).Code, TFehler_Code::Kein);
                }
                const TZeitzone Zone(Paar.Leser);
                EXPECT_EQ(Lesen(Art, Pfad, Bytes), TFehler_Code::Kein);
            }
        }
    }
}

// The record files' own write, stamped with the time of now: a game saved in
// Berlin loads in Los Angeles, the options too.
TEST_F(Zonenwechsel, Jetzt_Gespeichert_Und_Anderswo_Geladen)
{
    const std::string Spiel = Ordner.Datei("KR - Spielstand - Normal.sav");
    const std::string Optionen_Pfad = Ordner.Datei("Optionen.cfg");
    TSpielstand Spielstand;
    Spielstand.Feld.fill(Leer);
    Spielstand.Feld[Zelle(0, 5)] = Rot;
    Spielstand.AmZug = Gelb;
    Spielstand.SpielArt = SpielArt_Standard;
    TOptionen_Datensatz Optionen{0, "/home/spiel/", "/mnt/netz/"};
    {
        const TZeitzone Zone("Europe/Berlin");
        const TSchreib_Ergebnis Spiel_Geschrieben = Spielstand_Datei_Schreiben(Spiel, Spielstand);
        ASSERT_EQ(Spiel_Geschrieben.Code, TFehler_Code::Kein);
        Spielstand.Zeit = Spiel_Geschrieben.Stempel;
        const TSchreib_Ergebnis Optionen_Geschrieben = Optionen_Datei_Schreiben(Optionen_Pfad, Optionen);
        ASSERT_EQ(Optionen_Geschrieben.Code, TFehler_Code::Kein);
        Optionen.Zeit = Optionen_Geschrieben.Stempel;
    }
    const TZeitzone Zone("America/Los_Angeles");
    const TGelesen<TSpielstand> Geladen = Spielstand_Datei_Lesen(Spiel);
    EXPECT_EQ(Geladen.Code, TFehler_Code::Kein);
    EXPECT_EQ(Spielstand_Packen(Geladen.Satz), Spielstand_Packen(Spielstand));
    const TGelesen<TOptionen_Datensatz> Gelesen = Optionen_Datei_Lesen(Optionen_Pfad);
    EXPECT_EQ(Gelesen.Code, TFehler_Code::Kein);
    EXPECT_EQ(Gelesen.Satz.Spielstand_Ort, Optionen.Spielstand_Ort);
    EXPECT_EQ(Gelesen.Satz.Zeit, Optionen.Zeit);
}

// What another zone cannot explain stays a changed file: a time that another
// program gave the file, a stamp of a zone that no place has, a stamp whose
// seconds are another step.
TEST_F(Zonenwechsel, Andere_Zeiten_Bleiben_Geaendert)
{
    const std::time_t Moment = Utc(2026, 1, 15, 12, 0, 0);
    const struct {
        const char* Name;
        long Versatz_Des_Stempels;
        long Verschiebung_Der_Datei;
    } Faelle[] = {
        {"sieben Minuten spaeter bearbeitet", 0, 7 * 60},
        {"eine Stunde und zwei Sekunden spaeter bearbeitet", 0, 3600 + 2},
        {"zwei Sekunden frueher bearbeitet", 0, -2},
        {"Stempel einer Zone 14 Stunden 15 Minuten oestlich", 14 * 3600 + 15 * 60, 0},
        {"Stempel einer Zone 14 Stunden 30 Minuten westlich", -(14 * 3600 + 30 * 60), 0},
        {"Stempel mit anderen Sekunden", 5 * 3600 + 30 * 60 + 4, 0},
    };
    for (const TSatz_Art Art : {TSatz_Art::Netzwerk, TSatz_Art::Standard, TSatz_Art::Optionen}) {
        for (const auto& Fall : Faelle) {
            SCOPED_TRACE(std::string(Fall.Name) + ", " + Name(Art));
            const std::string Pfad = Ordner.Datei("Satz");
            TBytes Bytes;
            {
                // The stamp as a writer that far from UTC would make it.
                const TZeitzone Zone("UTC");
                Bytes = Satz(Art, Zeitstempel_Aus(Moment + Fall.Versatz_Des_Stempels).Dos);
            }
            ASSERT_TRUE(Datei_Ablegen(Pfad, Bytes.data(), Bytes.size(), Moment + Fall.Verschiebung_Der_Datei));
            for (const char* Leser : {"Europe/Berlin", "America/New_York", "Asia/Kathmandu"}) {
                const TZeitzone Zone(Leser);
                EXPECT_EQ(Lesen(Art, Pfad, Bytes), TFehler_Code::Geaendert) << Leser;
            }
        }
    }
}
