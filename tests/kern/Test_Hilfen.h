#pragma once

#include "kern/Dateidienste.h"
#include "kern/Datensatz.h"
#include "kern/DosZeit.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

// A calendar time as its fields name it, without a daylight-saving guess.
inline std::tm Zeitpunkt(int Jahr, int Monat, int Tag, int Stunde, int Minute, int Sekunde)
{
    std::tm t{};
    t.tm_year = Jahr - 1900;
    t.tm_mon = Monat - 1;
    t.tm_mday = Tag;
    t.tm_hour = Stunde;
    t.tm_min = Minute;
    t.tm_sec = Sekunde;
    return t;
}

inline std::time_t Utc(int Jahr, int Monat, int Tag, int Stunde, int Minute, int Sekunde)
{
    std::tm t = Zeitpunkt(Jahr, Monat, Tag, Stunde, Minute, Sekunde);
    return ::timegm(&t);
}

// Sets the time zone of the process for its lifetime and then puts back the
// one before, so that the other tests keep theirs.
class TZeitzone {
public:
    explicit TZeitzone(const char* Zone)
    {
        if (const char* Alt = std::getenv("TZ"))
            Alt_ = Alt;
        ::setenv("TZ", Zone, 1);
        ::tzset();
    }
    ~TZeitzone()
    {
        if (Alt_)
            ::setenv("TZ", Alt_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    TZeitzone(const TZeitzone&) = delete;
    TZeitzone& operator=(const TZeitzone&) = delete;

private:
    std::optional<std::string> Alt_;
};

// The file time that a writer in this time zone gives a stamp. Only for
// stamps outside the repeated hour of autumn, which has two such times.
inline std::time_t Dateizeit_Fuer(int32_t Stempel)
{
    std::tm Lokal = Dos_Zeit_Zerlegen(Stempel);
    return std::mktime(&Lokal);
}

// A stamped write of a record that carries a stamp of its own.
template <typename TBytes>
TFehler_Code Gestempelt_Schreiben(const std::string& Pfad, const TBytes& Bytes)
{
    return Datensatz_Schreiben(Pfad, Bytes.data(), Bytes.size(), Dateizeit_Fuer(Zeit_Lesen(Bytes.data())));
}
