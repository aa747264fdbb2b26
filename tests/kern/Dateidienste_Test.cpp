/*
 * Runs the record file services against real files in a temporary folder. A record begins with a
 * four-byte DOS stamp in local time, a write gives the file a modification time to match, and a
 * read compares the two and answers Geaendert when they disagree. The fixture supplies the folder,
 * while small helpers write files and move their times without going through the write under test.
 * The first tests pass raw bytes to Datensatz_Lesen, Datensatz_Schreiben and Gestempelt_Schreiben;
 * the last two go through the typed calls for game and options files. Between them they cover
 * rights, error codes, a failed write, clock changes, a running program and a reader racing a
 * writer.
 */
#include "kern/Dateidienste.h"
#include "kern/Datensatz.h"
#include "kern/DosZeit.h"
#include "kern/Satzdatei.h"
#include "Test_Hilfen.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this; posix_spawn below hands it on, so that the child
// gets the same environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Has the signature that TArt::Datensatz asks for. The two paths are fixed, so two records from
// here differ in their stamp alone.
TBytes Optionen_Mit(int32_t Zeit)
{
    TOptionen_Datensatz Optionen;
    Optionen.Zeit = Zeit;
    Optionen.Spielstand_Ort = "/home/spiel/";
    Optionen.Spielstand_Ort_Netzwerk = "/mnt/netz/";
    const auto Bytes = Optionen_Packen(Optionen);
    return TBytes(Bytes.begin(), Bytes.end());
}

// Truncates and rewrites in place, so an existing file keeps its inode and rights, and its time
// becomes that of the writing. A test that needs a matching time must set it afterwards.
void Ablegen(const fs::path& Pfad, const TBytes& Bytes)
{
    std::ofstream Datei(Pfad, std::ios::binary | std::ios::trunc);
    Datei.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
}

timespec Aenderungszeit(const fs::path& Pfad)
{
    struct stat Info = {};
    // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in void
    // functions. If stat fails, the zeroed Info gives the time 0 and the test goes on.
    EXPECT_EQ(::stat(Pfad.c_str(), &Info), 0) << Pfad;
    return Info.st_mtim;
}

void Aenderungszeit_Setzen(const fs::path& Pfad, timespec Zeit)
{
    // The first entry is the access time, which UTIME_OMIT leaves as it is; the second is the
    // modification time, the one that a read compares.
    const timespec Zeiten[2] = {{0, UTIME_OMIT}, Zeit};
    ASSERT_EQ(::utimensat(AT_FDCWD, Pfad.c_str(), Zeiten, 0), 0) << Pfad;
}

// What another program does when it saves a file: content and a time that
// stands for the local time given.
void Fremd_Ablegen(const fs::path& Pfad, const TBytes& Bytes, int32_t Dos_Zeit)
{
    // Given the stamp that the bytes carry, this makes a file that a read accepts; given one seven
    // minutes off, it makes a file that a read must refuse.
    ASSERT_TRUE(Datei_Ablegen(Pfad, Bytes.data(), Bytes.size(), Dateizeit_Fuer(Dos_Zeit))) << Pfad;
}

TFehler_Code Lesen(const fs::path& Pfad, TBytes& Puffer, std::size_t Groesse)
{
    // The filler makes bytes that a read never delivered stand out, and wipes what an earlier call
    // left in the same buffer, so a later comparison cannot pass on old content.
    Puffer.assign(Groesse, 0xEE);
    return Datensatz_Lesen(Pfad, std::span(Puffer.data(), Groesse)).Code;
}

class Dateidienste : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dateidienste_Vergessen();
        ASSERT_FALSE(Temp.Pfad().empty());
    }

    std::set<std::string> Ordnerinhalt() const { return Namen_In(Ordner); }

    // Must stay declared before Ordner: members are initialised in the order of their declaration,
    // and Ordner takes its path from this one.
    const TTemp_Ordner Temp{"kern_dateidienste"};
    const fs::path Ordner = Temp.Pfad();
};

// One kind of record for the tests that run over both: the name for the trace, the size expected
// on disk, and a function that builds a record with a given stamp.
struct TArt {
    const char* Name;
    std::size_t Groesse;
    TBytes (*Datensatz)(int32_t);
};

// Spielstand_Mit is also called with a second argument further down, so a lambda brings it to the
// one-parameter form that the function pointer needs.
const TArt Arten[] = {
    {"Spielstand", 48, [](int32_t Zeit) { return Spielstand_Mit(Zeit); }},
    {"Optionen", 516, Optionen_Mit},
};

}

