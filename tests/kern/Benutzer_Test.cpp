// Saves of ordinary users, whose rights root does not have to respect: each
// write or read runs in a child process with the user's ids. The users exist
// only as numbers; the kernel needs no account for them.
#include "Andere_Prozesse.h"
#include "kern/Dateidienste.h"
#include "kern/Datensatz.h"
#include "Schreib_Pruefer.h"
#include "Test_Hilfen.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <fcntl.h>
#include <grp.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct stat Status_Von(const fs::path& Pfad)
{
    struct stat Info = {};
    EXPECT_EQ(::stat(Pfad.c_str(), &Info), 0) << Pfad;
    return Info;
}

class Andere_Benutzer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can act as other users";
        char Vorlage[] = "/tmp/kr-benutzer-XXXXXX";
        ASSERT_NE(::mkdtemp(Vorlage), nullptr);
        Wurzel = Vorlage;
        ASSERT_EQ(::chmod(Wurzel.c_str(), 0755), 0);
    }
    void TearDown() override
    {
        if (!Wurzel.empty())
            fs::remove_all(Wurzel);
    }

    // A folder of the given owner and rights below the test's own.
    fs::path Ordner_Anlegen(const char* Name, uid_t Besitzer, gid_t Gruppe_, mode_t Rechte)
    {
        const fs::path Ordner = Wurzel / Name;
        EXPECT_EQ(::mkdir(Ordner.c_str(), 0700), 0);
        EXPECT_EQ(::chown(Ordner.c_str(), Besitzer, Gruppe_), 0);
        EXPECT_EQ(::chmod(Ordner.c_str(), Rechte), 0);
        return Ordner;
    }

    fs::path Wurzel;
};

enum class TWeg { Neu, Ersetzt, An_Ort_Und_Stelle };

struct TZug {
    const TBenutzer* Schreiber;
    const TBenutzer* Leser;
    TWeg Weg;
};

// Shared folders of a group, where the users' umask lets the group write
// their files. The usual one is setgid, so that every file belongs to the
// group, and sticky, so that nobody may rename over a partner's file. A plain
// one has neither: its first save belongs to the writer's own group until he
// gives it to the group with chgrp, and the partner may rename over it. Either
// way the first save is a new file of its writer, a save over the partner's
// file goes in place and keeps the partner as owner, and a save over one's own
// file replaces it with a file of the same group; otherwise the partner's next
// move could not write the file.
TEST_F(Andere_Benutzer, Im_Gruppenordner_Speichern_Beide_Abwechselnd)
{
    const struct {
        const char* Name;
        mode_t Rechte;
        bool Chgrp;
    } Ordner_Faelle[] = {
        {"klebrig mit Set-Group-ID", 03770, false},
        {"ohne Set-Group-ID und Sticky-Bit", 0770, true},
    };
    const TZug Zuege[] = {
        {&Spieler1, &Spieler2, TWeg::Neu},     {&Spieler2, &Spieler1, TWeg::An_Ort_Und_Stelle},
        {&Spieler1, &Spieler2, TWeg::Ersetzt}, {&Spieler2, &Spieler1, TWeg::An_Ort_Und_Stelle},
        {&Spieler1, &Spieler2, TWeg::Ersetzt},
    };
    for (const auto& Fall : Ordner_Faelle) {
        SCOPED_TRACE(Fall.Name);
        const fs::path Ordner = Ordner_Anlegen(Fall.Name, 0, Gruppe, Fall.Rechte);
        const std::string Pfad = (Ordner / "KR - Spielstand - Netzwerk.sav").string();
        ino_t Inode = 0;
        for (int Nummer = 0; Nummer < int(std::size(Zuege)); ++Nummer) {
            const TZug& Zug = Zuege[Nummer];
            SCOPED_TRACE("Zug " + std::to_string(Nummer) + " von " + Zug.Schreiber->Name);
            EXPECT_EQ(Als(*Zug.Schreiber, 002, [&] { return Speichern(Pfad, Nummer); }), int(TFehler_Code::Kein));
            if (Nummer == 0 && Fall.Chgrp) {
                ASSERT_EQ(Als(*Zug.Schreiber, 002, [&] { return ::chown(Pfad.c_str(), uid_t(-1), Gruppe); }), 0);
            }
            EXPECT_EQ(Als(*Zug.Leser, 002, [&] { return Laden(Pfad, Nummer); }), int(TFehler_Code::Kein));

            const struct stat Info = Status_Von(Pfad);
            EXPECT_EQ(Info.st_uid, Spieler1.Uid) << "the first writer keeps the file";
            EXPECT_EQ(Info.st_gid, Gruppe);
            EXPECT_EQ(Info.st_mode & 07777, 0664u);
            if (Zug.Weg == TWeg::An_Ort_Und_Stelle) {
                EXPECT_EQ(Info.st_ino, Inode) << "written in place";
            } else {
                EXPECT_NE(Info.st_ino, Inode) << "a new file";
            }
            Inode = Info.st_ino;
            EXPECT_EQ(Namen_In(Ordner), std::set<std::string>{"KR - Spielstand - Netzwerk.sav"});
        }
    }
}

