// Times the network game's save from the key to the stamped file on the
// server: each save writes a new record through a share's mount, and the
// clock stops once the server's own copy of the file holds that record with
// its stamp as its last-modified time. As in a game, each save comes a think
// time after a poll has read the file through the same mount.
//
//   Speicher_Uhr <file on the mount> <the same file on the server's disk> <saves> [<think time ms>
//                [<relay's process id> <relay's log> <port>]]
//
// With the delaying relay of the tests (tests/netzwerk/Verzoegerer.cpp) it
// also counts the round trips of the saves alone, from the relay's count
// before and after each.
//
// Prints one line per save (milliseconds), then "Median MS p95 MS", and
// "Runden R" with the round trips per save. A save that fails (its code,
// step and errno are printed) or does not reach the server within 5 s ends
// the run with 1.
#include "kern/Satzdatei.h"

#include <algorithm>
#include <filesystem>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

namespace {

using TUhr = std::chrono::steady_clock;

// The clock also runs over an earlier revision's core (scripts/speicher-uhr
// --vergleich), whose record files took the record to stamp or to fill and
// gave the code alone: each call takes the form its core has.
template <typename TPfad, typename TSatz>
void Lesen(const TPfad& Pfad, TSatz Satz)
{
    if constexpr (requires { Spielstand_Datei_Lesen(Pfad, Satz); })
        Spielstand_Datei_Lesen(Pfad, Satz);
    else
        Spielstand_Datei_Lesen(Pfad);
}

// Empty when the save succeeded; otherwise its code, with the step and the
// errno where the core tells them. Satz takes the stamp the file holds.
template <typename TPfad, typename TSatz>
std::string Speichern(const TPfad& Pfad, TSatz& Satz)
{
    if constexpr (requires { Spielstand_Datei_Schreiben(Pfad, std::as_const(Satz)).Stempel; }) {
        const auto Ergebnis = Spielstand_Datei_Schreiben(Pfad, std::as_const(Satz));
        Satz.Zeit = Ergebnis.Stempel;
        if (Ergebnis.Code == TFehler_Code::Kein)
            return {};
        const std::string Fehlernummer = Ergebnis.Fehlernummer == 0 ? std::string("0, eine Prüfung")
                                                                    : std::to_string(Ergebnis.Fehlernummer) + " ("
                                                                          + std::strerror(Ergebnis.Fehlernummer) + ")";
        return "Code " + std::to_string(int(Ergebnis.Code)) + " bei " + std::string(Schritt_Name(Ergebnis.Schritt))
             + ", errno " + Fehlernummer;
    } else {
        const auto Code = Spielstand_Datei_Schreiben(Pfad, Satz);
        return Code == TFehler_Code::Kein ? std::string() : "Code " + std::to_string(int(Code));
    }
}

bool Auf_Dem_Server(const std::string& Pfad, const TSpielstand& Satz)
{
    struct stat Status = {};
    if (::stat(Pfad.c_str(), &Status) != 0 || Status.st_size != std::streamoff(Spielstand_Groesse))
        return false;
    TSpielstand_Bytes Gelesen{};
    std::ifstream Datei(Pfad, std::ios::binary);
    if (!Datei.read(reinterpret_cast<char*>(Gelesen.data()), std::streamsize(Gelesen.size())))
        return false;
    // The stamp exactly: an even second with no fraction.
    const bool Gestempelt = Status.st_mtim.tv_nsec == 0 && Status.st_mtime % 2 == 0
                         && Zeitstempel_Aus(Status.st_mtime).Dos == Satz.Zeit;
    return Gestempelt && Gelesen == Spielstand_Packen(Satz);
}

// The relay's turns on the port so far, which it writes to its log on
// SIGUSR1.
struct TRelais {
    pid_t Prozess;
    std::string Log;
    std::string Port;

    long long Runden() const
    {
        const auto Vorher = std::filesystem::file_size(Log);
        ::kill(Prozess, SIGUSR1);
        const std::regex Zeile("Port " + Port + ": ([0-9]+) Runden");
        for (int Versuch = 0; Versuch < 500; ++Versuch) {
            std::ifstream Datei(Log);
            Datei.seekg(std::streamoff(Vorher));
            std::stringstream Neu;
            Neu << Datei.rdbuf();
            const std::string Text = Neu.str();
            std::smatch Treffer;
            if (std::regex_search(Text, Treffer, Zeile))
                return std::stoll(Treffer[1]);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::fputs("Speicher_Uhr: das Relais antwortet nicht\n", stderr);
        std::exit(1);
    }
};

}

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fputs("Speicher_Uhr <Datei auf der Einhaengung> <Datei auf dem Server> <Speichern> [<Bedenkzeit ms>]\n",
                   stderr);
        return 2;
    }
    const std::string Pfad = argv[1];
    const std::string Server = argv[2];
    const int Anzahl = std::atoi(argv[3]);
    const auto Bedenkzeit = std::chrono::milliseconds(argc > 4 ? std::atoi(argv[4]) : 350);
    const std::optional<TRelais> Relais = argc > 7 ? std::optional(TRelais{pid_t(std::atoi(argv[5])), argv[6], argv[7]})
                                                   : std::nullopt;
    long long Runden = 0;
    std::vector<double> Dauern;
    TSpielstand Satz;
    Satz.Feld.fill(' ');
    Satz.SpielArt = 2;
    for (int i = 0; i < Anzahl; ++i) {
        // A new record each time: one disc more, or the board anew.
        Satz.Feld[std::size_t(i) % Satz.Feld.size()] = (i / int(Satz.Feld.size())) % 2 ? ' ' : "XO"[i % 2];
        Satz.AmZug = "XO"[i % 2];
        Lesen(Pfad, Satz);
        std::this_thread::sleep_for(Bedenkzeit);
        const long long Runden_Vorher = Relais ? Relais->Runden() : 0;
        const auto Anfang = TUhr::now();
        if (const std::string Fehlschlag = Speichern(Pfad, Satz); !Fehlschlag.empty()) {
            std::fprintf(stderr, "Speicher_Uhr: Speichern %d gab %s\n", i, Fehlschlag.c_str());
            return 1;
        }
        // Where the file is on the server as the save returns, that moment.
        TUhr::time_point Angekommen = TUhr::now();
        while (!Auf_Dem_Server(Server, Satz)) {
            if (TUhr::now() - Anfang > std::chrono::seconds(5)) {
                std::fprintf(stderr, "Speicher_Uhr: Speichern %d kam nicht auf dem Server an\n", i);
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Angekommen = TUhr::now();
        }
        if (Relais)
            Runden += Relais->Runden() - Runden_Vorher;
        Dauern.push_back(std::chrono::duration<double, std::milli>(Angekommen - Anfang).count());
        std::printf("%.1f\n", Dauern.back());
    }
    std::sort(Dauern.begin(), Dauern.end());
    const auto Anteil = [&](double Teil) {
        return Dauern[std::min(Dauern.size() - 1, std::size_t(Teil * Dauern.size()))];
    };
    const double Median = Dauern.size() % 2 ? Dauern[Dauern.size() / 2]
                                            : (Dauern[Dauern.size() / 2 - 1] + Dauern[Dauern.size() / 2]) / 2;
    std::printf("Median %.1f p95 %.1f\n", Median, Anteil(0.95));
    if (Relais)
        std::printf("Runden %.1f\n", double(Runden) / double(Dauern.size()));
}