// Covers both kinds of record, once with no file at the path and once with a file there that has
// to give way.
TEST_F(Dateidienste, Schreiben_Und_Zuruecklesen)
{
    for (const auto& Art : Arten)
        for (const bool Vorhanden : {false, true}) {
            SCOPED_TRACE(std::string(Art.Name) + (Vorhanden ? ", ersetzt eine laengere Datei" : ""));
            const fs::path Pfad = Ordner / "Datei.sav";
            fs::remove(Pfad);
            // 1000 bytes are more than either record has (48 and 516), so a write that left the
            // old tail standing would show in the file size.
            if (Vorhanden)
                Ablegen(Pfad, TBytes(1000, 'z'));
            const TBytes Datensatz = Art.Datensatz(Stempel_Winter);

            ASSERT_EQ(Gestempelt_Schreiben(Pfad, Datensatz).Code, TFehler_Code::Kein);
            EXPECT_EQ(fs::file_size(Pfad), Art.Groesse);
            EXPECT_EQ(Inhalt(Pfad), Datensatz);
            // The listing must hold the one name and no more: a helper file left behind by the
            // write would fail here.
            EXPECT_EQ(Ordnerinhalt(), std::set<std::string>{"Datei.sav"});

            const timespec Zeit = Aenderungszeit(Pfad);
            // Goes through the C library instead of the services, so a conversion that is wrong in
            // the same way for writing and reading still shows. tm_year counts from 1900 and
            // tm_mon from 0, hence the additions.
            std::tm Lokal{};
            ASSERT_NE(::localtime_r(&Zeit.tv_sec, &Lokal), nullptr);
            EXPECT_EQ(Lokal.tm_year + 1900, 2026);
            EXPECT_EQ(Lokal.tm_mon + 1, 1);
            EXPECT_EQ(Lokal.tm_mday, 15);
            EXPECT_EQ(Lokal.tm_hour, 12);
            EXPECT_EQ(Lokal.tm_min, 0);
            EXPECT_EQ(Lokal.tm_sec, 0);
            EXPECT_EQ(Zeit.tv_nsec, 0);

            TBytes Puffer;
            EXPECT_EQ(Lesen(Pfad, Puffer, Art.Groesse), TFehler_Code::Kein);
            EXPECT_EQ(Puffer, Datensatz);
        }
}

// The replacement keeps the rights of the file, but never its set-id and
// sticky bits, which would make a file that a partner planted a program of the
// writer's (fault held: the bits copied too).
TEST_F(Dateidienste, Ersetzen_Behaelt_Die_Rechte_Der_Datei)
{
    // Octal modes: 04000 is set-user-id, 02000 set-group-id and 01000 sticky. The nine permission
    // bits must come through and those three must go, so 04755 becomes 0755 and 07777 becomes
    // 0777.
    const struct {
        mode_t Vorher, Nachher;
    } Faelle[] = {
        {0640, 0640}, {04755, 0755}, {02775, 0775}, {01666, 0666}, {07777, 0777},
    };
    const fs::path Pfad = Ordner / "Datei.sav";
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Vorher);
        Ablegen(Pfad, Spielstand_Mit(0));
        // Uses chmod because the umask, which trims the mode of a newly created file, does not
        // touch it.
        ASSERT_EQ(::chmod(Pfad.c_str(), Fall.Vorher), 0);
        struct stat Alt = {};
        ASSERT_EQ(::stat(Pfad.c_str(), &Alt), 0);
        // Makes sure that the special bits really are set beforehand. A system may drop some of
        // them in chmod, and then the check at the end would pass without proving anything.
        ASSERT_EQ(Alt.st_mode & 07777, Fall.Vorher);
        const TBytes Datensatz = Spielstand_Mit(Stempel_Winter);
        ASSERT_EQ(Gestempelt_Schreiben(Pfad, Datensatz).Code, TFehler_Code::Kein);
        struct stat Neu = {};
        ASSERT_EQ(::stat(Pfad.c_str(), &Neu), 0);
        // A file rewritten in place would keep its inode and, with it, its permissions; another
        // inode shows that the rights were carried over to a new file.
        EXPECT_NE(Neu.st_ino, Alt.st_ino) << "a replacement";
        EXPECT_EQ(Neu.st_mode & 07777, Fall.Nachher);
        fs::remove(Pfad);
    }
}