struct TDatei_Fall {
    const char* Name;
    uid_t Besitzer;
    gid_t Gruppe;
    mode_t Rechte;
};

// A save file that an administrator put into a folder of his own and gave the
// user to write: no new file can go beside it, so it is written in place,
// with its owner, group and rights.
TEST_F(Andere_Benutzer, Eine_Beschreibbare_Datei_Im_Fremden_Ordner_Wird_An_Ort_Und_Stelle_Geschrieben)
{
    const TDatei_Fall Faelle[] = {
        {"die Datei des Benutzers", Spieler1.Uid, Spieler1.Gid, 0644},
        {"eine Datei fuer alle", 0, 0, 0666},
        {"eine Datei der Gruppe", 0, Gruppe, 0660},
    };
    const fs::path Ordner = Ordner_Anlegen("Verwaltet", 0, 0, 0755);
    const std::string Pfad = (Ordner / "KR - Spielstand - Normal.sav").string();
    for (const TDatei_Fall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        ASSERT_EQ(Speichern(Pfad, 0), int(TFehler_Code::Kein));
        ASSERT_EQ(::chown(Pfad.c_str(), Fall.Besitzer, Fall.Gruppe), 0);
        ASSERT_EQ(::chmod(Pfad.c_str(), Fall.Rechte), 0);
        const struct stat Vorher = Status_Von(Pfad);

        EXPECT_EQ(Als(Spieler1, 022, [&] { return Speichern(Pfad, 1); }), int(TFehler_Code::Kein));
        EXPECT_EQ(Als(Spieler1, 022, [&] { return Laden(Pfad, 1); }), int(TFehler_Code::Kein));
        const struct stat Nachher = Status_Von(Pfad);
        EXPECT_EQ(Nachher.st_ino, Vorher.st_ino);
        EXPECT_EQ(Nachher.st_uid, Fall.Besitzer);
        EXPECT_EQ(Nachher.st_gid, Fall.Gruppe);
        EXPECT_EQ(Nachher.st_mode & 07777, Fall.Rechte);
        EXPECT_EQ(Namen_In(Ordner), std::set<std::string>{"KR - Spielstand - Normal.sav"});
    }
}

