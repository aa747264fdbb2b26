// A partner machine without windows that keeps to the letter of the original
// program's file steps and wait, and shares no code with this program:
//
//   write: create the file (emptying it), write the 48-byte record, close;
//          open it again for reading and writing, set its last-modified time
//          to the stamp (the access time left alone), close;
//   read:  open for reading and writing, read one record, close, look the
//          file's time up by its path and compare it with the stamp;
//   wait:  one read 500 ms after the end of the previous one; the first read
//          that fails ends the game. No retry anywhere.
//
//   Wortgetreuer_Partner <shared directory> <gelb|rot> <columns of the whole game, comma-separated>
//                        [<think time ms, most> <seed>]
//
// Yellow moves first and makes the moves at the even places of the list, red
// those at the odd ones. The machine that does not begin joins by reading
// until the first move is in the file. Printed, one per line:
//   Zug <column>                  after each own write
//   Uebernommen <ms since own write>   each partner move seen
//   Fehler <code> <step>          the read or write that failed (2 open, 4 read,
//                                 7 changed; 1 create, 3 write, 6 time), then exit 1
//   Ende                          the list played to its end, exit 0
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr std::size_t Groesse = 48;

int32_t Dos_Zeit(std::time_t Zeit)
{
    std::tm L{};
    ::localtime_r(&Zeit, &L);
    if (L.tm_year < 80 || L.tm_year > 199)
        return 0;
    return int32_t((uint32_t(L.tm_year - 80) << 25) | (uint32_t(L.tm_mon + 1) << 21) | (uint32_t(L.tm_mday) << 16)
                   | (uint32_t(L.tm_hour) << 11) | (uint32_t(L.tm_min) << 5) | uint32_t(L.tm_sec / 2));
}

std::time_t Aus_Dos_Zeit(int32_t Dos)
{
    const auto D = uint32_t(Dos);
    std::tm L{};
    L.tm_year = int(D >> 25) + 80;
    L.tm_mon = int((D >> 21) & 15) - 1;
    L.tm_mday = int((D >> 16) & 31);
    L.tm_hour = int((D >> 11) & 31);
    L.tm_min = int((D >> 5) & 63);
    L.tm_sec = int(D & 31) * 2;
    L.tm_isdst = -1;
    return std::mktime(&L);
}

// The record: stamp (4 bytes, little-endian), board (42 cells, column after
// column from the top: ' ', 'X' yellow, 'O' red), AmZug, SpielArt.
struct TSatz {
    int32_t Zeit = 0;
    std::array<char, 42> Feld{};
    char AmZug = ' ';
    uint8_t SpielArt = 2;
};

void Packen(const TSatz& S, uint8_t* B)
{
    for (int i = 0; i < 4; ++i)
        B[i] = uint8_t(uint32_t(S.Zeit) >> (8 * i));
    std::memcpy(B + 4, S.Feld.data(), 42);
    B[46] = uint8_t(S.AmZug);
    B[47] = S.SpielArt;
}

TSatz Entpacken(const uint8_t* B)
{
    TSatz S;
    S.Zeit = int32_t(uint32_t(B[0]) | uint32_t(B[1]) << 8 | uint32_t(B[2]) << 16 | uint32_t(B[3]) << 24);
    std::memcpy(S.Feld.data(), B + 4, 42);
    S.AmZug = char(B[46]);
    S.SpielArt = B[47];
    return S;
}

[[noreturn]] void Fehler(int Code, const char* Schritt)
{
    std::printf("Fehler %d %s\n", Code, Schritt);
    std::fflush(stdout);
    std::exit(1);
}