// Only the last-modified time is compared with the stamp, in two-second steps.
// A time whole quarter hours away is what a writer in another time zone
// leaves, and passes (Zeitzone.h); anything else is a changed file.
TEST_F(Dateidienste, Verschobene_Dateizeit_Heisst_Geaendert)
{
    // Shifts are in seconds. The stamp is on an even second, so one second later is still the same
    // step. 3602 is four quarter hours and 2 seconds, which fails; -19800 is exactly 22 quarter
    // hours, which passes; 29 hours is a whole number of them too, but beyond the range allowed.
    const struct {
        const char* Name;
        long Verschiebung;
        TFehler_Code Ergebnis;
    } Faelle[] = {
        {"unveraendert", 0, TFehler_Code::Kein},
        {"eine Sekunde spaeter, gleicher Zwei-Sekunden-Schritt", 1, TFehler_Code::Kein},
        {"zwei Sekunden spaeter", 2, TFehler_Code::Geaendert},
        {"sieben Minuten spaeter", 7 * 60, TFehler_Code::Geaendert},
        {"eine Stunde und zwei Sekunden spaeter", 3600 + 2, TFehler_Code::Geaendert},
        {"eine Stunde frueher und zwei Sekunden spaeter", -3600 + 2, TFehler_Code::Geaendert},
        {"eine Stunde spaeter, wie von einem Schreiber eine Zone weiter", 3600, TFehler_Code::Kein},
        {"fuenfeinhalb Stunden frueher, wie aus Kolkata", -5 * 3600 - 1800, TFehler_Code::Kein},
        {"29 Stunden spaeter, weiter als jede Zone", 29 * 3600, TFehler_Code::Geaendert},
    };
    const fs::path Pfad = Ordner / "Datei.sav";
    const TBytes Datensatz = Spielstand_Mit(Stempel_Winter);
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        // Written anew for each case, so that every shift starts from the matching time and not
        // from the one that the case before left.
        ASSERT_EQ(Gestempelt_Schreiben(Pfad, Datensatz).Code, TFehler_Code::Kein);
        timespec Zeit = Aenderungszeit(Pfad);
        Zeit.tv_sec += Fall.Verschiebung;
        Aenderungszeit_Setzen(Pfad, Zeit);
        TBytes Puffer;
        EXPECT_EQ(Lesen(Pfad, Puffer, 48), Fall.Ergebnis);
        EXPECT_EQ(Inhalt(Pfad), Datensatz) << "a read leaves the file alone";
    }
}

TEST_F(Dateidienste, Kopie_Laedt_Nur_Mit_Ihrer_Zeit)
{
    const fs::path Pfad = Ordner / "Datei.sav";
    const TBytes Datensatz = Spielstand_Mit(Stempel_Winter);
    ASSERT_EQ(Gestempelt_Schreiben(Pfad, Datensatz).Code, TFehler_Code::Kein);

    const fs::path Mit_Zeit = Ordner / "Kopie mit Zeit.sav";
    fs::copy_file(Pfad, Mit_Zeit);
    // Does by hand what a copying program does when it keeps times. The second copy below goes
    // without it and so bears the time of the copying, which does not fit the stamp.
    Aenderungszeit_Setzen(Mit_Zeit, Aenderungszeit(Pfad));
    const fs::path Neue_Zeit = Ordner / "Kopie jetzt.sav";
    fs::copy_file(Pfad, Neue_Zeit);

    TBytes Puffer;
    EXPECT_EQ(Lesen(Mit_Zeit, Puffer, 48), TFehler_Code::Kein);
    EXPECT_EQ(Puffer, Datensatz);
    EXPECT_EQ(Lesen(Neue_Zeit, Puffer, 48), TFehler_Code::Geaendert);
}

// Each failed read with its step and the errno of the call that failed (0
// where a check refused the file).
TEST_F(Dateidienste, Lesefehler_Und_Ihre_Codes)
{
    using S = TDatei_Schritt;
    // The expected result is compared whole: code, errno and step. The empty braces in the last
    // case stand for success.
    const struct {
        const char* Name;
        const char* Pfad;
        std::size_t Groesse;
        int Dateilaenge; // of "Datei.sav", whose time matches its stamp; -1: none
        TDatei_Ergebnis Ergebnis;
    } Faelle[] = {
        {"Datei fehlt", "Datei.sav", 48, -1, {TFehler_Code::Oeffnen, ENOENT, S::Lese_Oeffnen}},
        {"Verzeichnis an ihrer Stelle", "Verzeichnis.sav", 48, -1, {TFehler_Code::Oeffnen, ENXIO, S::Lese_Oeffnen}},
        {"Pfad durch eine Datei", "Datei.sav/x.sav", 48, 48, {TFehler_Code::Oeffnen, ENOTDIR, S::Lese_Oeffnen}},
        {"leere Datei", "Datei.sav", 48, 0, {TFehler_Code::Lesen, EIO, S::Lesen}},
        {"47 Bytes", "Datei.sav", 48, 47, {TFehler_Code::Lesen, EIO, S::Lesen}},
        {"515 Bytes Optionen", "Datei.sav", 516, 515, {TFehler_Code::Lesen, EIO, S::Lesen}},
        {"Zeit sieben Minuten daneben", "Datei.sav", 48, 48, {TFehler_Code::Geaendert, 0, S::Zeit_Vergleichen}},
        {"Bytes hinter dem Datensatz werden nicht gelesen", "Datei.sav", 48, 60, {}},
    };
    // Made once outside the loop, since the loop clears away Datei.sav alone.
    fs::create_directory(Ordner / "Verzeichnis.sav");
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        fs::remove(Ordner / "Datei.sav");
        if (Fall.Dateilaenge >= 0) {
            // An options record serves for the 48-byte reads as well, because these calls look at
            // the stamp in front and not at the rest. Its 516 bytes are at least as long as any
            // length in the table, so resize just cuts it down, for example to 47.
            TBytes Bytes = Optionen_Mit(Stempel_Winter);
            Bytes.resize(std::size_t(Fall.Dateilaenge), 'z');
            // The expected step decides which file time to lay down, so a new case that expects
            // Zeit_Vergleichen gets the shifted time by itself. Minutes begin at bit 5 of a stamp,
            // so adding 7 << 5 turns 12:00 into 12:07.
            const bool Daneben = Fall.Ergebnis.Schritt == S::Zeit_Vergleichen;
            Fremd_Ablegen(Ordner / "Datei.sav", Bytes, Daneben ? Stempel_Winter + (7 << 5) : Stempel_Winter);
        }
        TBytes Puffer(Fall.Groesse);
        EXPECT_EQ(Datensatz_Lesen(Ordner / Fall.Pfad, Puffer), Fall.Ergebnis);
    }
}