// A writer who is not the owner can give the file only the time of now. A
// stamp from another two-second step (a write that took until the next one,
// a move across midnight, a share whose server's clock is not the writer's)
// is then moved to the file's own step, date and time alike, in the file and
// in the writer's record, so that the partner does not reject the save as
// changed. The owner sets any time.
TEST_F(Andere_Benutzer, Den_Stempel_Den_Der_Fremde_Schreiber_Nicht_Setzen_Kann_Zieht_Er_Nach)
{
    const struct {
        const char* Name;
        std::time_t Verschiebung;
    } Faelle[] = {
        {"zehn Sekunden frueher", -10},
        {"ueber Mitternacht, einen Tag und eine Stunde frueher", -25 * 3600},
        {"eine Uhr, die einen Tag vorgeht", 24 * 3600},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        const fs::path Ordner = Ordner_Anlegen(Fall.Name, 0, Gruppe, 03770);
        const std::string Pfad = (Ordner / "KR - Spielstand - Netzwerk.sav").string();
        ASSERT_EQ(Als(Spieler1, 002, [&] { return Speichern(Pfad, 0); }), int(TFehler_Code::Kein));
        const TZeitstempel Anders = Zeitstempel_Aus(std::time(nullptr) + Fall.Verschiebung);
        const auto Spaet = [&] {
            const TSpielstand_Bytes Bytes = Satz(1, Anders.Dos);
            const TSchreib_Ergebnis Ergebnis = Datensatz_Schreiben(Pfad, Bytes, Anders.Dateizeit);
            return Ergebnis.Code == TFehler_Code::Kein && Ergebnis.Stempel == Anders.Dos ? Anderer_Inhalt
                                                                                         : int(Ergebnis.Code);
        };
        const auto Stempel_In_Datei = [&] {
            TSpielstand_Bytes Gelesen{};
            EXPECT_EQ(Datensatz_Lesen(Pfad, Gelesen).Code, TFehler_Code::Kein);
            return Zeit_Lesen(Gelesen);
        };

        EXPECT_EQ(Als(Spieler2, 002, Spaet), int(TFehler_Code::Kein));
        EXPECT_NE(Stempel_In_Datei(), Anders.Dos);
        EXPECT_EQ(Als(Spieler1, 002, [&] { return Laden(Pfad, 1); }), int(TFehler_Code::Kein));

        const auto Eigener = [&] {
            const TSpielstand_Bytes Bytes = Satz(1, Anders.Dos);
            return int(Datensatz_Schreiben(Pfad, Bytes, Anders.Dateizeit).Code);
        };
        EXPECT_EQ(Als(Spieler1, 002, Eigener), int(TFehler_Code::Kein)) << "the owner sets any time";
        EXPECT_EQ(Stempel_In_Datei(), Anders.Dos);
        EXPECT_EQ(Status_Von(Pfad).st_mtime, Anders.Dateizeit);
    }
}

namespace {

    // A share that gives a file the time of its close (a Samba server does so for
    // a handle that was open while the time was set): the first close after the
    // stamp comes in the next two-second step and gives the file that time of now.
    std::string Beim_Schliessen_Verschoben;
    bool Verschoben = false;

    int Zeit_Beim_Schliessen_Verschieben(TSchreib_Schritt Schritt)
    {
        if (Schritt != TSchreib_Schritt::Vor_Ort_Schliessen_Gestempelt || Verschoben)
            return 0;
        Verschoben = true;
        const std::time_t Vorher = Zeitstempel_Jetzt().Dateizeit;
        while (Zeitstempel_Jetzt().Dateizeit == Vorher)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ::utimensat(AT_FDCWD, Beim_Schliessen_Verschoben.c_str(), nullptr, 0) == 0 ? 0 : errno;
    }

}

