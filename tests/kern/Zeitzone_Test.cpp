// The stamp of a writer in another time zone against the moment of its file.
#include "kern/DosZeit.h"
#include "kern/Zeitzone.h"
#include "Test_Hilfen.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// The stamp that a writer whose zone is Versatz seconds east of UTC gives the
// moment.
int32_t Stempel_Mit_Versatz(std::time_t Moment, long Versatz)
{
    const std::time_t Ortszeit = Moment + Versatz;
    std::tm Felder{};
#ifdef _WIN32
    ::gmtime_s(&Felder, &Ortszeit);
#else
    ::gmtime_r(&Ortszeit, &Felder);
#endif
    return Dos_Zeit_Aus(Felder);
}

constexpr long Stunden(double Anzahl)
{
    return long(Anzahl * 3600);
}

struct TZonen_Fall {
    const char* Name;
    long Versatz;
    bool Passt;
};

}

// Whole, half and three-quarter hours on both sides of UTC, daylight saving
// included; nothing beyond 14 hours, nothing but quarter hours, and nothing
// whose seconds are another two-second step.
TEST(Zeitzone, Stempel_Aus_Anderen_Zonen)
{
    const TZonen_Fall Faelle[] = {
        {"UTC", 0, true},
        {"London im Sommer, Berlin im Winter", Stunden(1), true},
        {"Berlin im Sommer", Stunden(2), true},
        {"New York im Winter", Stunden(-5), true},
        {"New York im Sommer", Stunden(-4), true},
        {"Kolkata", Stunden(5.5), true},
        {"Kathmandu", Stunden(5.75), true},
        {"Chatham im Sommer", Stunden(13.75), true},
        {"Eucla", Stunden(8.75), true},
        {"Neufundland im Winter", Stunden(-3.5), true},
        {"Marquesas", Stunden(-9.5), true},
        {"Kiritimati", Stunden(14), true},
        {"Baker-Insel", Stunden(-12), true},
        {"14 Stunden westlich", Stunden(-14), true},
        {"14 Stunden und eine Viertelstunde oestlich", Stunden(14.25), false},
        {"14 Stunden und eine Viertelstunde westlich", Stunden(-14.25), false},
        {"einen Tag daneben", Stunden(24), false},
        {"sieben Minuten", 7 * 60, false},
        {"eine Stunde und zwei Sekunden", Stunden(1) + 2, false},
        {"zwei Sekunden", 2, false},
        {"eine Stunde weniger zwei Sekunden", Stunden(1) - 2, false},
    };
    for (const std::time_t Moment : {Utc(2026, 1, 15, 12, 0, 0), Utc(2026, 7, 1, 23, 30, 58), Utc(1980, 1, 2, 3, 0, 0),
                                     Utc(2099, 12, 30, 9, 59, 58)}) {
        for (const auto& Fall : Faelle) {
            SCOPED_TRACE(std::string(Fall.Name) + " um " + std::to_string(Moment));
            const int32_t Stempel = Stempel_Mit_Versatz(Moment, Fall.Versatz);
            ASSERT_NE(Stempel, 0);
            EXPECT_EQ(Stempel_In_Einer_Zone(Stempel, Moment), Fall.Passt);
            // A file time within the stamp's two-second step is that step.
            EXPECT_EQ(Stempel_In_Einer_Zone(Stempel, Moment + 1), Fall.Passt);
        }
    }
}

// A stamp of 0 is a writer's local time outside 1980-2099: it fits a moment
// that some zone sees outside those years, and no other.
TEST(Zeitzone, Stempel_Null_Ausserhalb_Der_Jahre)
{
    const struct {
        const char* Name;
        std::time_t Moment;
        bool Passt;
    } Faelle[] = {
        {"1975", Utc(1975, 6, 1, 12, 0, 0), true},
        {"Neujahr 1980 in New York noch 1979", Utc(1980, 1, 1, 4, 0, 0), true},
        {"Neujahr 1980, 13:58 UTC: 14 Stunden westlich noch 1979", Utc(1980, 1, 1, 13, 59, 58), true},
        {"Neujahr 1980, 14:00 UTC: ueberall 1980", Utc(1980, 1, 1, 14, 0, 0), false},
        {"2026", Utc(2026, 1, 15, 12, 0, 0), false},
        {"Silvester 2099, 9:58 UTC: ueberall 2099", Utc(2099, 12, 31, 9, 59, 58), false},
        {"Silvester 2099, 10:00 UTC: in Kiritimati 2100", Utc(2099, 12, 31, 10, 0, 0), true},
        {"2150", Utc(2150, 6, 1, 12, 0, 0), true},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        EXPECT_EQ(Stempel_In_Einer_Zone(0, Fall.Moment), Fall.Passt);
    }
}

// Fields that no writer stamps fit no moment, whatever its zone.
TEST(Zeitzone, Stempel_Ohne_Datum_Passt_Nie)
{
    const std::time_t Moment = Utc(2026, 1, 15, 12, 0, 0);
    const int32_t Gut = Stempel_Mit_Versatz(Moment, 0);
    const auto Mit = [Gut](int Stelle, int Breite, int Wert) {
        const uint32_t Maske = ((1u << Breite) - 1) << Stelle;
        return int32_t((uint32_t(Gut) & ~Maske) | (uint32_t(Wert) << Stelle & Maske));
    };
    ASSERT_TRUE(Stempel_In_Einer_Zone(Gut, Moment));
    const struct {
        const char* Name;
        int32_t Stempel;
    } Faelle[] = {
        {"Sekunde 60", Mit(0, 5, 30)},
        {"Minute 60", Mit(5, 6, 60)},
        {"Stunde 24", Mit(11, 5, 24)},
        {"Tag 0", Mit(16, 5, 0)},
        {"Monat 0", Mit(21, 4, 0)},
        {"Monat 13", Mit(21, 4, 13)},
        {"Jahr 2100", Mit(25, 7, 120)},
        {"30. Februar", Mit(16, 9, 2 << 5 | 30)},
        {"29. Februar 2026", Mit(16, 9, 2 << 5 | 29)},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        for (long Versatz = -Zone_Grenze; Versatz <= Zone_Grenze; Versatz += Viertelstunde)
            EXPECT_FALSE(Stempel_In_Einer_Zone(Fall.Stempel, Moment + Versatz)) << Versatz;
    }
    // A leap day where there is one.
    const std::time_t Schalttag = Utc(2028, 2, 29, 12, 0, 0);
    EXPECT_TRUE(Stempel_In_Einer_Zone(Stempel_Mit_Versatz(Schalttag, Stunden(-5)), Schalttag));
}
