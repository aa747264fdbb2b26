#include "System.h"

#include "Win32_Hilfen.h"

#include <windows.h>

#include <bcrypt.h>

namespace {

// One conversion each way between a moment and its local time, with the rules
// of daylight saving of that year, so that a summer stamp stays a summer one
// in winter.
bool Regeln_Des_Jahres(WORD Jahr, TIME_ZONE_INFORMATION& Regeln)
{
    return ::GetTimeZoneInformationForYear(Jahr, nullptr, &Regeln);
}

// The days since 1970-01-01 of a date in the proleptic Gregorian calendar,
// any month and day, as mktime takes them.
int64_t Tage_Seit_1970(int64_t Jahr, int64_t Monat, int64_t Tag)
{
    Jahr += Monat / 12;
    Monat %= 12;
    if (Monat < 0) {
        Monat += 12;
        --Jahr;
    }
    // From March on, so that the leap day is the year's last.
    const int64_t J = Monat < 2 ? Jahr - 1 : Jahr;
    const int64_t M = Monat < 2 ? Monat + 10 : Monat - 2;
    const int64_t Aera = (J >= 0 ? J : J - 399) / 400;
    const int64_t Jahr_Der_Aera = J - Aera * 400;
    const int64_t Tag_Des_Jahres = (153 * M + 2) / 5 + Tag - 1;
    const int64_t Tag_Der_Aera = Jahr_Der_Aera * 365 + Jahr_Der_Aera / 4 - Jahr_Der_Aera / 100 + Tag_Des_Jahres;
    return Aera * 146097 + Tag_Der_Aera - 719468;
}

}

std::string Rechnername()
{
    wchar_t Name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD Laenge = MAX_COMPUTERNAME_LENGTH + 1;
    if (!::GetComputerNameW(Name, &Laenge))
        return {};
    return Utf8_Aus(std::wstring_view(Name, Laenge)).value_or(std::string());
}

uint32_t Prozessnummer()
{
    return ::GetCurrentProcessId();
}

TProzess_Zustand Prozess_Zustand(uint32_t Nummer)
{
    const HANDLE Prozess = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, Nummer);
    if (!Prozess)
        return ::GetLastError() == ERROR_INVALID_PARAMETER ? TProzess_Zustand::Beendet : TProzess_Zustand::Unbekannt;
    // A process that ended stays until the last handle to it is closed.
    const DWORD Warten = ::WaitForSingleObject(Prozess, 0);
    ::CloseHandle(Prozess);
    if (Warten == WAIT_TIMEOUT)
        return TProzess_Zustand::Lebt;
    return Warten == WAIT_OBJECT_0 ? TProzess_Zustand::Beendet : TProzess_Zustand::Unbekannt;
}

bool Zufall_Fuellen(std::span<uint8_t> Puffer)
{
    while (!Puffer.empty()) {
        const ULONG Stueck = Puffer.size() > 1u << 20 ? 1u << 20 : ULONG(Puffer.size());
        if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, Puffer.data(), Stueck, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
            return false;
        Puffer = Puffer.subspan(Stueck);
    }
    return true;
}

// Not FileTimeToLocalFileTime: that takes the difference from UTC in force
// now, and a game saved in summer would be a changed file in winter.
std::optional<std::tm> Lokale_Zeit(std::time_t Zeit)
{
    if (Zeit < -11644473600LL)
        return std::nullopt;
    const FILETIME Dateizeit = Dateizeit_Aus(Zeit);
    SYSTEMTIME Utc, Lokal;
    TIME_ZONE_INFORMATION Regeln;
    if (!::FileTimeToSystemTime(&Dateizeit, &Utc) || !Regeln_Des_Jahres(Utc.wYear, Regeln)
        || !::SystemTimeToTzSpecificLocalTime(&Regeln, &Utc, &Lokal))
        return std::nullopt;
    std::tm Ergebnis{};
    Ergebnis.tm_year = Lokal.wYear - 1900;
    Ergebnis.tm_mon = Lokal.wMonth - 1;
    Ergebnis.tm_mday = Lokal.wDay;
    Ergebnis.tm_hour = Lokal.wHour;
    Ergebnis.tm_min = Lokal.wMinute;
    Ergebnis.tm_sec = Lokal.wSecond;
    Ergebnis.tm_wday = Lokal.wDayOfWeek;
    Ergebnis.tm_yday = int(Tage_Seit_1970(Lokal.wYear, Lokal.wMonth - 1, Lokal.wDay)
                           - Tage_Seit_1970(Lokal.wYear, 0, 1));
    const int64_t Abstand = (Tage_Seit_1970(Lokal.wYear, Lokal.wMonth - 1, Lokal.wDay) * 86400 + Lokal.wHour * 3600
                             + Lokal.wMinute * 60 + Lokal.wSecond)
                          - (Tage_Seit_1970(Utc.wYear, Utc.wMonth - 1, Utc.wDay) * 86400 + Utc.wHour * 3600
                             + Utc.wMinute * 60 + Utc.wSecond);
    Ergebnis.tm_isdst = Regeln.DaylightDate.wMonth != 0 && Abstand == -60LL * (Regeln.Bias + Regeln.DaylightBias);
    return Ergebnis;
}

std::optional<std::time_t> Zeit_Aus_Lokal(const std::tm& Lokal)
{
    // Fields out of their range carry over, as in mktime.
    const int64_t Sekunden = Tage_Seit_1970(int64_t(Lokal.tm_year) + 1900, Lokal.tm_mon, Lokal.tm_mday) * 86400
                           + int64_t(Lokal.tm_hour) * 3600 + int64_t(Lokal.tm_min) * 60 + Lokal.tm_sec;
    if (Sekunden < -11644473600LL)
        return std::nullopt;
    const FILETIME Als_Utc = Dateizeit_Aus(std::time_t(Sekunden));
    SYSTEMTIME Zerlegt, Utc;
    TIME_ZONE_INFORMATION Regeln;
    if (!::FileTimeToSystemTime(&Als_Utc, &Zerlegt) || !Regeln_Des_Jahres(Zerlegt.wYear, Regeln)
        || !::TzSpecificLocalTimeToSystemTime(&Regeln, &Zerlegt, &Utc))
        return std::nullopt;
    FILETIME Ergebnis;
    if (!::SystemTimeToFileTime(&Utc, &Ergebnis))
        return std::nullopt;
    return Zeit_Aus(Ergebnis);
}