// A full disk or quota: the write fails with EFBIG once the file reaches the
// limit, which binds root as well.
TEST_F(Dateidienste, Misslungenes_Schreiben_Behaelt_Den_Alten_Datensatz)
{
    for (const auto& Art : Arten) {
        SCOPED_TRACE(Art.Name);
        const fs::path Pfad = Ordner / "Datei.sav";
        const TBytes Alt = Art.Datensatz(Stempel_Winter);
        ASSERT_EQ(Gestempelt_Schreiben(Pfad, Alt).Code, TFehler_Code::Kein);
        // The lowest five bits count two-second units, so + 4 is eight seconds later. The new
        // record therefore differs from the old one, and the comparison at the end can tell them
        // apart.
        const TBytes Neu = Art.Datensatz(Stempel_Winter + 4);

        TFehler_Code Code;
        {
            // 20 bytes are fewer than either record needs, so the write breaks off partway. The
            // object lives in its own block, and Code is declared outside it, so that the checks
            // run after the object is gone.
            const TKnapper_Datentraeger Knapp(20);
            ASSERT_TRUE(Knapp.Gesetzt());
            Code = Gestempelt_Schreiben(Pfad, Neu).Code;
        }
        EXPECT_EQ(Code, TFehler_Code::Schreiben);

        EXPECT_EQ(Ordnerinhalt(), std::set<std::string>{"Datei.sav"});
        TBytes Puffer;
        // Success here means more than intact bytes: the old file must also have kept its
        // modification time, or the read would answer Geaendert.
        EXPECT_EQ(Lesen(Pfad, Puffer, Art.Groesse), TFehler_Code::Kein);
        EXPECT_EQ(Puffer, Alt);
    }
}

// A stamp is local time of its own date: summer time for a summer stamp even
// when the save or the load happens in winter, and the other way round.
TEST_F(Dateidienste, Stempel_Gilt_Ueber_Die_Zeitumstellung_Hinweg)
{
    const TZeitzone Berlin("Europe/Berlin");
    std::time_t Sommer = Utc(2026, 7, 1, 10, 0, 0);
    std::tm Lokal{};
    ::localtime_r(&Sommer, &Lokal);
    // Without zone data the C library falls back to UTC with an offset of 0. Stopping here gives a
    // clear message instead of a row of failed cases.
    ASSERT_EQ(Lokal.tm_gmtoff, 7200) << "no time zone data for Europe/Berlin (package tzdata)";
    // The stamps are written out as numbers so that they do not depend on the code under test.
    // 0x5C7D0F7D splits into year 46 (1980 + 46 = 2026), month 3, day 29, hour 1, minute 59 and 29
    // units of two seconds, which is 01:59:58.
    const struct {
        const char* Ortszeit;
        int32_t Stempel;
        std::time_t Utc_Zeit;
    } Faelle[] = {
        {"2026-07-01 12:00:00 Sommerzeit", 0x5CE16000, Utc(2026, 7, 1, 10, 0, 0)},
        {"2026-01-15 12:00:00 Winterzeit", 0x5C2F6000, Utc(2026, 1, 15, 11, 0, 0)},
        {"2026-03-29 01:59:58 letzte Winterzeit", 0x5C7D0F7D, Utc(2026, 3, 29, 0, 59, 58)},
        {"2026-03-29 03:00:00 erste Sommerzeit", 0x5C7D1800, Utc(2026, 3, 29, 1, 0, 0)},
        {"2026-10-25 01:59:58 Sommerzeit", 0x5D590F7D, Utc(2026, 10, 24, 23, 59, 58)},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Ortszeit);
        const fs::path Pfad = Ordner / "Datei.sav";
        const TZeitstempel Stempel = Zeitstempel_Aus(Fall.Utc_Zeit);
        ASSERT_EQ(Stempel.Dos, Fall.Stempel);
        const TBytes Datensatz = Spielstand_Mit(Stempel.Dos);
        // Takes the file time from the same Zeitstempel_Aus call as the stamp, so both describe
        // one moment.
        ASSERT_EQ(Datensatz_Schreiben(Pfad, Datensatz, Stempel.Dateizeit).Code, TFehler_Code::Kein);
        EXPECT_EQ(Aenderungszeit(Pfad).tv_sec, Fall.Utc_Zeit);
        TBytes Puffer;
        EXPECT_EQ(Lesen(Pfad, Puffer, 48), TFehler_Code::Kein);

        // Read alone: a file that a writer stamped at that instant.
        Ablegen(Pfad, Datensatz);
        Aenderungszeit_Setzen(Pfad, {Fall.Utc_Zeit, 0});
        EXPECT_EQ(Lesen(Pfad, Puffer, 48), TFehler_Code::Kein);
        // Two seconds are the smallest shift that is sure to leave the step, which shows that the
        // read above passed on the exact time and not on a wide tolerance.
        Aenderungszeit_Setzen(Pfad, {Fall.Utc_Zeit + 2, 0});
        EXPECT_EQ(Lesen(Pfad, Puffer, 48), TFehler_Code::Geaendert);
    }
}