// A writer who is not the owner, on a share that moves the time when the file
// is closed: the next round, through a handle opened again, moves the stamp
// to the file's new step, and the partner reads the save. Fault held: the
// check after the close dropped, so that the save is told as done while the
// partner rejects it as changed.
TEST_F(Andere_Benutzer, Eine_Beim_Schliessen_Verschobene_Zeit_Holt_Der_Stempel_Ein)
{
    const fs::path Ordner = Ordner_Anlegen("gruppe", 0, Gruppe, 03770);
    const std::string Pfad = (Ordner / "KR - Spielstand - Netzwerk.sav").string();
    ASSERT_EQ(Als(Spieler1, 002, [&] { return Speichern(Pfad, 0); }), int(TFehler_Code::Kein));
    const auto Verschoben_Speichern = [&] {
        Beim_Schliessen_Verschoben = Pfad;
        Schreib_Pruefer_Setzen(Zeit_Beim_Schliessen_Verschieben);
        // At the start of a step, so that the write's own rounds stay in it.
        const std::time_t Vorher = Zeitstempel_Jetzt().Dateizeit;
        while (Zeitstempel_Jetzt().Dateizeit == Vorher)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const TZeitstempel Stempel = Zeitstempel_Jetzt();
        const TSchreib_Ergebnis Ergebnis = Datensatz_Schreiben(Pfad, Satz(1, Stempel.Dos), Stempel.Dateizeit);
        if (Ergebnis.Code != TFehler_Code::Kein)
            return int(Ergebnis.Code);
        return Verschoben && Ergebnis.Stempel != Stempel.Dos ? 0 : Anderer_Inhalt;
    };
    EXPECT_EQ(Als(Spieler2, 002, Verschoben_Speichern), 0);
    EXPECT_EQ(Als(Spieler1, 002, [&] { return Laden(Pfad, 1); }), int(TFehler_Code::Kein));
}

enum class TZiel { Fremde_Datei, Keine_Datei, Verweis_Nach_Aussen };

// Neither the folder nor the file may be written: code 1 before anything is
// written, and the old record still loads. A link to a file that the user may
// write elsewhere is no way out of the folder.
TEST_F(Andere_Benutzer, Wo_Nichts_Geschrieben_Werden_Darf_Bleibt_Alles_Wie_Es_War)
{
    const struct {
        const char* Name;
        TZiel Ziel;
        mode_t Ordner_Rechte;
    } Faelle[] = {
        {"fremde Datei im fremden Ordner", TZiel::Fremde_Datei, 0755},
        {"fremde Datei im klebrigen Ordner fuer alle", TZiel::Fremde_Datei, 01777},
        {"keine Datei im fremden Ordner", TZiel::Keine_Datei, 0755},
        {"Verweis auf eine eigene Datei ausserhalb", TZiel::Verweis_Nach_Aussen, 0755},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        const fs::path Ordner = Ordner_Anlegen(Fall.Name, 0, 0, Fall.Ordner_Rechte);
        const std::string Pfad = (Ordner / "KR - Spielstand - Normal.sav").string();
        const std::string Draussen = (Wurzel / (std::string(Fall.Name) + ".sav")).string();
        if (Fall.Ziel == TZiel::Fremde_Datei) {
            ASSERT_EQ(Speichern(Pfad, 0), int(TFehler_Code::Kein));
        }
        if (Fall.Ziel == TZiel::Verweis_Nach_Aussen) {
            ASSERT_EQ(Speichern(Draussen, 0), int(TFehler_Code::Kein));
            ASSERT_EQ(::chown(Draussen.c_str(), Spieler1.Uid, Spieler1.Gid), 0);
            fs::create_symlink(Draussen, Pfad);
        }
        const auto Vorher = Namen_In(Ordner);

        EXPECT_EQ(Als(Spieler1, 022, [&] { return Speichern(Pfad, 1); }), int(TFehler_Code::Erstellen));
        EXPECT_EQ(Namen_In(Ordner), Vorher);
        if (Fall.Ziel != TZiel::Keine_Datei) {
            EXPECT_EQ(Als(Spieler1, 022, [&] { return Laden(Pfad, 0); }), int(TFehler_Code::Kein));
        }
    }
}

