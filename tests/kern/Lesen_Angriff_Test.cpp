// The read of a save in a folder that the partner controls, by a program that
// runs as root: whatever the partner puts at the save's name, the read opens
// a regular file only, never a pipe or a device, not even for a moment, and
// reads the bytes of no file other than the one it looked at. A link to a
// regular file is read as the file.
#include "Andere_Prozesse.h"
#include "kern/Dateidienste.h"
#include "Test_Hilfen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <map>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string Spielstand = "KR - Spielstand - Netzwerk.sav";

// Tells whether a file it watches was opened: inotify reports each open of a
// pipe or a device node, also one that never reads.
class TOeffnungen {
public:
    TOeffnungen() : Wache_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~TOeffnungen() { ::close(Wache_); }
    TOeffnungen(const TOeffnungen&) = delete;
    TOeffnungen& operator=(const TOeffnungen&) = delete;

    bool Beobachten(const fs::path& Datei) { return ::inotify_add_watch(Wache_, Datei.c_str(), IN_OPEN) >= 0; }
    // Whether one was opened since the last call.
    bool Geoeffnet()
    {
        bool Offen = false;
        alignas(inotify_event) char Puffer[4096];
        for (ssize_t Laenge; (Laenge = ::read(Wache_, Puffer, sizeof Puffer)) > 0;)
            for (ssize_t Stelle = 0; Stelle < Laenge;) {
                const auto* Ereignis = reinterpret_cast<const inotify_event*>(Puffer + Stelle);
                Offen = Offen || (Ereignis->mask & IN_OPEN) != 0;
                Stelle += ssize_t(sizeof(inotify_event) + Ereignis->len);
            }
        return Offen;
    }

private:
    int Wache_;
};

class Lesen_Im_Fremden_Ordner : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can act as another user and make a device node";
        ASSERT_FALSE(Wurzel.Pfad().empty());
        ASSERT_EQ(::chmod(Wurzel.Pfad().c_str(), 0755), 0);
        // The partner's folder, and another one of his with his save in it.
        for (const fs::path& Ordner : {Geteilt, Anderswo}) {
            ASSERT_EQ(::mkdir(Ordner.c_str(), 0755), 0);
            ASSERT_EQ(::chown(Ordner.c_str(), Spieler2.Uid, Spieler2.Gid), 0);
        }
        ASSERT_EQ(Als(Spieler2, 022, [&] { return Speichern(Sein_Spielstand.string(), 7); }), 0);
        ASSERT_EQ(Als(Spieler2, 022, [&] { return ::mkfifo(Rohr.c_str(), 0666); }), 0);
        // A device node, such as a tape, whose open has an effect; the null
        // device's own numbers, in a place the test may watch.
        ASSERT_EQ(::mknod(Geraet.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
        ASSERT_TRUE(Oeffnungen.Beobachten(Rohr));
        ASSERT_TRUE(Oeffnungen.Beobachten(Geraet));
    }

    // What the partner puts at a name in his folder, as himself; a pipe or
    // a device that it is, or that it names, is watched from then on.
    void Partner_Legt(const fs::path& Name, const std::function<int()>& Anlegen)
    {
        ASSERT_EQ(Als(Spieler2, 022, Anlegen), 0);
        struct stat Info = {};
        if (::stat(Name.c_str(), &Info) == 0 && !S_ISREG(Info.st_mode) && !S_ISDIR(Info.st_mode)) {
            ASSERT_TRUE(Oeffnungen.Beobachten(Name));
        }
        Oeffnungen.Geoeffnet();
    }

    void Geteilt_Leeren()
    {
        for (const auto& Eintrag : fs::directory_iterator(Geteilt))
            fs::remove(Eintrag.path());
    }

    const TTemp_Ordner Wurzel{"kr-lesen"};
    const fs::path Geteilt = Wurzel.Datei("Geteilt");
    const fs::path Anderswo = Wurzel.Datei("Anderswo");
    const fs::path Pfad = Geteilt / Spielstand;
    const fs::path Sein_Spielstand = Anderswo / Spielstand;
    const fs::path Rohr = Anderswo / "Rohr";
    const fs::path Geraet = Wurzel.Datei("Geraet");
    TOeffnungen Oeffnungen;
};