// A DOS date-time taken apart by hand from its bit layout.
std::array<int, 6> Felder(int32_t Dos)
{
    // Unsigned, so that the shift brings in zeros: from 2044 on (1980 + 64) the year reaches the
    // top bit, and a signed value would turn negative.
    const auto Wert = static_cast<uint32_t>(Dos);
    return {int(Wert >> 25) + 1980, int(Wert >> 21 & 15), int(Wert >> 16 & 31),
            int(Wert >> 11 & 31),   int(Wert >> 5 & 63),  int(Wert & 31) * 2};
}

// The hour that is missing in spring and the one that comes twice in autumn,
// in Europe/Berlin. The stamp is the local time of the moment, the file time
// that moment itself, rounded down to an even second: in the repeated hour two
// moments an hour apart have one stamp, and each file keeps its own moment.
TEST_F(Dateidienste, Stempel_Und_Dateizeit_In_Der_Umstellungsstunde)
{
    const TZeitzone Berlin("Europe/Berlin");
    // Ortszeit lists year, month, day, hour, minute and second. 01:30:01 UTC on 25 October 2026 is
    // 02:30:01 in winter time; the stamp says 02:30:00 and the file time is 01:30:00 UTC. 00:30:00
    // UTC gives the same stamp in summer time, but keeps its own file time.
    const struct {
        const char* Was;
        std::time_t Jetzt;
        std::array<int, 6> Ortszeit;
        std::time_t Dateizeit;
    } Faelle[] = {
        {"letzte Sekunde der Winterzeit",
         Utc(2026, 3, 29, 0, 59, 59),
         {2026, 3, 29, 1, 59, 58},
         Utc(2026, 3, 29, 0, 59, 58)},
        {"erste Sekunde der Sommerzeit", Utc(2026, 3, 29, 1, 0, 0), {2026, 3, 29, 3, 0, 0}, Utc(2026, 3, 29, 1, 0, 0)},
        {"Sommerzeit nach der fehlenden Stunde",
         Utc(2026, 3, 29, 1, 30, 1),
         {2026, 3, 29, 3, 30, 0},
         Utc(2026, 3, 29, 1, 30, 0)},
        {"erstes 02:00, Sommerzeit", Utc(2026, 10, 25, 0, 0, 0), {2026, 10, 25, 2, 0, 0}, Utc(2026, 10, 25, 0, 0, 0)},
        {"erstes 02:30, Sommerzeit",
         Utc(2026, 10, 25, 0, 30, 0),
         {2026, 10, 25, 2, 30, 0},
         Utc(2026, 10, 25, 0, 30, 0)},
        {"letzte Sekunde der Sommerzeit",
         Utc(2026, 10, 25, 0, 59, 59),
         {2026, 10, 25, 2, 59, 58},
         Utc(2026, 10, 25, 0, 59, 58)},
        {"zweites 02:00, Winterzeit", Utc(2026, 10, 25, 1, 0, 0), {2026, 10, 25, 2, 0, 0}, Utc(2026, 10, 25, 1, 0, 0)},
        {"zweites 02:30, Winterzeit",
         Utc(2026, 10, 25, 1, 30, 1),
         {2026, 10, 25, 2, 30, 0},
         Utc(2026, 10, 25, 1, 30, 0)},
        {"nach der doppelten Stunde", Utc(2026, 10, 25, 2, 0, 1), {2026, 10, 25, 3, 0, 0}, Utc(2026, 10, 25, 2, 0, 0)},
        {"zweites 02:59:58 im Jahr 2025",
         Utc(2025, 10, 26, 1, 59, 58),
         {2025, 10, 26, 2, 59, 58},
         Utc(2025, 10, 26, 1, 59, 58)},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Was);
        const TZeitstempel Stempel = Zeitstempel_Aus(Fall.Jetzt);
        EXPECT_EQ(Felder(Stempel.Dos), Fall.Ortszeit);
        EXPECT_EQ(Stempel.Dateizeit, Fall.Dateizeit);

        const fs::path Pfad = Ordner / "Datei.sav";
        const TBytes Datensatz = Spielstand_Mit(Stempel.Dos);
        ASSERT_EQ(Datensatz_Schreiben(Pfad, Datensatz, Stempel.Dateizeit).Code, TFehler_Code::Kein);
        EXPECT_EQ(Aenderungszeit(Pfad).tv_sec, Fall.Dateizeit);
        EXPECT_EQ(Aenderungszeit(Pfad).tv_nsec, 0);
        TBytes Puffer;
        // Must succeed for both passes through the repeated hour, although the stamp alone does
        // not say which one is meant. The two moments lie four quarter hours apart, a distance
        // that the comparison lets pass.
        EXPECT_EQ(Lesen(Pfad, Puffer, 48), TFehler_Code::Kein);
        EXPECT_EQ(Puffer, Datensatz);
    }
    // 00:30 UTC plus two hours and 01:30 UTC plus one hour are both 02:30 in Berlin.
    EXPECT_EQ(Zeitstempel_Aus(Utc(2026, 10, 25, 0, 30, 0)).Dos, Zeitstempel_Aus(Utc(2026, 10, 25, 1, 30, 0)).Dos)
        << "one local time, two moments";
}

