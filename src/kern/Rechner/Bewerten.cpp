/*
 * Scores positions read line by line and writes one result line for each accepted one. The first
 * word of a line is played out by Stellung_Aus_Zuegen; a refused line is reported and turns the
 * return value to 1, but the loop goes on. One TSuche serves the whole run, so its table and
 * counter are cleared before each position.
 */
#include "Bewerten.h"

#include "Stellung.h"
#include "Suche.h"

#include <chrono>
#include <istream>
#include <ostream>
#include <string>

namespace {

void Fehler_Melden(std::ostream& Fehler, long Zeile, const TZugfolge_Ergebnis& e, std::string_view Zuege)
{
    Fehler << "Zeile " << Zeile << ": ";
    switch (e.Fehler) {
    case TZugfolge_Fehler::Leer: Fehler << "keine Züge"; break;
    case TZugfolge_Fehler::Zeichen:
        Fehler << "Zug " << e.Zug << ": '" << Zuege[e.Zug - 1] << "' ist keine Spalte von 1 bis 7";
        break;
    case TZugfolge_Fehler::Spalte_Voll:
        Fehler << "Zug " << e.Zug << ": Spalte " << Zuege[e.Zug - 1] << " ist schon voll";
        break;
    case TZugfolge_Fehler::Nach_Ende: Fehler << "Zug " << e.Zug << ": das Spiel ist schon zu Ende"; break;
    case TZugfolge_Fehler::Keiner: break;
    }
    Fehler << '\n';
}

}

int Bewerten_Ausfuehren(std::istream& Ein, std::ostream& Aus, std::ostream& Fehler, TBewerten_Art Art,
                        const TBuch* Buch, std::size_t Tabelle_Bytes)
{
    TSuche Suche(Tabelle_Bytes);
    Suche.Buch_Setzen(Buch);
    int Ergebnis = 0;
    long Nummer = 0;
    std::string Zeile;
    while (std::getline(Ein, Zeile)) {
        ++Nummer;
        // Without a blank, find_first_of returns npos and the whole line is taken. Cutting at '\r'
        // also copes with Windows line ends.
        const std::string_view Zuege = std::string_view(Zeile).substr(0, Zeile.find_first_of(" \t\r"));
        const auto e = Stellung_Aus_Zuegen(Zuege);
        if (!e.Stellung) {
            Fehler_Melden(Fehler, Nummer, e, Zuege);
            Ergebnis = 1;
            continue;
        }
        // A finished game still has a score, so only the move mode refuses it.
        if (Art == TBewerten_Art::Zug && Stellung_Beendet(*e.Stellung)) {
            Fehler << "Zeile " << Nummer << ": das Spiel ist zu Ende, es gibt keinen Zug\n";
            Ergebnis = 1;
            continue;
        }
        Suche.Tabelle_Leeren();
        Suche.Zaehler_Leeren();
        // The clock starts after the clearing, which is not part of the time reported.
        const auto Anfang = std::chrono::steady_clock::now();
        const auto Antwort = Art == TBewerten_Art::Wert ? Suche.Wert(*e.Stellung) : Suche.Bester_Zug(*e.Stellung);
        const auto Dauer = std::chrono::steady_clock::now() - Anfang;
        Aus << (Art == TBewerten_Art::Wert ? *Antwort : *Antwort + 1) << ' ' << Suche.Positionen() << ' '
            << std::chrono::duration_cast<std::chrono::microseconds>(Dauer).count() << '\n';
    }
    return Ergebnis;
}
