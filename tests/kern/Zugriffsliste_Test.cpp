// A folder shared through an access ACL alone: the owner gives his partner
// the folder and the save with setfacl, as the fixture's ordinary users
// kr_spieler1 and kr_spieler2 (tests/netzwerk/konten.sh). A save that
// replaces the file keeps its ACL and its rights, so the partner goes on
// reading and writing it and the owner's group gains nothing; where the new
// file cannot get the ACL, the save goes in place.
#include "Andere_Prozesse.h"
#include "Schreib_Pruefer.h"
#include "kern/Dateidienste.h"
#include "Test_Hilfen.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string Spielstand = "KR - Spielstand - Netzwerk.sav";

std::optional<TBenutzer> Konto(const char* Name)
{
    const passwd* Eintrag = ::getpwnam(Name);
    if (!Eintrag)
        return std::nullopt;
    int Anzahl = 16;
    std::vector<gid_t> Mitglied_In(16);
    if (::getgrouplist(Name, Eintrag->pw_gid, Mitglied_In.data(), &Anzahl) < 0)
        return std::nullopt;
    Mitglied_In.resize(std::size_t(Anzahl));
    return TBenutzer{Name, Eintrag->pw_uid, Eintrag->pw_gid, Mitglied_In};
}

const TBenutzer Root{"root", 0, 0, {0}};

// The exit status of the program, its output discarded, its errors shown; -1
// when it did not run to its end.
int Befehl(std::vector<std::string> Argumente)
{
    std::vector<char*> Zeiger;
    for (std::string& Argument : Argumente)
        Zeiger.push_back(Argument.data());
    Zeiger.push_back(nullptr);
    posix_spawn_file_actions_t Aktionen;
    posix_spawn_file_actions_init(&Aktionen);
    posix_spawn_file_actions_addopen(&Aktionen, 1, "/dev/null", O_WRONLY, 0);
    pid_t Pid = -1;
    int Status = 0;
    const bool Gestartet = ::posix_spawnp(&Pid, Zeiger[0], &Aktionen, nullptr, Zeiger.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&Aktionen);
    if (!Gestartet || ::waitpid(Pid, &Status, 0) != Pid || !WIFEXITED(Status))
        return -1;
    return WEXITSTATUS(Status);
}

// The file's access ACL as the kernel keeps it; empty when it has none.
std::vector<char> Zugriffsliste(const fs::path& Datei)
{
    std::vector<char> Liste(1024);
    const ssize_t Laenge = ::lgetxattr(Datei.c_str(), "system.posix_acl_access", Liste.data(), Liste.size());
    Liste.resize(Laenge > 0 ? std::size_t(Laenge) : 0);
    return Liste;
}

class Zugriffsliste_Im_Geteilten_Ordner : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can act as other users";
        const auto Eins = Konto("kr_spieler1");
        const auto Zwei = Konto("kr_spieler2");
        if (!Eins || !Zwei || !::getgrnam("kr_gruppe"))
            GTEST_SKIP() << "the accounts kr_spieler1, kr_spieler2 and the group kr_gruppe are missing: they are "
                            "made by tests/netzwerk/konten.sh, the CTest fixture Konten";
        A = *Eins;
        B = *Zwei;
        ASSERT_EQ(Befehl({"setfacl", "--version"}), 0) << "setfacl (package acl) is needed";
        ASSERT_FALSE(Wurzel.Pfad().empty());
        ASSERT_EQ(::chmod(Wurzel.Pfad().c_str(), 0755), 0);
    }

    // A's folder, which only A may enter by its mode, given to B by ACL.
    fs::path Ordner_Von_A(const char* Name, const char* Standard)
    {
        const fs::path Ordner = Wurzel.Datei(Name);
        EXPECT_EQ(::mkdir(Ordner.c_str(), 0700), 0);
        EXPECT_EQ(::chown(Ordner.c_str(), A.Uid, A.Gid), 0);
        EXPECT_EQ(Als(A, 027, [&] { return Befehl({"setfacl", "-m", "u:kr_spieler2:rwx", Ordner.string()}); }), 0);
        if (Standard) {
            EXPECT_EQ(Als(A, 027, [&] { return Befehl({"setfacl", "-d", "-m", Standard, Ordner.string()}); }), 0);
        }
        return Ordner;
    }

    const TTemp_Ordner Wurzel{"kr-acl"};
    TBenutzer A{}, B{};
};

