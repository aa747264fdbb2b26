#pragma once

// What the core's two Win32 files share (Dateisystem_win32.cpp,
// System_win32.cpp): text and times as the system has them.

#include <windows.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// The core's paths and names are UTF-8, the system's UTF-16, whatever the
// ANSI code page. Nothing for bytes that are no UTF-8, and for a lone
// surrogate, which no UTF-8 can hold.
inline std::optional<std::wstring> Utf16_Aus(std::string_view Text)
{
    if (Text.empty())
        return std::wstring();
    if (Text.size() > INT_MAX)
        return std::nullopt;
    const int Laenge = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(), int(Text.size()), nullptr, 0);
    if (Laenge <= 0)
        return std::nullopt;
    std::wstring Breit(std::size_t(Laenge), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(), int(Text.size()), Breit.data(), Laenge);
    return Breit;
}

inline std::optional<std::string> Utf8_Aus(std::wstring_view Text)
{
    if (Text.empty())
        return std::string();
    if (Text.size() > INT_MAX / 4)
        return std::nullopt;
    const int Laenge = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, Text.data(), int(Text.size()), nullptr, 0,
                                             nullptr, nullptr);
    if (Laenge <= 0)
        return std::nullopt;
    std::string Schmal(std::size_t(Laenge), '\0');
    ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, Text.data(), int(Text.size()), Schmal.data(), Laenge, nullptr,
                          nullptr);
    return Schmal;
}

// 100-ns steps from 1601 to 1970.
constexpr int64_t Zehntel_Mikro_Bis_1970 = 116444736000000000LL;
constexpr int64_t Schritte_Je_Sekunde = 10000000LL;

// Down to the second, also before 1970.
inline std::time_t Zeit_Aus(const FILETIME& Zeit)
{
    const int64_t Schritte = int64_t(uint64_t(Zeit.dwHighDateTime) << 32 | Zeit.dwLowDateTime) - Zehntel_Mikro_Bis_1970;
    const int64_t Sekunden = Schritte / Schritte_Je_Sekunde - (Schritte % Schritte_Je_Sekunde < 0 ? 1 : 0);
    return std::time_t(Sekunden);
}

inline FILETIME Dateizeit_Aus(std::time_t Zeit)
{
    const uint64_t Schritte = uint64_t(int64_t(Zeit) * Schritte_Je_Sekunde + Zehntel_Mikro_Bis_1970);
    return {DWORD(Schritte), DWORD(Schritte >> 32)};
}
