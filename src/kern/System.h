#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>

// What the file services ask of the system besides files, one implementation
// per platform (System_linux.cpp, System_win32.cpp).

// This machine's name in UTF-8, which the names of temporary files carry;
// empty where the system has none.
std::string Rechnername();
uint32_t Prozessnummer();

enum class TProzess_Zustand : uint8_t { Lebt, Beendet, Unbekannt };
// Unbekannt where the system does not tell (another user's process, say).
TProzess_Zustand Prozess_Zustand(uint32_t Nummer);

// Bytes nobody can predict; false when the system gave none.
bool Zufall_Fuellen(std::span<uint8_t> Puffer);

// The local date and time of the moment, with the difference from UTC in
// force at that date, not now; nothing where it has none.
std::optional<std::tm> Lokale_Zeit(std::time_t Zeit);
// The moment of a local date and time, the difference from UTC found from the
// date itself (tm_isdst is ignored).
std::optional<std::time_t> Zeit_Aus_Lokal(const std::tm& Lokal);
