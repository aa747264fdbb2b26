#pragma once

#include "Spielregeln.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

constexpr std::size_t Spielstand_Groesse = 48;
constexpr std::size_t Optionen_Groesse = 516;
constexpr std::size_t Ort_Laenge_Max = 255;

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

// Every record starts with its stamp.
int32_t Zeit_Lesen(const uint8_t* Bytes);
void Zeit_Schreiben(uint8_t* Bytes, int32_t Zeit);
