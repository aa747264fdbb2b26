#include "kern/Dateidienste.h"
#include "kern/DosZeit.h"
#include "Test_Hilfen.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

namespace {

struct TFall {
    int Jahr, Monat, Tag, Stunde, Minute, Sekunde;
    uint32_t Dos;
};

std::string Text(const TFall& f)
{
    char Puffer[40];
    std::snprintf(Puffer, sizeof Puffer, "%04d-%02d-%02d %02d:%02d:%02d", f.Jahr, f.Monat, f.Tag, f.Stunde, f.Minute,
                  f.Sekunde);
    return Puffer;
}

// Values worked out by hand from the bit layout; from 2044 on the stamp is
// negative as a signed 32-bit number.
const TFall Bekannte_Zeiten[] = {
    {1980, 1, 1, 0, 0, 0, 0x00210000},      {2007, 3, 14, 15, 9, 26, 0x366E792D},   {2026, 1, 15, 12, 0, 0, 0x5C2F6000},
    {2026, 7, 1, 12, 0, 0, 0x5CE16000},     {2043, 12, 31, 23, 59, 58, 0x7F9FBF7D}, {2044, 1, 1, 0, 0, 0, 0x80210000},
    {2099, 12, 31, 23, 59, 58, 0xEF9FBF7D},
};

}

TEST(DosZeit, Bekannte_Werte)
{
    for (const auto& f : Bekannte_Zeiten) {
        SCOPED_TRACE(Text(f));
        EXPECT_EQ(Dos_Zeit_Aus(Zeitpunkt(f.Jahr, f.Monat, f.Tag, f.Stunde, f.Minute, f.Sekunde)),
                  static_cast<int32_t>(f.Dos));
    }
}

TEST(DosZeit, Ungerade_Sekunden_Werden_Abgerundet)
{
    for (const auto& [Sekunde, Feld] : {std::pair{0, 0}, {1, 0}, {2, 1}, {27, 13}, {58, 29}, {59, 29}}) {
        const int32_t Dos = Dos_Zeit_Aus(Zeitpunkt(2007, 3, 14, 15, 9, Sekunde));
        EXPECT_EQ(Dos & 0x1F, Feld) << "Sekunde " << Sekunde;
        EXPECT_EQ(Dos & ~0x1F, 0x366E7920) << "Sekunde " << Sekunde;
    }
}

TEST(DosZeit, Nur_Zwischen_1980_Und_2099)
{
    const TFall Faelle[] = {
        {1979, 12, 31, 23, 59, 59, 0},
        {1970, 1, 1, 0, 0, 0, 0},
        {2100, 1, 1, 0, 0, 0, 0},
        {2150, 6, 1, 12, 0, 0, 0},
        {1980, 1, 1, 0, 0, 0, 0x00210000},
        {2099, 12, 31, 23, 59, 58, 0xEF9FBF7D},
        {2099, 12, 31, 23, 59, 59, 0xEF9FBF7D},
    };
    for (const auto& f : Faelle) {
        SCOPED_TRACE(Text(f));
        EXPECT_EQ(Dos_Zeit_Aus(Zeitpunkt(f.Jahr, f.Monat, f.Tag, f.Stunde, f.Minute, f.Sekunde)),
                  static_cast<int32_t>(f.Dos));
    }
}

TEST(DosZeit, Zerlegen_Gibt_Die_Felder_Zurueck)
{
    for (const auto& f : Bekannte_Zeiten) {
        SCOPED_TRACE(Text(f));
        const std::tm t = Dos_Zeit_Zerlegen(static_cast<int32_t>(f.Dos));
        EXPECT_EQ(t.tm_year + 1900, f.Jahr);
        EXPECT_EQ(t.tm_mon + 1, f.Monat);
        EXPECT_EQ(t.tm_mday, f.Tag);
        EXPECT_EQ(t.tm_hour, f.Stunde);
        EXPECT_EQ(t.tm_min, f.Minute);
        EXPECT_EQ(t.tm_sec, f.Sekunde / 2 * 2);
        // mktime has to find daylight saving from the date, not take a guess.
        EXPECT_EQ(t.tm_isdst, -1);
        EXPECT_EQ(Dos_Zeit_Aus(t), static_cast<int32_t>(f.Dos));
    }
}

namespace {

#ifdef _WIN32
// The local time of a moment of now as Windows itself gives it: the offset in
// force now is the right one for now.
int32_t Ortszeit_Dos(std::time_t Zeit)
{
    const uint64_t Schritte = uint64_t((int64_t(Zeit) + 11644473600LL) * 10000000LL);
    const FILETIME Utc{DWORD(Schritte), DWORD(Schritte >> 32)};
    FILETIME Lokal;
    SYSTEMTIME Zerlegt;
    if (!::FileTimeToLocalFileTime(&Utc, &Lokal) || !::FileTimeToSystemTime(&Lokal, &Zerlegt))
        return -1;
    return Dos_Zeit_Aus(
        Zeitpunkt(Zerlegt.wYear, Zerlegt.wMonth, Zerlegt.wDay, Zerlegt.wHour, Zerlegt.wMinute, Zerlegt.wSecond));
}

// Off UTC all year, which Windows under Wine takes from the TZ it started with.
constexpr const char* Zone_Abseits_Von_Utc = "Europe/Berlin";
#else
int32_t Ortszeit_Dos(std::time_t Zeit)
{
    std::tm Zerlegt{};
    ::localtime_r(&Zeit, &Zerlegt);
    return Dos_Zeit_Aus(Zerlegt);
}

// India is five and a half hours off UTC all year.
constexpr const char* Zone_Abseits_Von_Utc = "Asia/Kolkata";
#endif

}

// CI runs in UTC, where a stamp made from UTC would pass unnoticed.
TEST(DosZeit, Jetzt_Ist_Ortszeit)
{
    const TZeitzone Zone(Zone_Abseits_Von_Utc);
    // Now taken before and after, in case the stamp falls on a two-second step.
    const std::time_t Vorher = std::time(nullptr);
    const int32_t Stempel = Dos_Zeit_Jetzt();
    const std::time_t Nachher = std::time(nullptr);

    const std::tm* Utc_Zerlegt = std::gmtime(&Vorher);
    ASSERT_NE(Utc_Zerlegt, nullptr);
    ASSERT_NE(Ortszeit_Dos(Vorher), Dos_Zeit_Aus(*Utc_Zerlegt))
        << "no time zone data for " << Zone_Abseits_Von_Utc << " (package tzdata)";
    EXPECT_TRUE(Stempel == Ortszeit_Dos(Vorher) || Stempel == Ortszeit_Dos(Nachher))
        << std::hex << "stamp 0x" << Stempel << ", local time 0x" << Ortszeit_Dos(Vorher) << " or 0x"
        << Ortszeit_Dos(Nachher);
}