void Schreiben(const std::string& Pfad, TSatz& S)
{
    S.Zeit = Dos_Zeit(std::time(nullptr));
    uint8_t B[Groesse];
    Packen(S, B);
    int Fd = ::open(Pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (Fd < 0)
        Fehler(1, "erstellen");
    if (::write(Fd, B, Groesse) != ssize_t(Groesse))
        Fehler(3, "schreiben");
    if (::close(Fd) != 0)
        Fehler(5, "schliessen");
    Fd = ::open(Pfad.c_str(), O_RDWR);
    if (Fd < 0)
        Fehler(2, "oeffnen");
    const timespec Zeiten[2] = {{0, UTIME_OMIT}, {Aus_Dos_Zeit(S.Zeit), 0}};
    if (::futimens(Fd, Zeiten) != 0)
        Fehler(6, "zeit");
    if (::close(Fd) != 0)
        Fehler(5, "schliessen");
}

// 0, or the code of the step that failed.
int Lesen(const std::string& Pfad, TSatz& S)
{
    const int Fd = ::open(Pfad.c_str(), O_RDWR);
    if (Fd < 0)
        return 2;
    uint8_t B[Groesse];
    std::size_t Gelesen = 0;
    while (Gelesen < Groesse) {
        const ssize_t n = ::read(Fd, B + Gelesen, Groesse - Gelesen);
        if (n <= 0)
            break;
        Gelesen += std::size_t(n);
    }
    if (Gelesen < Groesse) {
        ::close(Fd);
        return 4;
    }
    if (::close(Fd) != 0)
        return 5;
    struct stat Info;
    const TSatz Neu = Entpacken(B);
    if (::stat(Pfad.c_str(), &Info) != 0 || Dos_Zeit(Info.st_mtime) != Neu.Zeit)
        return 7;
    S = Neu;
    return 0;
}

void Fallen(std::array<char, 42>& Feld, int Spalte, char Zeichen)
{
    for (int Zeile = 5; Zeile >= 0; --Zeile) {
        char& Zelle = Feld[std::size_t((Spalte - 1) * 6 + Zeile)];
        if (Zelle == ' ') {
            Zelle = Zeichen;
            return;
        }
    }
    std::fprintf(stderr, "Wortgetreuer_Partner: Spalte %d ist voll\n", Spalte);
    std::exit(2);
}

}

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 6) {
        std::fputs("Wortgetreuer_Partner <Verzeichnis> <gelb|rot> <Spalten> [<Bedenkzeit ms> <Saat>]\n", stderr);
        return 2;
    }
    const std::string Pfad = std::string(argv[1]) + "/KR - Spielstand - Netzwerk.sav";
    const bool Gelb = std::strcmp(argv[2], "gelb") == 0;
    const char Ich = Gelb ? 'X' : 'O';
    const char Du = Gelb ? 'O' : 'X';
    std::vector<int> Zuege;
    std::istringstream Liste(argv[3]);
    for (std::string Spalte; std::getline(Liste, Spalte, ',');)
        Zuege.push_back(std::stoi(Spalte));
    const int Bedenkzeit = argc == 6 ? std::atoi(argv[4]) : 0;
    std::mt19937 Zufall(argc == 6 ? unsigned(std::atoi(argv[5])) : 1u);

    TSatz Stand;
    Stand.Feld.fill(' ');
    auto Geschrieben = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < Zuege.size(); ++i) {
        const bool Meiner = (i % 2 == 0) == Gelb;
        if (Meiner) {
            if (Bedenkzeit > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(Zufall() % unsigned(Bedenkzeit + 1)));
            Fallen(Stand.Feld, Zuege[i], Ich);
            Stand.AmZug = Du;
            Stand.SpielArt = 2;
            Schreiben(Pfad, Stand);
            Geschrieben = std::chrono::steady_clock::now();
            std::printf("Zug %d\n", Zuege[i]);
            std::fflush(stdout);
            continue;
        }
        // Waiting: the joining machine's first look is its user's "Laden",
        // tried until the first move is there; every later failure is final.
        for (;;) {
            std::this_thread::sleep_for(500ms);
            TSatz Gelesen;
            const int Code = Lesen(Pfad, Gelesen);
            if (Code != 0) {
                if (i == 0)
                    continue;
                Fehler(Code, "lesen");
            }
            if (Gelesen.AmZug == Ich && Gelesen.SpielArt == 2) {
                Stand = Gelesen;
                break;
            }
        }
        std::printf("Uebernommen %lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                     std::chrono::steady_clock::now() - Geschrieben)
                                                                     .count()));
        std::fflush(stdout);
    }
    std::puts("Ende");
    return 0;
}