// Root may open any file for writing except a program that is running. The
// first four bytes of a program are no valid stamp, so a read that gets past
// opening, reading and closing ends in code 7, one that asks for write access
// in code 2.
TEST_F(Dateidienste, Lesen_Braucht_Nur_Leserechte)
{
    // A copy in the test folder is run, so the system's own program is neither locked nor at risk
    // from the attempts to open it for writing.
    const fs::path Programm = Ordner / "laeuft.sav";
    fs::copy_file("/bin/sleep", Programm);
    char Name[] = "laeuft";
    char Dauer[] = "60";
    char* Argumente[] = {Name, Dauer, nullptr};
    pid_t Kind = 0;
    ASSERT_EQ(::posix_spawn(&Kind, Programm.c_str(), nullptr, nullptr, Argumente, environ), 0);

    bool Gesperrt = false;
    // Tries up to 500 times with 10 ms between, about five seconds, until the system refuses write
    // access. Reading before that would prove nothing, as a read that wrongly asked for write
    // access would get it too.
    for (int Versuch = 0; Versuch < 500 && !Gesperrt; ++Versuch) {
        const int Fd = ::open(Programm.c_str(), O_RDWR);
        // errno means something only after a failed open, hence the order. No other error counts,
        // because it would not show that the program is running.
        Gesperrt = Fd < 0 && errno == ETXTBSY;
        if (Fd >= 0)
            ::close(Fd);
        if (!Gesperrt)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    TBytes Puffer;
    // Has to happen while the child still runs. The child is then killed and reaped before the
    // first ASSERT that follows, because a failing ASSERT leaves the test at once and the child
    // would sleep on.
    const TFehler_Code Gelesen = Lesen(Programm, Puffer, 48);
    ::kill(Kind, SIGKILL);
    ::waitpid(Kind, nullptr, 0);

    ASSERT_TRUE(Gesperrt) << "the running program never refused write access";
    EXPECT_EQ(Gelesen, TFehler_Code::Geaendert);
    // The start of an ELF file in the buffer proves that the read got as far as the content; had
    // it stopped at opening, the 0xEE filler would still be there.
    EXPECT_EQ(TBytes(Puffer.begin(), Puffer.begin() + 4), (TBytes{0x7F, 'E', 'L', 'F'}));
}

// A partner replaces the file again and again while this side reads it. Every
// read sees one whole record, old or new, and compares the stamp with the time
// of the very file it read, never with the file that has taken its place since.
TEST_F(Dateidienste, Leser_Sieht_Immer_Einen_Ganzen_Stimmigen_Datensatz)
{
    const fs::path Pfad = Ordner / "Datei.sav";
    const TBytes Erster = Spielstand_Mit(Stempel_Winter, Gelb);
    // The two records differ in stamp as well as content, with months between the stamps. Content
    // of one file judged by the time of the other would therefore come out as Geaendert.
    const TBytes Zweiter = Spielstand_Mit(0x5CE16000, Rot);
    ASSERT_EQ(Gestempelt_Schreiben(Pfad, Erster).Code, TFehler_Code::Kein);

    // Shared by the two threads, hence atomic. Until the join below, nothing here may leave the
    // test early: destroying a thread that is still joinable ends the whole process.
    std::atomic<bool> Ende{false};
    std::atomic<int> Schreibfehler{0};
    std::atomic<int> Geschrieben{0};
    std::thread Partner([&] {
        for (int i = 0; !Ende; ++i) {
            // Starts with Zweiter because Erster is already on disk, so the first replacement
            // changes the content.
            const TBytes& Datensatz = i % 2 ? Erster : Zweiter;
            if (Gestempelt_Schreiben(Pfad, Datensatz).Code != TFehler_Code::Kein)
                ++Schreibfehler;
            ++Geschrieben;
        }
    });

    int Fehlschlaege = 0;
    int Erste = 0;
    int Zweite = 0;
    const auto Schluss = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < Schluss) {
        TBytes Puffer;
        const TFehler_Code Ergebnis = Lesen(Pfad, Puffer, 48);
        if (Ergebnis != TFehler_Code::Kein) {
            // Reports the first five failures one by one to keep the log short; the rest still
            // count and are checked after the loop.
            if (++Fehlschlaege <= 5)
                ADD_FAILURE() << "read gave code " << int(Ergebnis);
        } else if (Puffer == Erster) {
            ++Erste;
        } else if (Puffer == Zweiter) {
            ++Zweite;
        } else {
            ADD_FAILURE() << "read a record that was never written";
        }
    }
    // Must come before the join, as the partner's loop has no other way to end.
    Ende = true;
    Partner.join();

    EXPECT_EQ(Fehlschlaege, 0);
    EXPECT_EQ(Schreibfehler, 0);
    EXPECT_GT(Geschrieben, 100) << "the partner hardly wrote; the test shows nothing";
    // Both records must have turned up. If the reader had met one of them throughout, it would not
    // have read across a replacement.
    EXPECT_GT(Erste, 0);
    EXPECT_GT(Zweite, 0);
}

