#include "Zeitzone.h"

#include <optional>

namespace {

constexpr long long Tag_Sekunden = 24 * 60 * 60;

bool Schaltjahr(int Jahr)
{
    return (Jahr % 4 == 0 && Jahr % 100 != 0) || Jahr % 400 == 0;
}

int Tage_Im_Monat(int Jahr, int Monat)
{
    constexpr int Tage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Monat == 2 && Schaltjahr(Jahr) ? 29 : Tage[Monat - 1];
}

// Days from 1970-01-01 to the date in the Gregorian calendar: the year taken
// to begin in March, so that the leap day comes last.
long long Tage_Seit_1970(int Jahr, int Monat, int Tag)
{
    const int Jahr_Ab_Maerz = Monat <= 2 ? Jahr - 1 : Jahr;
    const int Aera = Jahr_Ab_Maerz / 400;
    const int Jahr_In_Aera = Jahr_Ab_Maerz - Aera * 400;
    const int Tag_Im_Jahr = (153 * (Monat > 2 ? Monat - 3 : Monat + 9) + 2) / 5 + Tag - 1;
    const int Tag_In_Aera = Jahr_In_Aera * 365 + Jahr_In_Aera / 4 - Jahr_In_Aera / 100 + Tag_Im_Jahr;
    return static_cast<long long>(Aera) * 146097 + Tag_In_Aera - 719468;
}

// The stamp's date and time in seconds since 1970 as if they were UTC;
// nothing when its fields name no date and time a writer can stamp.
std::optional<long long> Als_Kalenderzeit(int32_t Stempel)
{
    const auto Wert = static_cast<uint32_t>(Stempel);
    const int Sekunde = int(Wert & 0x1F) * 2;
    const int Minute = int(Wert >> 5 & 0x3F);
    const int Stunde = int(Wert >> 11 & 0x1F);
    const int Tag = int(Wert >> 16 & 0x1F);
    const int Monat = int(Wert >> 21 & 0x0F);
    const int Jahr = int(Wert >> 25) + 1980;
    if (Sekunde > 58 || Minute > 59 || Stunde > 23 || Monat < 1 || Monat > 12 || Tag < 1
        || Tag > Tage_Im_Monat(Jahr, Monat) || Jahr > 2099)
        return std::nullopt;
    return Tage_Seit_1970(Jahr, Monat, Tag) * Tag_Sekunden + Stunde * 3600LL + Minute * 60LL + Sekunde;
}

}

bool Stempel_In_Einer_Zone(int32_t Stempel, std::time_t Dateizeit)
{
    const auto Moment = static_cast<long long>(Dateizeit);
    if (Stempel == 0) {
        static const long long Beginn_1980 = Tage_Seit_1970(1980, 1, 1) * Tag_Sekunden;
        static const long long Beginn_2100 = Tage_Seit_1970(2100, 1, 1) * Tag_Sekunden;
        return Moment - Zone_Grenze < Beginn_1980 || Moment + Zone_Grenze >= Beginn_2100;
    }
    const std::optional<long long> Kalender = Als_Kalenderzeit(Stempel);
    if (!Kalender)
        return false;
    // The moment's own two-second step, as a stamp holds it.
    const long long Schritt = Moment - ((Moment % 2) + 2) % 2;
    const long long Abstand = *Kalender - Schritt;
    return Abstand % Viertelstunde == 0 && Abstand >= -Zone_Grenze && Abstand <= Zone_Grenze;
}
