#include "kern/Dateidienste.h"
#include "kern/Datensatz.h"
#include "kern/Auftrag.h"
#include "kern/Satzdatei.h"
#include "kern/Spielablauf.h"
#include "kern/Spielregeln.h"
#include "Schreib_Pruefer.h"
#include "Test_Dateien.h"
#include "Test_Feld.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sixteen discs in the middle of a game.
const TFeld Feld_Typisch = Feld_Aus({
    ".......",
    ".......",
    "...O...",
    "..XXO..",
    ".OOXOX.",
    "OXXOXOX",
});
// Full and without a line: the test has to look at every cell.
const TFeld Feld_Voll = Feld_Aus({
    "XOXOXOX",
    "XOXOXOX",
    "OXOXOXO",
    "OXOXOXO",
    "XOXOXOX",
    "XOXOXOX",
});

// What the win test after every move asks: a line of the mover, else a full board.
void Reihe_Und_Unentschieden(benchmark::State& State, const TFeld& Vorlage)
{
    if (Reihe_Gefunden(Vorlage, Gelb) || Reihe_Gefunden(Vorlage, Rot)) {
        State.SkipWithError("Das Feld hat eine Reihe: der Test bricht zu früh ab");
        return;
    }
    TFeld Feld = Vorlage;
    for (auto _ : State) {
        benchmark::DoNotOptimize(Feld);
        const bool Reihe = Reihe_Gefunden(Feld, Gelb);
        const bool Voll = !Reihe && Feld_Ist_Voll(Feld);
        benchmark::DoNotOptimize(Reihe);
        benchmark::DoNotOptimize(Voll);
    }
}
BENCHMARK_CAPTURE(Reihe_Und_Unentschieden, typisch, Feld_Typisch);
BENCHMARK_CAPTURE(Reihe_Und_Unentschieden, voll, Feld_Voll);

// The disc is taken out again at once, so every drop lands on the same board.
void Einwurf(benchmark::State& State)
{
    TFeld Feld = Feld_Typisch;
    int Spalte = 0;
    for (auto _ : State) {
        benchmark::DoNotOptimize(Feld);
        const int Zeile = Zielzeile_Finden(Feld, Spalte);
        Feld[Zelle(Spalte, Zeile)] = Gelb;
        benchmark::DoNotOptimize(Feld);
        Feld[Zelle(Spalte, Zeile)] = Leer;
        Spalte = (Spalte + 1) % Spalten_Anzahl;
    }
}
BENCHMARK(Einwurf);

TSpielstand Spielstand_Beispiel()
{
    return {Dos_Zeit_Jetzt(), Feld_Typisch, Rot, SpielArt_Netzwerk};
}

void Spielstand_Packen(benchmark::State& State)
{
    TSpielstand Spielstand = Spielstand_Beispiel();
    for (auto _ : State) {
        benchmark::DoNotOptimize(Spielstand);
        benchmark::DoNotOptimize(Spielstand_Packen(Spielstand));
    }
}
BENCHMARK(Spielstand_Packen);

// A folder of its own on the disk that TMPDIR names, removed at exit.
const TTemp_Ordner Ordner("kullerreihe-bench");

// As after a move: stamp, pack, replace the file that the last move wrote.
void Stempeln_Und_Schreiben(benchmark::State& State, const std::string& Pfad)
{
    const TSpielstand Spielstand = Spielstand_Beispiel();
    for (auto _ : State) {
        if (Spielstand_Datei_Schreiben(Pfad, Spielstand).Code != TFehler_Code::Kein) {
            State.SkipWithError("Schreiben fehlgeschlagen");
            break;
        }
    }
}

void Spielstand_Schreiben(benchmark::State& State)
{
    Stempeln_Und_Schreiben(State, Ordner.Datei("KR - Spielstand - Netzwerk.sav"));
}
BENCHMARK(Spielstand_Schreiben)->UseRealTime();

// The folder holds many other files, among them temporary files of another
// machine: the search for leftovers reads a part of them at every write and
// goes on from there at the next.
void Spielstand_Schreiben_Voller_Ordner(benchmark::State& State)
{
    const TTemp_Ordner Voll("kullerreihe-bench");
    for (int i = 0; i < 1000; ++i) {
        const std::string Name = i < 50 ? "KR - Spielstand - Netzwerk.sav.~anderer." + std::to_string(i) + ".0"
                                        : "Datei " + std::to_string(i);
        std::ofstream(Voll.Datei(Name)) << "x";
    }
    Stempeln_Und_Schreiben(State, Voll.Datei("KR - Spielstand - Netzwerk.sav"));
}
BENCHMARK(Spielstand_Schreiben_Voller_Ordner)->UseRealTime();

// The partner's file in a group folder. Root could give the new file to its
// owner; the hook refuses that as the system refuses it to a user, so this is
// the path of a user's save over the partner's file: a temporary file that is
// dropped again, then the write in place.
constexpr uid_t Anderer_Besitzer = 65534;

void Spielstand_Schreiben_Vor_Ort(benchmark::State& State)
{
    const std::string Pfad = Ordner.Datei("KR - Spielstand - Gruppe.sav");
    std::ofstream(Pfad) << "x";
    struct stat Info;
    if (::chown(Pfad.c_str(), Anderer_Besitzer, Anderer_Besitzer) != 0 || ::stat(Pfad.c_str(), &Info) != 0
        || Info.st_uid == ::geteuid()) {
        State.SkipWithError("Die Datei lässt sich keinem anderen Benutzer geben (nicht root)");
        return;
    }
    {
        const TSchritt_Verweigern Besitz_Verweigert(TSchreib_Schritt::Besitzer_Setzen, EPERM);
        Stempeln_Und_Schreiben(State, Pfad);
    }
    if (::stat(Pfad.c_str(), &Info) != 0 || Info.st_uid != Anderer_Besitzer)
        State.SkipWithError("Die Datei wurde nicht an Ort und Stelle geschrieben");
}
BENCHMARK(Spielstand_Schreiben_Vor_Ort)->UseRealTime();

