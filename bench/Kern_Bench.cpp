#include "kern/Dateidienste.h"
#include "kern/Datensatz.h"
#include "kern/Spielregeln.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// Each column from the bottom up; the rest of it is empty.
TFeld Feld_Aus(const std::string_view (&Spalten)[Spalten_Anzahl])
{
    TFeld Feld;
    Feld.fill(Leer);
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
        for (int i = 0; i < int(Spalten[Spalte].size()); ++i)
            Feld[Zelle(Spalte, Zeilen_Anzahl - 1 - i)] = Spalten[Spalte][i];
    return Feld;
}

// Sixteen discs in the middle of a game.
const TFeld Feld_Typisch = Feld_Aus({"O", "XO", "XOX", "OXXO", "XOO", "OX", "X"});
// Full and without a line: the test has to look at every cell.
const TFeld Feld_Voll = Feld_Aus({"XXOOXX", "OOXXOO", "XXOOXX", "OOXXOO", "XXOOXX", "OOXXOO", "XXOOXX"});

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
    TSpielstand Spielstand;
    Spielstand.Zeit = Dos_Zeit_Jetzt();
    Spielstand.Feld = Feld_Typisch;
    Spielstand.AmZug = Rot;
    Spielstand.SpielArt = 2;
    return Spielstand;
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
class TOrdner {
public:
    TOrdner()
    {
        std::string Vorlage = (std::filesystem::temp_directory_path() / "kullerreihe-bench-XXXXXX").string();
        if (::mkdtemp(Vorlage.data()))
            Pfad_ = Vorlage;
    }
    ~TOrdner()
    {
        if (!Pfad_.empty())
            std::filesystem::remove_all(Pfad_);
    }
    std::string Datei(const char* Name) const { return Pfad_ + "/" + Name; }

private:
    std::string Pfad_;
};

const TOrdner Ordner;

// As after a move: stamp, pack, replace the file that the last move wrote.
void Spielstand_Schreiben(benchmark::State& State)
{
    const std::string Pfad = Ordner.Datei("KR - Spielstand - Netzwerk.sav");
    TSpielstand Spielstand = Spielstand_Beispiel();
    for (auto _ : State) {
        Spielstand.Zeit = Dos_Zeit_Jetzt();
        const TSpielstand_Bytes Bytes = Spielstand_Packen(Spielstand);
        if (Datensatz_Schreiben(Pfad, Bytes.data(), Bytes.size()) != Kein_Fehler) {
            State.SkipWithError("Schreiben fehlgeschlagen");
            break;
        }
    }
}
BENCHMARK(Spielstand_Schreiben)->UseRealTime();

// One tick of the wait dialog: the verified read and the decision whether the
// partner has moved. The file names the partner, so the wait goes on.
void Abfrage(benchmark::State& State)
{
    const std::string Pfad = Ordner.Datei("KR - Spielstand - Netzwerk.sav");
    const TSpielstand Geschrieben = Spielstand_Beispiel();
    const TSpielstand_Bytes Vorlage = Spielstand_Packen(Geschrieben);
    if (Datensatz_Schreiben(Pfad, Vorlage.data(), Vorlage.size()) != Kein_Fehler) {
        State.SkipWithError("Schreiben fehlgeschlagen");
        return;
    }
    const char Spieler = Gelb;
    for (auto _ : State) {
        TSpielstand_Bytes Bytes;
        if (Datensatz_Lesen(Pfad, Bytes.data(), Bytes.size()) != Kein_Fehler) {
            State.SkipWithError("Lesen fehlgeschlagen");
            break;
        }
        const TSpielstand Gelesen = Spielstand_Entpacken(Bytes);
        const bool Gueltig = Spielstand_Gueltig(Gelesen);
        const bool Ende = Gueltig && Gelesen.AmZug == Spieler && Gelesen.SpielArt == 2;
        benchmark::DoNotOptimize(Gueltig);
        benchmark::DoNotOptimize(Ende);
    }
}
BENCHMARK(Abfrage)->UseRealTime();

}

BENCHMARK_MAIN();