namespace {

// 2010-01-01 00:00:00, a stamp that no write of now gives.
constexpr int32_t Stempel_Alt = (30 << 25) | (1 << 21) | (1 << 16);

// A small position with one piece of each colour. Its old stamp makes a write that kept the
// record's own time stand out against one that stamped it afresh.
TSpielstand Spiel_Mitte()
{
    TSpielstand Spielstand;
    Spielstand.Zeit = Stempel_Alt;
    Spielstand.Feld.fill(Leer);
    Spielstand.Feld[Zelle(3, 5)] = Gelb;
    Spielstand.Feld[Zelle(3, 4)] = Rot;
    Spielstand.AmZug = Gelb;
    Spielstand.SpielArt = SpielArt_Netzwerk;
    return Spielstand;
}

}

// The record files: the record goes out with the stamp of now, whatever its
// own, and the write gives that stamp back, also when it fails, for the
// caller's record.
TEST_F(Dateidienste, Satzdatei_Stempelt_Mit_Der_Zeit_Von_Jetzt)
{
    const std::string Pfad = (Ordner / "Datei.sav").string();
    // Taken before the write and compared with a second reading after it, so the stamp is caught
    // between the two even if the clock moves on. Stamps can be compared as numbers because larger
    // units of time sit in higher bits.
    const int32_t Vorher = Dos_Zeit_Jetzt();
    const TSchreib_Ergebnis Geschrieben = Spielstand_Datei_Schreiben(Pfad, Spiel_Mitte());
    ASSERT_EQ(Geschrieben.Code, TFehler_Code::Kein);
    EXPECT_GE(Geschrieben.Stempel, Vorher);
    EXPECT_LE(Geschrieben.Stempel, Dos_Zeit_Jetzt());
    const TGelesen<TSpielstand> Gelesen = Spielstand_Datei_Lesen(Pfad);
    ASSERT_EQ(Gelesen.Code, TFehler_Code::Kein);
    // The expected record is the original with the returned stamp. Comparing packed bytes covers
    // everything that goes into the file in one check.
    TSpielstand Erwartet = Spiel_Mitte();
    Erwartet.Zeit = Geschrieben.Stempel;
    EXPECT_EQ(Spielstand_Packen(Gelesen.Satz), Spielstand_Packen(Erwartet));

    // \xDF is a single byte outside ASCII; it has to come back unchanged, not converted or
    // dropped.
    const TOptionen_Datensatz Optionen{Stempel_Alt, "/home/spiel/", "/mnt/Ma\xDF/"};
    const TSchreib_Ergebnis Optionen_Geschrieben = Optionen_Datei_Schreiben(Pfad, Optionen);
    ASSERT_EQ(Optionen_Geschrieben.Code, TFehler_Code::Kein);
    EXPECT_GE(Optionen_Geschrieben.Stempel, Vorher);
    EXPECT_EQ(fs::file_size(Pfad), Optionen_Groesse);
    const TGelesen<TOptionen_Datensatz> Zurueck = Optionen_Datei_Lesen(Pfad);
    ASSERT_EQ(Zurueck.Code, TFehler_Code::Kein);
    EXPECT_EQ(Zurueck.Satz.Zeit, Optionen_Geschrieben.Stempel);
    EXPECT_EQ(Zurueck.Satz.Spielstand_Ort, Optionen.Spielstand_Ort);
    EXPECT_EQ(Zurueck.Satz.Spielstand_Ort_Netzwerk, Optionen.Spielstand_Ort_Netzwerk);

    fs::remove(Pfad);
    // A directory at the target path makes both writes fail while the target is being checked,
    // which gives a failed result whose stamp can be looked at.
    fs::create_directory(Pfad);
    for (const TSchreib_Ergebnis& Gescheitert :
         {Spielstand_Datei_Schreiben(Pfad, Spiel_Mitte()), Optionen_Datei_Schreiben(Pfad, Optionen)}) {
        EXPECT_EQ(Gescheitert.Code, TFehler_Code::Erstellen);
        EXPECT_EQ(Gescheitert.Schritt, TDatei_Schritt::Ziel_Pruefen);
        EXPECT_GE(Gescheitert.Stempel, Vorher);
        EXPECT_LE(Gescheitert.Stempel, Dos_Zeit_Jetzt());
    }
}