struct TFall {
    const char* Name;
    // The folder's default ACL, if any, which a new file gets from it.
    const char* Standard;
    // What A gives B on the save.
    const char* Eintrag;
    bool Als_Root;
    // The new file is refused the ACL, as by a file system that keeps none.
    bool Liste_Verweigert;
    // The save runs where there is no /proc, through which the ACL is read.
    bool Ohne_Proc;
};

}

// A saves, gives B the save by ACL, B loads it; then A saves again, over
// his own file, which replaces it, and B loads and answers in place (he
// does not own the file), and A loads that. The ACL and the rights of the
// save stay the same throughout.
TEST_F(Zugriffsliste_Im_Geteilten_Ordner, Bleibt_Beim_Ersetzen_Erhalten)
{
    const TFall Faelle[] = {
        {"B als Benutzer eingetragen", nullptr, "u:kr_spieler2:rw", false, false, false},
        {"kr_gruppe eingetragen", nullptr, "g:kr_gruppe:rw", false, false, false},
        {"der Ordner gibt B weniger als die Datei", "u:kr_spieler2:r", "u:kr_spieler2:rw", false, false, false},
        {"root speichert ueber die Datei von A", nullptr, "u:kr_spieler2:rw", true, false, false},
        {"die neue Datei bekommt keine Liste", nullptr, "u:kr_spieler2:rw", false, true, false},
        {"ohne proc", nullptr, "u:kr_spieler2:rw", false, false, true},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        const fs::path Ordner = Ordner_Von_A(Fall.Name, Fall.Standard);
        const fs::path Pfad = Ordner / Spielstand;
        ASSERT_EQ(Als(A, 027, [&] { return Speichern(Pfad.string(), 1); }), int(TFehler_Code::Kein));
        ASSERT_EQ(Als(A, 027, [&] { return Befehl({"setfacl", "-m", Fall.Eintrag, Pfad.string()}); }), 0);
        ASSERT_EQ(Als(B, 022, [&] { return Laden(Pfad.string(), 1); }), int(TFehler_Code::Kein));
        const std::vector<char> Liste = Zugriffsliste(Pfad);
        ASSERT_FALSE(Liste.empty());
        struct stat Vorher = {};
        ASSERT_EQ(::stat(Pfad.c_str(), &Vorher), 0);

        {
            std::optional<TSchritt_Verweigern> Verweigert;
            if (Fall.Liste_Verweigert)
                Verweigert.emplace(TSchreib_Schritt::Zugriffsliste_Setzen, EOPNOTSUPP);
            const auto Zweites_Speichern = [&] {
                return Als(Fall.Als_Root ? Root : A, 027, [&] { return Speichern(Pfad.string(), 2); });
            };
            EXPECT_EQ(Fall.Ohne_Proc ? Ohne_Proc(Zweites_Speichern) : Zweites_Speichern(), int(TFehler_Code::Kein));
        }
        struct stat Nachher = {};
        ASSERT_EQ(::stat(Pfad.c_str(), &Nachher), 0);
        if (Fall.Liste_Verweigert) {
            EXPECT_EQ(Nachher.st_ino, Vorher.st_ino) << "written in place";
        } else {
            EXPECT_NE(Nachher.st_ino, Vorher.st_ino) << "replaced";
        }
        EXPECT_EQ(Zugriffsliste(Pfad), Liste);
        EXPECT_EQ(Nachher.st_mode, Vorher.st_mode);
        EXPECT_EQ(Nachher.st_uid, A.Uid);
        EXPECT_EQ(Nachher.st_gid, A.Gid);
        EXPECT_EQ(Namen_In(Ordner), std::set<std::string>{Spielstand});

        EXPECT_EQ(Als(B, 022, [&] { return Laden(Pfad.string(), 2); }), int(TFehler_Code::Kein));
        EXPECT_EQ(Als(B, 022, [&] { return Speichern(Pfad.string(), 3); }), int(TFehler_Code::Kein));
        EXPECT_EQ(Als(A, 027, [&] { return Laden(Pfad.string(), 3); }), int(TFehler_Code::Kein));
        EXPECT_EQ(Zugriffsliste(Pfad), Liste);
    }
}