using TAnlegen = std::function<int(const fs::path& Name)>;

int Verweis(const fs::path& Ziel, const fs::path& Name)
{
    return ::symlink(Ziel.c_str(), Name.c_str());
}

// The partner, as himself, swaps the entries at two names of his folder over
// and over, each time in one step, until the object ends.
class TTauscher {
public:
    TTauscher(const fs::path& Eins, const fs::path& Zwei)
    {
        int Bereit[2];
        if (::pipe(Bereit) != 0)
            return;
        Pid = ::fork();
        if (Pid == 0) {
            ::close(Bereit[0]);
            if (::setgroups(Spieler2.Gruppen.size(), Spieler2.Gruppen.data()) != 0
                || ::setresgid(Spieler2.Gid, Spieler2.Gid, Spieler2.Gid) != 0
                || ::setresuid(Spieler2.Uid, Spieler2.Uid, Spieler2.Uid) != 0 || ::write(Bereit[1], "x", 1) != 1)
                ::_exit(1);
            for (;;)
                if (::renameat2(AT_FDCWD, Eins.c_str(), AT_FDCWD, Zwei.c_str(), RENAME_EXCHANGE) != 0)
                    ::_exit(2);
        }
        ::close(Bereit[1]);
        char Zeichen = 0;
        Laeuft_ = Pid > 0 && ::read(Bereit[0], &Zeichen, 1) == 1;
        ::close(Bereit[0]);
    }
    ~TTauscher() { Beenden(); }
    TTauscher(const TTauscher&) = delete;
    TTauscher& operator=(const TTauscher&) = delete;

    bool Laeuft() const { return Laeuft_; }
    // True when he was still swapping, with no failed step.
    bool Beenden()
    {
        if (Pid <= 0)
            return false;
        ::kill(Pid, SIGKILL);
        int Status = 0;
        const bool Getauscht = ::waitpid(Pid, &Status, 0) == Pid && WIFSIGNALED(Status);
        Pid = -1;
        return Getauscht;
    }

private:
    pid_t Pid = -1;
    bool Laeuft_ = false;
};

}

// Every kind of entry at the save's name, read as root: with /proc, and in a
// process without it, where the read opens the entry by its name once more.
// The code, and no open of a pipe or the device in either.
TEST_F(Lesen_Im_Fremden_Ordner, Nur_Eine_Gewoehnliche_Datei_Wird_Geoeffnet)
{
    using enum TFehler_Code;
    const struct {
        const char* Name;
        TAnlegen Anlegen;
        TFehler_Code Code;
    } Faelle[] = {
        {"der Spielstand selbst", [](const fs::path& Name) { return Speichern(Name.string(), 7); }, Kein},
        {"ein Verweis auf den Spielstand", [this](const fs::path& Name) { return Verweis(Sein_Spielstand, Name); },
         Kein},
        {"ein relativer Verweis auf den Spielstand",
         [](const fs::path& Name) { return Verweis("../Anderswo/" + Spielstand, Name); }, Kein},
        {"ein Verweis auf einen Verweis auf den Spielstand",
         [this](const fs::path& Name) {
             return Verweis(Sein_Spielstand, Geteilt / "Zwischen") || Verweis("Zwischen", Name);
         },
         Kein},
        {"eine Pipe", [](const fs::path& Name) { return ::mkfifo(Name.c_str(), 0666); }, Oeffnen},
        {"ein Verweis auf eine Pipe", [this](const fs::path& Name) { return Verweis(Rohr, Name); }, Oeffnen},
        {"ein Verweis auf einen Verweis auf eine Pipe",
         [this](const fs::path& Name) { return Verweis(Rohr, Geteilt / "Zwischen") || Verweis("Zwischen", Name); },
         Oeffnen},
        {"ein Verweis auf ein Geraet", [this](const fs::path& Name) { return Verweis(Geraet, Name); }, Oeffnen},
        {"ein Verweis auf /dev/ptmx", [](const fs::path& Name) { return Verweis("/dev/ptmx", Name); }, Oeffnen},
        {"ein Verweis auf einen Ordner", [this](const fs::path& Name) { return Verweis(Anderswo, Name); }, Oeffnen},
        {"ein Verweis ins Leere", [this](const fs::path& Name) { return Verweis(Geteilt / "nichts", Name); }, Oeffnen},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        Geteilt_Leeren();
        Partner_Legt(Pfad, [&] { return Fall.Anlegen(Pfad); });
        EXPECT_EQ(Laden(Pfad.string(), 7), int(Fall.Code)) << "mit /proc";
        EXPECT_FALSE(Oeffnungen.Geoeffnet()) << "mit /proc";
        EXPECT_EQ(Ohne_Proc([&] { return Laden(Pfad.string(), 7); }), int(Fall.Code)) << "ohne /proc";
        EXPECT_FALSE(Oeffnungen.Geoeffnet()) << "ohne /proc";
    }
}