// Root replacing a user's file: the new file is given the old owner first.
void Spielstand_Schreiben_Fremde_Datei(benchmark::State& State)
{
    const std::string Pfad = Ordner.Datei("KR - Spielstand - Benutzer.sav");
    std::ofstream(Pfad) << "x";
    if (::chown(Pfad.c_str(), Anderer_Besitzer, Anderer_Besitzer) != 0) {
        State.SkipWithError("Die Datei lässt sich keinem anderen Benutzer geben (nicht root)");
        return;
    }
    Stempeln_Und_Schreiben(State, Pfad);
    struct stat Info;
    if (::stat(Pfad.c_str(), &Info) != 0 || Info.st_uid != Anderer_Besitzer)
        State.SkipWithError("Der Besitzer der Datei ging verloren");
}
BENCHMARK(Spielstand_Schreiben_Fremde_Datei)->UseRealTime();

// What the check after each write adds: the time looked up by the path and
// turned into a local DOS date-time.
void Zeit_Pruefen(benchmark::State& State)
{
    const std::string Pfad = Ordner.Datei("KR - Spielstand - Netzwerk.sav");
    const TSchreib_Ergebnis Geschrieben = Spielstand_Datei_Schreiben(Pfad, Spielstand_Beispiel());
    if (Geschrieben.Code != TFehler_Code::Kein) {
        State.SkipWithError("Schreiben fehlgeschlagen");
        return;
    }
    for (auto _ : State) {
        if (!Stempel_Gehalten(Pfad, Geschrieben.Stempel)) {
            State.SkipWithError("Die Zeit der Datei ist nicht ihr Stempel");
            break;
        }
    }
}
BENCHMARK(Zeit_Pruefen)->UseRealTime();

// Shows nothing: the flow's messages do not come in these ticks.
class TStumme_Anzeige : public TSpiel_Anzeige {
public:
    void Letzter_Zug_Zeigen(std::optional<int>) override {}
    void Spieler_Zeigen(char) override {}
    void Spalten_Freigeben(bool) override {}
    void Spalte_Sperren(int) override {}
    void Zelle_Zeichnen(int, int) override {}
    void Spielfeld_Zeichnen() override {}
    void Sagen(const std::string&) override {}
    void Meldung(const std::string&) override {}
    void Dateifehler_Melden(TFehler_Code) override {}
    bool Bestaetigung_Erfragen(const std::string&) override { return false; }
};

// One tick of the wait dialog: the verified read and the decision whether the
// partner has moved. The file names the partner, so the wait goes on.
void Abfrage(benchmark::State& State)
{
    const std::string Pfad = Ordner.Datei("KR - Spielstand - Netzwerk.sav");
    if (Spielstand_Datei_Schreiben(Pfad, Spielstand_Beispiel()).Code != TFehler_Code::Kein) {
        State.SkipWithError("Schreiben fehlgeschlagen");
        return;
    }
    const char Spieler = Gelb;
    for (auto _ : State) {
        const TGelesen<TSpielstand> Gelesen = Spielstand_Datei_Lesen(Pfad);
        if (Gelesen.Code != TFehler_Code::Kein) {
            State.SkipWithError("Lesen fehlgeschlagen");
            break;
        }
        const bool Ende = Partnerzug_Angekommen(Gelesen.Satz, Spieler);
        benchmark::DoNotOptimize(Ende);
    }
}
BENCHMARK(Abfrage)->UseRealTime();

// The same tick as the wait dialog runs it: the look at the file on a thread
// of its own (Blick_Werfen), which the tick waits for, and the flow's verdict.
void Abfrage_Im_Hintergrund(benchmark::State& State)
{
    const std::string Pfad = Ordner.Datei("KR - Spielstand - Netzwerk.sav");
    TSpielstand Stand = Spielstand_Beispiel();
    if (Spielstand_Datei_Schreiben(Pfad, Stand).Code != TFehler_Code::Kein) {
        State.SkipWithError("Schreiben fehlgeschlagen");
        return;
    }
    char Spieler = Gelb;
    uint8_t SpielArt = SpielArt_Netzwerk;
    bool SpielEnde = false;
    TFehler_Code Fehler = TFehler_Code::Kein;
    bool Warten_Ende = false;
    TPfad_Dateien Dateien(Ordner.Datei("Normal.sav"), Pfad);
    TSystem_Uhr Uhr;
    TStumme_Anzeige Anzeige;
    TSpielablauf Ablauf({Stand, Spieler, SpielArt, SpielEnde, Fehler, Warten_Ende}, Dateien, Uhr, Anzeige);
    Ablauf.Warten_Beginnen();
    for (auto _ : State) {
        const auto Beginn = Ablauf.Abfrage_Beginnen();
        const TAuftrag<TBlick> Blick([Kopie = Dateien]() mutable { return Blick_Werfen(Kopie); });
        Blick.Warten(std::chrono::milliseconds(50));
        const bool Ende = Ablauf.Abfrage_Auswerten(Beginn, Blick.Ergebnis());
        benchmark::DoNotOptimize(Ende);
    }
}
BENCHMARK(Abfrage_Im_Hintergrund)->UseRealTime();

}

BENCHMARK_MAIN();
