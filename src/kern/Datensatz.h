#pragma once

#include "Spielregeln.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>

// The game mode of a record: 0 when none was chosen; only a network game
// takes the network path.
constexpr uint8_t SpielArt_Keine = 0;
constexpr uint8_t SpielArt_Standard = 1;
constexpr uint8_t SpielArt_Netzwerk = 2;

// The game state exactly as one save file holds it: 48 bytes, little-endian.
struct TSpielstand {
    int32_t Zeit = 0;
    TFeld Feld{};
    char AmZug = 0;
    uint8_t SpielArt = 0;
};

// Every record starts with its stamp, four bytes.
constexpr std::size_t Zeit_Stelle = 0;
constexpr std::size_t Zeit_Groesse = 4;

// The game record: stamp, board (Spielregeln.h), player to move, mode.
constexpr std::size_t Spielstand_Feld_Stelle = Zeit_Stelle + Zeit_Groesse;
constexpr std::size_t Spielstand_AmZug_Stelle = Spielstand_Feld_Stelle + std::tuple_size_v<TFeld>;
constexpr std::size_t Spielstand_SpielArt_Stelle = Spielstand_AmZug_Stelle + 1;
constexpr std::size_t Spielstand_Groesse = Spielstand_SpielArt_Stelle + 1;
static_assert(Spielstand_Feld_Stelle == 4 && Spielstand_AmZug_Stelle == 46 && Spielstand_SpielArt_Stelle == 47
              && Spielstand_Groesse == 48);

// The options record: stamp, then the two directories, each a length byte
// and room for Ort_Laenge_Max bytes.
constexpr std::size_t Ort_Laenge_Max = 255;
constexpr std::size_t Ort_Schritt = 1 + Ort_Laenge_Max;
constexpr std::size_t Optionen_Ort_Stelle = Zeit_Stelle + Zeit_Groesse;
constexpr std::size_t Optionen_Ort_Netzwerk_Stelle = Optionen_Ort_Stelle + Ort_Schritt;
constexpr std::size_t Optionen_Groesse = Optionen_Ort_Netzwerk_Stelle + Ort_Schritt;
static_assert(Optionen_Ort_Stelle == 4 && Optionen_Ort_Netzwerk_Stelle == 260 && Optionen_Groesse == 516);

using TSpielstand_Bytes = std::array<uint8_t, Spielstand_Groesse>;
using TOptionen_Bytes = std::array<uint8_t, Optionen_Groesse>;

TSpielstand_Bytes Spielstand_Packen(const TSpielstand& Spielstand);
TSpielstand Spielstand_Entpacken(const TSpielstand_Bytes& Bytes);

// Only marks and a player to move that a game can hold; anything else was not
// written by this program.
bool Spielstand_Gueltig(const TSpielstand& Spielstand);

// What the waiting machine of a network game takes for the partner's move: a
// record of a network game that names its own mark as the one to move.
bool Partnerzug_Angekommen(const TSpielstand& Spielstand, char Spieler);

// The two directories are Windows-1252 bytes of at most 255 each.
struct TOptionen_Datensatz {
    int32_t Zeit = 0;
    std::string Spielstand_Ort;
    std::string Spielstand_Ort_Netzwerk;
};

TOptionen_Bytes Optionen_Packen(const TOptionen_Datensatz& Optionen);
TOptionen_Datensatz Optionen_Entpacken(const TOptionen_Bytes& Bytes);

// The stamp at the start of a record of at least Zeit_Groesse bytes.
int32_t Zeit_Lesen(std::span<const uint8_t> Satz);
void Zeit_Schreiben(std::span<uint8_t> Satz, int32_t Zeit);