// A save run with sudo replaces the user's file with one that still belongs
// to the user, so that the user's next save works.
TEST_F(Andere_Benutzer, Root_Ersetzt_Die_Datei_Eines_Benutzers_Mit_Besitzer_Gruppe_Und_Rechten)
{
    const struct {
        const char* Name;
        uid_t Besitzer;
        gid_t Gruppe;
        mode_t Rechte;
        mode_t Maske;
        mode_t Datei_Rechte;
        gid_t Datei_Gruppe;
    } Faelle[] = {
        {"eigener Ordner", Spieler1.Uid, Spieler1.Gid, 0755, 027, 0640, Spieler1.Gid},
        {"klebriger Gruppenordner", 0, Gruppe, 03770, 002, 0664, Gruppe},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        const fs::path Ordner = Ordner_Anlegen(Fall.Name, Fall.Besitzer, Fall.Gruppe, Fall.Rechte);
        const std::string Pfad = (Ordner / "KR - Spielstand - Normal.sav").string();
        ASSERT_EQ(Als(Spieler1, Fall.Maske, [&] { return Speichern(Pfad, 0); }), int(TFehler_Code::Kein));
        const struct stat Vorher = Status_Von(Pfad);
        ASSERT_EQ(Vorher.st_mode & 07777, Fall.Datei_Rechte);

        ASSERT_EQ(Speichern(Pfad, 1), int(TFehler_Code::Kein));
        const struct stat Nachher = Status_Von(Pfad);
        EXPECT_NE(Nachher.st_ino, Vorher.st_ino) << "replaced by a new file";
        EXPECT_EQ(Nachher.st_uid, Spieler1.Uid);
        EXPECT_EQ(Nachher.st_gid, Fall.Datei_Gruppe);
        EXPECT_EQ(Nachher.st_mode & 07777, Fall.Datei_Rechte);

        EXPECT_EQ(Als(Spieler1, Fall.Maske, [&] { return Speichern(Pfad, 2); }), int(TFehler_Code::Kein));
        EXPECT_EQ(Als(Spieler1, Fall.Maske, [&] { return Laden(Pfad, 2); }), int(TFehler_Code::Kein));
        EXPECT_EQ(Namen_In(Ordner), std::set<std::string>{"KR - Spielstand - Normal.sav"});
    }
}

// Leftovers in folders that others may write: a user's save removes the
// leftovers of this machine's dead writers that the user may remove, and
// leaves those of a process that still runs, even one of another user, whose
// number the user may not signal. In a folder for everyone, as /tmp, the
// sticky bit keeps the files of others; in a group's folder without it the
// user could remove the partner's, and it is the running process alone that
// keeps them.
TEST_F(Andere_Benutzer, Reste_Toter_Schreiber_Entfernt_Wer_Sie_Entfernen_Darf)
{
    const std::string Ziel = "KR - Spielstand - Netzwerk.sav";
    const std::string Rest = Ziel + ".~" + Rechnername() + ".";
    const TLebender_Prozess Partner(&Spieler2);
    const pid_t Tot = Toter_Prozess();
    const struct {
        std::string Name;
        uid_t Besitzer;
        bool Bleibt_Im_Klebrigen;
        bool Bleibt_Ohne_Sticky_Bit;
    } Faelle[] = {
        {Rest + std::to_string(Tot) + ".0", Spieler1.Uid, false, false},
        {Rest + std::to_string(Tot) + ".1", 0, true, false},
        {Rest + std::to_string(Partner.Pid) + ".0", Spieler2.Uid, true, true},
    };
    for (const bool Klebrig : {true, false}) {
        SCOPED_TRACE(Klebrig ? "klebriger Ordner fuer alle" : "Gruppenordner ohne Sticky-Bit");
        const fs::path Ordner = Klebrig ? Ordner_Anlegen("Alle", 0, 0, 01777)
                                        : Ordner_Anlegen("Gruppe", 0, Gruppe, 0770);
        std::set<std::string> Erwartet{Ziel};
        for (const auto& Fall : Faelle) {
            const fs::path Datei = Ordner / Fall.Name;
            std::ofstream(Datei) << "Rest";
            ASSERT_EQ(::chown(Datei.c_str(), Fall.Besitzer, Fall.Besitzer), 0);
            if (Klebrig ? Fall.Bleibt_Im_Klebrigen : Fall.Bleibt_Ohne_Sticky_Bit)
                Erwartet.insert(Fall.Name);
        }
        const std::string Pfad = (Ordner / Ziel).string();
        EXPECT_EQ(Als(Spieler1, 002, [&] { return Speichern(Pfad, 0); }), int(TFehler_Code::Kein));
        EXPECT_EQ(Namen_In(Ordner), Erwartet);
    }
}

}
