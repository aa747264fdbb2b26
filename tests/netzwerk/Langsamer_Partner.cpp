// The partner machine of a network game, played without the program's
// windows: it writes the shared file in place, the way the game's first
// releases did, and slowly, as over a slow network share.
//
//   Langsamer_Partner <shared directory> <columns of the whole game, comma-separated>
//
// The other machine plays yellow and moves first; this one plays red, the
// moves at the odd places of the list. It waits for each yellow move, checks
// that the record holds exactly the board of the list, and answers:
//   1. create the file for writing, which empties it; pause 200 ms;
//   2. write the record and close the file; pause 200 ms;
//   3. open the file again and set its time to the stamp inside; close it.
// Its clock runs a minute behind the shared folder's, as a machine's clock may
// behind a file server's: in the second pause the file carries the folder's
// time, which does not match the stamp. In each pause it makes sure, at the
// start and at the end, that a verified read fails (code 4 in the first, 7 in
// the second), and prints, on the monotonic clock that all processes of the
// machine share:
//   Pause leer <start µs> <end µs>
//   Pause Zeit <start µs> <end µs>
// The answer times cycle through a list chosen so that most answers put one
// of the other machine's polls, 500 ms apart from the moment it has moved,
// into a pause, well inside it. Exit code 0 when the whole game was played.
#include "kern/Dateidienste.h"
#include "kern/Datensatz.h"
#include "kern/DosZeit.h"
#include "kern/Satzdatei.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr auto Pause = 200ms;
constexpr auto Uhr_Nach = std::chrono::seconds(60);
// Milliseconds from seeing the yellow move to the start of the answer. The
// other machine polls about 500 and 1000 ms after its move: 400 and 900 put a
// poll into the empty file, 200 and 700 into the wrong time, 0 into neither.
constexpr int Bedenkzeiten[] = {400, 200, 700, 900, 0};

[[noreturn]] void Abbrechen(const std::string& Grund)
{
    std::fprintf(stderr, "Langsamer_Partner: %s\n", Grund.c_str());
    std::exit(1);
}

long long Jetzt_us()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A pause in which every verified read of the file must fail with the code.
void Pausieren(const std::string& Pfad, TFehler_Code Erwartet, const char* Name)
{
    const long long Beginn = Jetzt_us();
    if (Spielstand_Datei_Lesen(Pfad).Code != Erwartet)
        Abbrechen(std::string("am Anfang der Pause ") + Name + " ist die Datei lesbar");
    std::this_thread::sleep_for(Pause);
    if (Spielstand_Datei_Lesen(Pfad).Code != Erwartet)
        Abbrechen(std::string("am Ende der Pause ") + Name + " ist die Datei lesbar");
    std::printf("Pause %s %lld %lld\n", Name, Beginn, Jetzt_us());
    std::fflush(stdout);
}

int32_t Stempel()
{
    const std::time_t Zeit = std::time(nullptr) - std::time_t(Uhr_Nach.count());
    std::tm Lokal{};
    ::localtime_r(&Zeit, &Lokal);
    return Dos_Zeit_Aus(Lokal);
}

void Langsam_Schreiben(const std::string& Pfad, TSpielstand Stand)
{
    Stand.Zeit = Stempel();
    const TSpielstand_Bytes Bytes = Spielstand_Packen(Stand);
    int Fd = ::open(Pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (Fd < 0)
        Abbrechen("Datei nicht erstellt");
    Pausieren(Pfad, TFehler_Code::Lesen, "leer");
    if (::write(Fd, Bytes.data(), Bytes.size()) != ssize_t(Bytes.size()) || ::close(Fd) != 0)
        Abbrechen("Datensatz nicht geschrieben");
    Pausieren(Pfad, TFehler_Code::Geaendert, "Zeit");
    std::tm Lokal = Dos_Zeit_Zerlegen(Stand.Zeit);
    const std::time_t Zeit = std::mktime(&Lokal);
    // An SMB client sets the time only together with the access time.
    const timespec Zeiten[2] = {{Zeit, 0}, {Zeit, 0}};
    Fd = ::open(Pfad.c_str(), O_RDWR | O_CLOEXEC);
    if (Fd < 0 || ::futimens(Fd, Zeiten) != 0 || ::close(Fd) != 0)
        Abbrechen("Zeit nicht gesetzt");
    if (Spielstand_Datei_Lesen(Pfad).Code != TFehler_Code::Kein)
        Abbrechen("die fertige Datei ist nicht lesbar");
}

void Fallen(TFeld& Feld, int Spalte, char Zeichen)
{
    const int Zeile = Zielzeile_Finden(Feld, Spalte - 1);
    if (Zeile < 0)
        Abbrechen("Spalte " + std::to_string(Spalte) + " ist voll");
    Feld[Zelle(Spalte - 1, Zeile)] = Zeichen;
}

// Waits for the record that hands the turn to red; it must hold the board.
std::chrono::steady_clock::time_point Gelb_Abwarten(const std::string& Pfad, const TFeld& Feld)
{
    const auto Frist = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < Frist) {
        const auto Gelesen = Spielstand_Datei_Lesen(Pfad);
        const TSpielstand& Stand = Gelesen.Satz;
        if (Gelesen.Code == TFehler_Code::Kein && Stand.AmZug == Rot && Stand.SpielArt == 2) {
            if (Stand.Feld != Feld)
                Abbrechen("der gelbe Zug steht nicht wie erwartet in der Datei");
            return std::chrono::steady_clock::now();
        }
        std::this_thread::sleep_for(2ms);
    }
    Abbrechen("kein gelber Zug");
}

}

int main(int argc, char** argv)
{
    if (argc != 3)
        Abbrechen("Langsamer_Partner <gemeinsames Verzeichnis> <Spalten>");
    const std::string Pfad = std::string(argv[1]) + "/KR - Spielstand - Netzwerk.sav";
    std::vector<int> Zuege;
    std::istringstream Liste(argv[2]);
    for (std::string Spalte; std::getline(Liste, Spalte, ',');)
        Zuege.push_back(std::stoi(Spalte));

    TSpielstand Stand;
    Stand.Feld.fill(Leer);
    Stand.SpielArt = 2;
    std::chrono::steady_clock::time_point Gesehen;
    for (std::size_t i = 0, Antwort = 0; i < Zuege.size(); ++i) {
        if (i % 2 == 0) {
            Fallen(Stand.Feld, Zuege[i], Gelb);
            Gesehen = Gelb_Abwarten(Pfad, Stand.Feld);
            continue;
        }
        Fallen(Stand.Feld, Zuege[i], Rot);
        Stand.AmZug = Gelb;
        std::this_thread::sleep_until(Gesehen
                                      + std::chrono::milliseconds(Bedenkzeiten[Antwort++ % std::size(Bedenkzeiten)]));
        Langsam_Schreiben(Pfad, Stand);
    }
    return 0;
}