// The partner swaps the entry at the save's name back and forth as fast as he
// can, between a link to his save and a pipe, a link to the pipe or a link to
// the device, while the read runs again and again, thousands of times: each
// read gives the save's record or code 2, and the pipe and the device are
// never opened.
TEST_F(Lesen_Im_Fremden_Ordner, Ein_Getauschter_Eintrag_Wird_Nicht_Geoeffnet)
{
    constexpr int Lesevorgaenge = 3000;
    const struct {
        const char* Name;
        TAnlegen Anlegen;
    } Faelle[] = {
        {"die Pipe selbst", [](const fs::path& Name) { return ::mkfifo(Name.c_str(), 0666); }},
        {"ein Verweis auf die Pipe", [this](const fs::path& Name) { return Verweis(Rohr, Name); }},
        {"ein Verweis auf das Geraet", [this](const fs::path& Name) { return Verweis(Geraet, Name); }},
    };
    const fs::path Tausch = Geteilt / ".tausch";
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        Geteilt_Leeren();
        Partner_Legt(Pfad, [&] { return Verweis(Sein_Spielstand, Pfad); });
        Partner_Legt(Tausch, [&] { return Fall.Anlegen(Tausch); });
        TTauscher Partner(Pfad, Tausch);
        ASSERT_TRUE(Partner.Laeuft());
        // On a busy machine the partner may wait for a core a while: the
        // reads go on until each entry has been met often.
        std::map<int, int> Codes;
        const auto Ende = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int Nummer = 0; Nummer < Lesevorgaenge
                             || (std::min(Codes[int(TFehler_Code::Kein)], Codes[int(TFehler_Code::Oeffnen)]) < 100
                                 && std::chrono::steady_clock::now() < Ende);
             ++Nummer)
            ++Codes[Laden(Pfad.string(), 7)];
        EXPECT_TRUE(Partner.Beenden()) << "the partner stopped swapping";
        std::string Verteilung;
        for (const auto& [Code, Anzahl] : Codes) {
            Verteilung += " " + std::to_string(Code) + ":" + std::to_string(Anzahl);
            EXPECT_TRUE(Code == int(TFehler_Code::Kein) || Code == int(TFehler_Code::Oeffnen)) << "code " << Code;
        }
        std::printf("%s: codes%s\n", Fall.Name, Verteilung.c_str());
        EXPECT_GT(Codes[int(TFehler_Code::Kein)], 0) << "the save is read while it stands at the name";
        EXPECT_GT(Codes[int(TFehler_Code::Oeffnen)], 0) << "the partner's entry is met";
        EXPECT_FALSE(Oeffnungen.Geoeffnet());
    }
}
