/*
 * Packs a calendar time into the 32-bit DOS date and time format and takes it apart again, in
 * two-second steps.
 */
#include "DosZeit.h"

int32_t Dos_Zeit_Aus(const std::tm& Zeit)
{
    const int Jahr = Zeit.tm_year + 1900;
    if (Jahr < 1980 || Jahr > 2099)
        return 0;
    const uint32_t Wert = uint32_t(Jahr - 1980) << 25 | uint32_t(Zeit.tm_mon + 1) << 21 | uint32_t(Zeit.tm_mday) << 16
                        | uint32_t(Zeit.tm_hour) << 11 | uint32_t(Zeit.tm_min) << 5 | uint32_t(Zeit.tm_sec / 2);
    // From 2044 on the year offset reaches 64 and sets bit 31, so the stamp is negative.
    return static_cast<int32_t>(Wert);
}

std::tm Dos_Zeit_Zerlegen(int32_t Zeit)
{
    const auto Wert = static_cast<uint32_t>(Zeit);
    std::tm Ergebnis{};
    Ergebnis.tm_sec = int(Wert & 0x1F) * 2;
    Ergebnis.tm_min = int(Wert >> 5 & 0x3F);
    Ergebnis.tm_hour = int(Wert >> 11 & 0x1F);
    Ergebnis.tm_mday = int(Wert >> 16 & 0x1F);
    // A stamp of 0 gives month -1 and day 0.
    Ergebnis.tm_mon = int(Wert >> 21 & 0x0F) - 1;
    Ergebnis.tm_year = int(Wert >> 25) + 80;
    Ergebnis.tm_isdst = -1;
    return Ergebnis;
}
