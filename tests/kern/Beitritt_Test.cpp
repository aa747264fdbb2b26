#include "Test_Feld.h"

#include "kern/Beitritt.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TSpielstand Stand(const TFeld& Feld, char AmZug, uint8_t Art = SpielArt_Netzwerk)
{
    TSpielstand s;
    s.Feld = Feld;
    s.AmZug = AmZug;
    s.SpielArt = Art;
    return s;
}

struct TFall {
    const char* Name;
    TSpielstand Gelesen;
    TBeitritt Sonst; // at the start
    TBeitritt Nach_Spiel; // after a game, when only a new one is joined
    const char* Text;
};

// A column of yellow, yellow, red, red from the bottom: no game in turn
// drops two discs of one colour in a row on an otherwise empty board.
const TFeld Unerreichbar = Feld_Aus({".......", ".......", "O......", "O......", "X......", "X......"});

}

// What the partner joins: a network game in progress, the new game's first
// record also after a game; what it refuses, and says so.
TEST(Beitritt, Welche_Spielstaende_Der_Computer_Nimmt)
{
    const TFall Faelle[] = {
        {"erster Zug von Gelb", Stand(Feld_Nach_Zuegen("4"), Rot), TBeitritt::Teilnehmen, TBeitritt::Teilnehmen, ""},
        {"erster Zug von Rot", Stand(Feld_Nach_Zuegen("1", Rot), Gelb), TBeitritt::Teilnehmen, TBeitritt::Teilnehmen,
         ""},
        {"Spiel im Gange", Stand(Feld_Nach_Zuegen("4433"), Gelb), TBeitritt::Teilnehmen, TBeitritt::Kein_Neues_Spiel,
         ""},
        {"leeres Brett", Stand(Leeres_Feld(), Gelb), TBeitritt::Teilnehmen, TBeitritt::Kein_Neues_Spiel, ""},
        {"Standard-Spiel", Stand(Feld_Nach_Zuegen("4"), Rot, SpielArt_Standard), TBeitritt::Kein_Netzwerk_Spiel,
         TBeitritt::Kein_Netzwerk_Spiel, "Der Spielstand im Netzwerk-Ordner ist kein Netzwerk-Spiel."},
        {"keine Spielart", Stand(Feld_Nach_Zuegen("4"), Rot, SpielArt_Keine), TBeitritt::Kein_Netzwerk_Spiel,
         TBeitritt::Kein_Netzwerk_Spiel, "Der Spielstand im Netzwerk-Ordner ist kein Netzwerk-Spiel."},
        {"unerreichbar", Stand(Unerreichbar, Gelb), TBeitritt::Unmoeglich, TBeitritt::Unmoeglich,
         "Der Spielstand im Netzwerk-Ordner ist kein mögliches Spiel."},
        {"erster Stein, falsche Farbe am Zug", Stand(Feld_Nach_Zuegen("4"), Gelb), TBeitritt::Unmoeglich,
         TBeitritt::Unmoeglich, "Der Spielstand im Netzwerk-Ordner ist kein mögliches Spiel."},
        {"Gelb gewinnt", Stand(Feld_Nach_Zuegen("1212121"), Rot), TBeitritt::Zu_Ende, TBeitritt::Zu_Ende,
         "Das Netzwerk-Spiel im Ordner ist zu Ende: Spieler Gelb hat gewonnen!"},
        {"Rot gewinnt", Stand(Feld_Nach_Zuegen("12324252"), Gelb), TBeitritt::Zu_Ende, TBeitritt::Zu_Ende,
         "Das Netzwerk-Spiel im Ordner ist zu Ende: Spieler Rot hat gewonnen!"},
        {"voll, unentschieden", Stand(Feld_Nach_Zuegen("111111222222333333544444455555666666777777"), Gelb),
         TBeitritt::Zu_Ende, TBeitritt::Zu_Ende,
         "Das Netzwerk-Spiel im Ordner ist zu Ende: Kein Spieler hat gewonnen!"},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        EXPECT_EQ(Beitritt_Pruefen(Fall.Gelesen, false), Fall.Sonst);
        EXPECT_EQ(Beitritt_Pruefen(Fall.Gelesen, true), Fall.Nach_Spiel);
        EXPECT_EQ(Beitritt_Text(Fall.Sonst, Fall.Gelesen), Fall.Text);
    }
}

TEST(Beitritt, Neues_Spiel_Ist_Der_Erste_Zug_Eines_Netzwerk_Spiels)
{
    EXPECT_TRUE(Neues_Spiel(Stand(Feld_Nach_Zuegen("7"), Rot)));
    EXPECT_TRUE(Neues_Spiel(Stand(Feld_Nach_Zuegen("7", Rot), Gelb)));
    EXPECT_FALSE(Neues_Spiel(Stand(Feld_Nach_Zuegen("7"), Gelb)));
    EXPECT_FALSE(Neues_Spiel(Stand(Feld_Nach_Zuegen("7"), Rot, SpielArt_Standard)));
    EXPECT_FALSE(Neues_Spiel(Stand(Feld_Nach_Zuegen("74"), Gelb)));
    EXPECT_FALSE(Neues_Spiel(Stand(Leeres_Feld(), Gelb)));
}
