/*
 * Judges whether a found game record can be joined and words the refusal. Beitritt_Pruefen tests
 * kind, legality, end and newness in that order and returns the first reason that applies;
 * Beitritt_Text turns the reasons worth telling into a sentence, using the same record.
 */
#include "Beitritt.h"

#include "Rechner/Stellung.h"

TBeitritt Beitritt_Pruefen(const TSpielstand& Stand, bool Nur_Neues_Spiel)
{
    if (Stand.SpielArt != SpielArt_Netzwerk)
        return TBeitritt::Kein_Netzwerk_Spiel;
    const auto Stellung = Stellung_Aus_Feld(Stand.Feld, Stand.AmZug);
    if (!Stellung)
        return TBeitritt::Unmoeglich;
    if (Stellung_Beendet(*Stellung))
        return TBeitritt::Zu_Ende;
    // A finished game has left above as Zu_Ende, whatever Nur_Neues_Spiel says.
    if (Nur_Neues_Spiel && !Neues_Spiel(Stand))
        return TBeitritt::Kein_Neues_Spiel;
    return TBeitritt::Teilnehmen;
}

bool Neues_Spiel(const TSpielstand& Stand)
{
    if (Stand.SpielArt != SpielArt_Netzwerk || Steine_Zaehlen(Stand.Feld) != 1)
        return false;
    // Exactly one cell is filled here, so the first disc found decides.
    for (char Zeichen : Stand.Feld)
        if (Zeichen != Leer)
            return Stand.AmZug == Gegenspieler(Zeichen);
    return false;
}

std::string Beitritt_Text(TBeitritt Beitritt, const TSpielstand& Stand)
{
    switch (Beitritt) {
    case TBeitritt::Kein_Netzwerk_Spiel: return "Der Spielstand im Netzwerk-Ordner ist kein Netzwerk-Spiel.";
    case TBeitritt::Unmoeglich: return "Der Spielstand im Netzwerk-Ordner ist kein mögliches Spiel.";
    case TBeitritt::Zu_Ende: {
        // The same mark is tested for the win and names the winner.
        const char Zeichen = Pruefzeichen_Bestimmen(Stand.Feld);
        const std::string Ergebnis = Ausgang_Bestimmen(Stand.Feld, Zeichen) == TAusgang::Gewonnen
                                       ? (Zeichen == Gelb ? "Spieler Gelb hat gewonnen!" : "Spieler Rot hat gewonnen!")
                                       : "Kein Spieler hat gewonnen!";
        return "Das Netzwerk-Spiel im Ordner ist zu Ende: " + Ergebnis;
    }
    case TBeitritt::Teilnehmen:
    case TBeitritt::Kein_Neues_Spiel: break;
    }
    return {};
}
