#pragma once

#include "Test_Dateien.h"

#include "kern/Dateidienste.h"
#include "kern/Datensatz.h"
#include "kern/DosZeit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <ctime>
#include <optional>
#include <set>
#include <ostream>
#include <string>

// A code in a failure message as its number, not as a character.
inline void PrintTo(TFehler_Code Code, std::ostream* Ausgabe)
{
    *Ausgabe << int(Code);
}

inline void PrintTo(TDatei_Schritt Schritt, std::ostream* Ausgabe)
{
    *Ausgabe << Schritt_Name(Schritt);
}

inline void PrintTo(const TDatei_Ergebnis& Ergebnis, std::ostream* Ausgabe)
{
    *Ausgabe << "code " << int(Ergebnis.Code) << " at " << Schritt_Name(Ergebnis.Schritt) << ", errno "
             << Ergebnis.Fehlernummer;
}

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
#ifdef _WIN32
    return ::_mkgmtime(&t);
#else
    return ::timegm(&t);
#endif
}

#ifdef _WIN32
// A Windows process under Wine has the time zone of the TZ that Wine was
// started with, for its whole life (CTest starts the Windows tests with
// TZ=Europe/Berlin): a test can only check that it runs in the zone it needs.
class TZeitzone {
public:
    explicit TZeitzone(const char* Zone)
    {
        const char* Jetzt = std::getenv("TZ");
        if (!Jetzt || std::string(Jetzt) != Zone)
            ADD_FAILURE() << "this test needs the time zone " << Zone << "; start it with TZ=" << Zone;
    }
    TZeitzone(const TZeitzone&) = delete;
    TZeitzone& operator=(const TZeitzone&) = delete;
};
#else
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
#endif

using TBytes = std::vector<uint8_t>;

// 2026-01-15 12:00:00 local time.
constexpr int32_t Stempel_Winter = 0x5C2F6000;

// A standard game with one red disc, stamped Zeit.
inline TBytes Spielstand_Mit(int32_t Zeit, char AmZug = Gelb)
{
    TSpielstand Spielstand;
    Spielstand.Feld.fill(Leer);
    Spielstand.Feld[Zelle(3, 5)] = Rot;
    Spielstand.AmZug = AmZug;
    Spielstand.SpielArt = 1;
    Spielstand.Zeit = Zeit;
    const auto Bytes = Spielstand_Packen(Spielstand);
    return TBytes(Bytes.begin(), Bytes.end());
}

// The bytes of the file, none when it cannot be read.
inline TBytes Inhalt(const std::filesystem::path& Pfad)
{
    std::ifstream Datei(Pfad, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(Datei), {});
}

// The names in the folder: a temporary file left behind by a save shows here.
inline std::set<std::string> Namen_In(const std::filesystem::path& Ordner)
{
    std::set<std::string> Namen;
    for (const auto& Eintrag : std::filesystem::directory_iterator(Ordner))
        Namen.insert(Eintrag.path().filename().string());
    return Namen;
}

// A stamped write of a record that carries a stamp of its own.
template <typename TSatz>
TSchreib_Ergebnis Gestempelt_Schreiben(const std::string& Pfad, const TSatz& Bytes)
{
    return Datensatz_Schreiben(Pfad, Bytes, Dateizeit_Fuer(Zeit_Lesen(Bytes)));
}

// 2024-06-15 12:00:00 and 2024-06-15 12:00:02 as DOS date-times.
constexpr int32_t Zeit_Alt = (44 << 25) | (6 << 21) | (15 << 16) | (12 << 11);
constexpr int32_t Zeit_Neu = Zeit_Alt + 1;

// A standard game with one disc of the mark, the other player to move.
inline TSpielstand_Bytes Satz_Ein_Stein(int32_t Zeit, char Zeichen)
{
    TSpielstand Spielstand;
    Spielstand.Zeit = Zeit;
    Spielstand.Feld.fill(Leer);
    Spielstand.Feld[5] = Zeichen;
    Spielstand.AmZug = Zeichen == Gelb ? Rot : Gelb;
    Spielstand.SpielArt = SpielArt_Standard;
    return Spielstand_Packen(Spielstand);
}
