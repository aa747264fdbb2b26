// A file system that takes a time it cannot keep and reports success, as an
// SMB share did with the old way of setting it: an ext2 image with 128-byte
// inodes, mounted through FUSE with fuse2fs, stores the seconds in 32 bits,
// so a time after January 2038 comes back as one at the start of the last
// century (fuse2fs 1.47.2 keeps 2038-01-19 instead). The check after the
// write has to name that with code 6.
#include "kern/Dateidienste.h"
#include "kern/Datensatz.h"
#include "Schreib_Pruefer.h"
#include "Test_Hilfen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Starts a program with its output discarded; -1 when it cannot be started.
pid_t Starten(std::vector<std::string> Argumente)
{
    posix_spawn_file_actions_t Aktionen;
    posix_spawn_file_actions_init(&Aktionen);
    posix_spawn_file_actions_addopen(&Aktionen, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&Aktionen, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> Zeiger;
    for (std::string& Argument : Argumente)
        Zeiger.push_back(Argument.data());
    Zeiger.push_back(nullptr);
    pid_t Pid = -1;
    const int Ergebnis = ::posix_spawnp(&Pid, Zeiger[0], &Aktionen, nullptr, Zeiger.data(), environ);
    posix_spawn_file_actions_destroy(&Aktionen);
    return Ergebnis == 0 ? Pid : -1;
}

// The exit status, or -1 when the program did not run to its end.
int Ausfuehren(std::vector<std::string> Argumente)
{
    const pid_t Pid = Starten(std::move(Argumente));
    int Status = 0;
    if (Pid < 0 || ::waitpid(Pid, &Status, 0) != Pid || !WIFEXITED(Status))
        return -1;
    return WEXITSTATUS(Status);
}

bool Eingehaengt(const fs::path& Ordner)
{
    struct stat Innen = {}, Aussen = {};
    return ::stat(Ordner.c_str(), &Innen) == 0 && ::stat(Ordner.parent_path().c_str(), &Aussen) == 0
        && Innen.st_dev != Aussen.st_dev;
}

class Zeitpruefung : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root may mount the FUSE file system here";
        char Vorlage[] = "/tmp/kr-zeit-XXXXXX";
        ASSERT_NE(::mkdtemp(Vorlage), nullptr);
        Ordner = Vorlage;
        const fs::path Abbild = Ordner / "ext2.img";
        Einhaengepunkt = Ordner / "mnt";
        fs::create_directory(Einhaengepunkt);
        {
            std::ofstream(Abbild).close();
        }
        fs::resize_file(Abbild, 8 << 20);
        ASSERT_EQ(Ausfuehren({"mkfs.ext2", "-q", "-F", "-I", "128", Abbild.string()}), 0)
            << "mkfs.ext2 (package e2fsprogs) is needed";
        Fuse = Starten({"fuse2fs", Abbild.string(), Einhaengepunkt.string(), "-f"});
        ASSERT_GT(Fuse, 0) << "fuse2fs (package fuse2fs) is needed";
        for (int i = 0; i < 500 && !Eingehaengt(Einhaengepunkt); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(Eingehaengt(Einhaengepunkt)) << "fuse2fs did not mount the image";
        Pfad = (Einhaengepunkt / "KR - Spielstand - Netzwerk.sav").string();
    }
    void TearDown() override
    {
        if (Fuse > 0) {
            if (Eingehaengt(Einhaengepunkt))
                Ausfuehren({"fusermount", "-u", Einhaengepunkt.string()});
            int Status = 0;
            for (int i = 0; i < 500 && ::waitpid(Fuse, &Status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (::kill(Fuse, 0) == 0 && ::kill(Fuse, SIGKILL) == 0)
                ::waitpid(Fuse, &Status, 0);
        }
        if (!Ordner.empty() && !Eingehaengt(Einhaengepunkt))
            fs::remove_all(Ordner);
    }

    // fuse2fs up to 1.47.0 wraps a time after January 2038 round into the
    // last century; 1.47.2 (Debian 13) keeps the last second it can,
    // 2038-01-19 03:14:07, instead. Asked of a file of its own.
    bool Spaete_Zeiten_Geklemmt() const
    {
        const std::string Probe = (Einhaengepunkt / "probe").string();
        std::ofstream(Probe).close();
        const timespec Zeiten[2] = {{Utc(2100, 6, 1, 12, 0, 0), 0}, {Utc(2100, 6, 1, 12, 0, 0), 0}};
        struct stat Info = {};
        const bool Geklemmt = ::utimensat(AT_FDCWD, Probe.c_str(), Zeiten, 0) == 0 && ::stat(Probe.c_str(), &Info) == 0
                           && Info.st_mtime == 2147483647;
        fs::remove(Probe);
        return Geklemmt;
    }

    TFehler_Code Schreiben(int Jahr, char Zeichen)
    {
        const TZeitstempel Stempel = Zeitstempel_Aus(Utc(Jahr, 6, 1, 12, 0, 0));
        TSpielstand Spielstand;
        Spielstand.Zeit = Stempel.Dos;
        Spielstand.Feld.fill(Zeichen);
        Spielstand.AmZug = Zeichen;
        Spielstand.SpielArt = 2;
        Geschrieben = Spielstand_Packen(Spielstand);
        return Datensatz_Schreiben(Pfad, Geschrieben, Stempel.Dateizeit).Code;
    }

    fs::path Ordner;
    fs::path Einhaengepunkt;
    pid_t Fuse = -1;
    std::string Pfad;
    TSpielstand_Bytes Geschrieben{};
};

struct TZeit_Fall {
    const char* Name;
    int Jahr;
    bool Vor_Ort;
    TFehler_Code Code;
    TFehler_Code Danach_Gelesen;
    bool Neuer_Satz;
    // Where fuse2fs keeps 2038-01-19 for a later time, which has a stamp of
    // its own: the write fails as for 2040.
    bool Wie_2040_Wenn_Geklemmt = false;
};

void PrintTo(const TZeit_Fall& Fall, std::ostream* Ausgabe)
{
    *Ausgabe << Fall.Name;
}

class Zeitpruefung_Fall : public Zeitpruefung, public ::testing::WithParamInterface<TZeit_Fall> {};

// A time the file system turns into another fails the write with code 6. On
// the atomic way the old record stays; in place the new one is there but is
// taken for changed, as after any failure to set the time. A stamp of 0 (a
// clock outside 1980-2099) gives the file the clock's time, and any time
// outside those years reads back as stamp 0 again, mangled or not.
TEST_P(Zeitpruefung_Fall, Die_Zeit_Wird_Nach_Dem_Schreiben_Geprueft)
{
    TZeit_Fall Fall = GetParam();
    if (Fall.Wie_2040_Wenn_Geklemmt && Spaete_Zeiten_Geklemmt()) {
        Fall.Code = TFehler_Code::Zeit_Setzen;
        Fall.Neuer_Satz = false;
    }
    ASSERT_EQ(Schreiben(2030, Gelb), TFehler_Code::Kein);
    const TSpielstand_Bytes Alt = Geschrieben;
    {
        TSchritt_Verweigern Pruefer;
        if (Fall.Vor_Ort)
            Pruefer.Ordner_Verweigert();
        EXPECT_EQ(Schreiben(Fall.Jahr, Rot), Fall.Code);
    }

    TSpielstand_Bytes Gelesen{};
    EXPECT_EQ(Datensatz_Lesen(Pfad, Gelesen).Code, Fall.Danach_Gelesen);
    EXPECT_EQ(Gelesen, Fall.Neuer_Satz ? Geschrieben : Alt);
    std::vector<std::string> Namen;
    for (const auto& Eintrag : fs::directory_iterator(Einhaengepunkt))
        if (Eintrag.path().filename() != "lost+found")
            Namen.push_back(Eintrag.path().filename().string());
    EXPECT_EQ(Namen, std::vector<std::string>{"KR - Spielstand - Netzwerk.sav"});
}

INSTANTIATE_TEST_SUITE_P(
    Ext2_Mit_32_Bit_Zeiten, Zeitpruefung_Fall,
    ::testing::Values(
        TZeit_Fall{"Atomar_2037_Wird_Gehalten", 2037, false, TFehler_Code::Kein, TFehler_Code::Kein, true},
        TZeit_Fall{"Atomar_2040_Wird_Nicht_Gehalten", 2040, false, TFehler_Code::Zeit_Setzen, TFehler_Code::Kein,
                   false},
        TZeit_Fall{"An_Ort_Und_Stelle_2037_Wird_Gehalten", 2037, true, TFehler_Code::Kein, TFehler_Code::Kein, true},
        TZeit_Fall{"An_Ort_Und_Stelle_2040_Wird_Nicht_Gehalten", 2040, true, TFehler_Code::Zeit_Setzen,
                   TFehler_Code::Geaendert, true},
        TZeit_Fall{"Stempel_0_Im_Jahr_2100", 2100, false, TFehler_Code::Kein, TFehler_Code::Kein, true, true},
        TZeit_Fall{"Stempel_0_Im_Jahr_1975", 1975, false, TFehler_Code::Kein, TFehler_Code::Kein, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}