// A read that fails, a game record with what no game holds included, gives
// no record: the caller keeps its own.
TEST_F(Dateidienste, Satzdatei_Gibt_Beim_Fehlschlag_Keinen_Satz)
{
    // Builds a valid game record and spoils one byte. The cells of the field start at index 4,
    // right after the stamp, and index 46 says whose turn it is.
    const auto Mit = [](std::size_t Index, char Zeichen) {
        TBytes Bytes = Spielstand_Mit(Stempel_Winter);
        Bytes[Index] = uint8_t(Zeichen);
        return Bytes;
    };
    TBytes Kurz = Spielstand_Mit(Stempel_Winter);
    Kurz.pop_back();
    const struct {
        const char* Name;
        TBytes Bytes;
        int32_t Dateizeit;
        TFehler_Code Code;
        TDatei_Schritt Schritt;
    } Faelle[] = {
        {"keine Datei", {}, 0, TFehler_Code::Oeffnen, TDatei_Schritt::Lese_Oeffnen},
        {"47 Bytes", Kurz, Stempel_Winter, TFehler_Code::Lesen, TDatei_Schritt::Lesen},
        {"fremdes Zeichen auf dem Feld", Mit(4 + Zelle(0, 5), 'x'), Stempel_Winter, TFehler_Code::Lesen,
         TDatei_Schritt::Satz_Pruefen},
        {"niemand am Zug", Mit(46, Leer), Stempel_Winter, TFehler_Code::Lesen, TDatei_Schritt::Satz_Pruefen},
        {"Zeit sieben Minuten daneben", Spielstand_Mit(Stempel_Winter), Stempel_Winter + (7 << 5),
         TFehler_Code::Geaendert, TDatei_Schritt::Zeit_Vergleichen},
    };
    const fs::path Pfad = Ordner / "Datei.sav";
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        fs::remove(Pfad);
        // Empty bytes stand for a missing file, not for an empty one.
        if (!Fall.Bytes.empty())
            Fremd_Ablegen(Pfad, Fall.Bytes, Fall.Dateizeit);
        const TGelesen<TSpielstand> Spielstand = Spielstand_Datei_Lesen(Pfad);
        EXPECT_EQ(Spielstand.Code, Fall.Code);
        EXPECT_EQ(Spielstand.Schritt, Fall.Schritt);
        // A failed read must leave the record as a default-constructed one, with nothing in it
        // from the refused file, not even the fields that were in order.
        EXPECT_EQ(Spielstand_Packen(Spielstand.Satz), Spielstand_Packen(TSpielstand()));

        // The same file read as options fails in every case, since at most 48 bytes are there and
        // an options record needs 516. Which code comes back is not the point here, just that no
        // part of the record is filled.
        const TGelesen<TOptionen_Datensatz> Optionen = Optionen_Datei_Lesen(Pfad);
        EXPECT_NE(Optionen.Code, TFehler_Code::Kein);
        EXPECT_EQ(Optionen.Satz.Zeit, 0);
        EXPECT_EQ(Optionen.Satz.Spielstand_Ort, "");
        EXPECT_EQ(Optionen.Satz.Spielstand_Ort_Netzwerk, "");
    }
}
