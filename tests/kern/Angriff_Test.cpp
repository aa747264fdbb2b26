// A partner who may write the shared folder controls what stands in it. He
// watches the folder and swaps the save, the temporary file or the folder
// itself for a link, a pipe or a second name of one of the player's files at
// the moment the player's write gets there; he fills the folder with names.
// Whatever he does and whenever, no other file of the player changes, the
// write ends with a clear code, and it costs what a normal write costs. The
// writers are ordinary users, whose rights root does not have to respect.
#include "Andere_Prozesse.h"
#include "kern/Dateidienste.h"
#include "kern/Datensatz.h"
#include "Test_Hilfen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <map>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const TBenutzer Root{"root", 0, 0, {0}};

const std::string Spielstand = "KR - Spielstand - Netzwerk.sav";

// What any change of a file changes: its bytes, their checksum, its time, owner,
// group and rights. Not its number of names, which the attacks change.
struct TAbdruck {
    uint64_t Pruefsumme = 0;
    off_t Groesse = 0;
    long Sekunden = 0;
    long Nanosekunden = 0;
    uid_t Besitzer = 0;
    gid_t Gruppe_ = 0;
    mode_t Rechte = 0;
    friend bool operator==(const TAbdruck&, const TAbdruck&) = default;
};

TAbdruck Abdruck_Von(const fs::path& Datei)
{
    TAbdruck Abdruck;
    struct stat Info = {};
    if (::lstat(Datei.c_str(), &Info) != 0)
        return Abdruck;
    Abdruck = {14695981039346656037ull,
               Info.st_size,
               Info.st_mtim.tv_sec,
               Info.st_mtim.tv_nsec,
               Info.st_uid,
               Info.st_gid,
               Info.st_mode};
    std::ifstream Strom(Datei, std::ios::binary);
    for (char Zeichen; Strom.get(Zeichen);)
        Abdruck.Pruefsumme = (Abdruck.Pruefsumme ^ uint8_t(Zeichen)) * 1099511628211ull;
    return Abdruck;
}

std::string Beschreibung(const TAbdruck& A)
{
    char Text[160];
    std::snprintf(Text, sizeof Text, "%016llx, %lld bytes, %ld.%09ld, %u:%u, %o", (unsigned long long)A.Pruefsumme,
                  (long long)A.Groesse, A.Sekunden, A.Nanosekunden, A.Besitzer, A.Gruppe_, A.Rechte);
    return Text;
}

using TAbdruecke = std::map<std::string, TAbdruck>;

// Every one of the player's files that the game must never touch.
TAbdruecke Abdruecke_Von(const std::vector<fs::path>& Dateien)
{
    TAbdruecke Abdruecke;
    for (const fs::path& Datei : Dateien)
        Abdruecke[Datei.string()] = Abdruck_Von(Datei);
    return Abdruecke;
}

// The files that differ, for the failure message.
std::string Geaendert(const TAbdruecke& Vorher, const TAbdruecke& Nachher)
{
    std::string Text;
    for (const auto& [Datei, Abdruck] : Vorher)
        if (Nachher.at(Datei) != Abdruck)
            Text += Datei + ": " + Beschreibung(Abdruck) + " -> " + Beschreibung(Nachher.at(Datei)) + "\n";
    return Text;
}

double Millisekunden_Seit(std::chrono::steady_clock::time_point Anfang)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Anfang).count();
}

class Angriff : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can act as other users";
        char Vorlage[] = "/tmp/kr-angriff-XXXXXX";
        ASSERT_NE(::mkdtemp(Vorlage), nullptr);
        Wurzel = Vorlage;
        ASSERT_EQ(::chmod(Wurzel.c_str(), 0755), 0);
        // The player's own files: a private one, one of his settings, a save
        // of the same name as the shared one, and a program with the set-uid
        // bit that a save made by root must never become.
        Heim = Ordner_Anlegen("Heim", Spieler1.Uid, Spieler1.Gid, 0700);
        Opfer = {Heim / "privat.txt", Heim / ".bashrc", Heim / Spielstand, Wurzel / "Programm"};
        const struct {
            const fs::path& Datei;
            uid_t Besitzer;
            mode_t Rechte;
        } Dateien[] = {{Opfer[0], Spieler1.Uid, 0600},
                       {Opfer[1], Spieler1.Uid, 0640},
                       {Opfer[2], Spieler1.Uid, 0600},
                       {Opfer[3], 0, 04755}};
        for (const auto& Datei : Dateien) {
            std::ofstream(Datei.Datei) << "Inhalt von " << Datei.Datei.filename().string() << "\n";
            ASSERT_EQ(::chown(Datei.Datei.c_str(), Datei.Besitzer, Datei.Besitzer), 0);
            ASSERT_EQ(::chmod(Datei.Datei.c_str(), Datei.Rechte), 0);
        }
        Vorher = Abdruecke_Von(Opfer);
    }
    void TearDown() override
    {
        if (!Wurzel.empty())
            fs::remove_all(Wurzel);
    }

    fs::path Ordner_Anlegen(const fs::path& Name, uid_t Besitzer, gid_t Gruppe_, mode_t Rechte)
    {
        const fs::path Ordner = Wurzel / Name;
        EXPECT_EQ(::mkdir(Ordner.c_str(), 0700), 0);
        EXPECT_EQ(::chown(Ordner.c_str(), Besitzer, Gruppe_), 0);
        EXPECT_EQ(::chmod(Ordner.c_str(), Rechte), 0);
        return Ordner;
    }

    // The shared save as the partner or the player left it after a move.
    void Spielstand_Von(const TBenutzer& Wer, const fs::path& Ordner, int Nummer)
    {
        // A step before the save that follows, which would wait for the next
        // step otherwise.
        const fs::path Pfad = Ordner / Spielstand;
        ASSERT_EQ(Speichern_Um(Pfad.string(), Nummer, std::time(nullptr) - 2), int(TFehler_Code::Kein));
        ASSERT_EQ(::chown(Pfad.c_str(), Wer.Uid, Gruppe), 0);
        ASSERT_EQ(::chmod(Pfad.c_str(), 0664), 0);
    }

    std::string Unveraendert() const { return Geaendert(Vorher, Abdruecke_Von(Opfer)); }

    fs::path Wurzel;
    fs::path Heim;
    std::vector<fs::path> Opfer;
    TAbdruecke Vorher;
};

enum class TTausch { Zweiter_Name, Verweis, Pipe, Ordner_Als_Verweis };
enum class TMoment { Ordner_Geoeffnet, Spielstand_Geschlossen, Temp_Angelegt };

// The partner: watches the folder and, at the first event of the moment
// given, puts what he prepared at the name the event names (or at the
// save's, when the folder was opened). Exits 1 when he swapped, 0 when the
// moment did not come.
class TPartner {
public:
    TPartner(const TBenutzer& Wer, const fs::path& Ordner, TTausch Tausch, TMoment Moment, const fs::path& Ziel_Datei)
    {
        int Bereit[2];
        EXPECT_EQ(::pipe(Bereit), 0);
        Pid = ::fork();
        if (Pid == 0) {
            ::close(Bereit[0]);
            if (::setgroups(Wer.Gruppen.size(), Wer.Gruppen.data()) != 0 || ::setresgid(Wer.Gid, Wer.Gid, Wer.Gid) != 0
                || ::setresuid(Wer.Uid, Wer.Uid, Wer.Uid) != 0)
                ::_exit(3);
            ::_exit(Lauern(Bereit[1], Ordner, Tausch, Moment, Ziel_Datei));
        }
        ::close(Bereit[1]);
        char Zeichen = 0;
        Gestartet = ::read(Bereit[0], &Zeichen, 1) == 1;
        ::close(Bereit[0]);
    }
    // Whether he swapped: the status of his exit.
    int Warten()
    {
        int Status = 0;
        if (::waitpid(Pid, &Status, 0) != Pid || !WIFEXITED(Status))
            return -1;
        Pid = -1;
        return WEXITSTATUS(Status);
    }
    ~TPartner()
    {
        if (Pid > 0) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
        }
    }

    pid_t Pid = -1;
    bool Gestartet = false;

private:
    static int Lauern(int Bereit, const fs::path& Ordner, TTausch Tausch, TMoment Moment, const fs::path& Ziel_Datei)
    {
        const int Wache = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (Wache < 0 || ::inotify_add_watch(Wache, Ordner.c_str(), IN_OPEN | IN_CLOSE_WRITE | IN_CREATE) < 0)
            return 2;
        const fs::path Vorrat = Ordner / ".vorrat";
        const fs::path Getauscht = Ordner.string() + ".alt";
        switch (Tausch) {
        case TTausch::Zweiter_Name:
            if (::link(Ziel_Datei.c_str(), Vorrat.c_str()) != 0)
                return 2;
            break;
        case TTausch::Verweis:
            if (::symlink(Ziel_Datei.c_str(), Vorrat.c_str()) != 0)
                return 2;
            break;
        case TTausch::Pipe:
            if (::mkfifo(Vorrat.c_str(), 0666) != 0)
                return 2;
            break;
        case TTausch::Ordner_Als_Verweis: break;
        }
        if (::write(Bereit, "x", 1) != 1)
            return 2;
        // Read without waiting, over and over: a partner on a core of his
        // own is there within microseconds of the event.
        alignas(inotify_event) char Puffer[4096];
        const auto Ende = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (;;) {
            if (std::chrono::steady_clock::now() > Ende)
                return 0;
            const ssize_t Laenge = ::read(Wache, Puffer, sizeof Puffer);
            for (ssize_t Stelle = 0; Stelle < Laenge;) {
                const auto* Ereignis = reinterpret_cast<const inotify_event*>(Puffer + Stelle);
                Stelle += ssize_t(sizeof(inotify_event) + Ereignis->len);
                const std::string Name = Ereignis->len ? Ereignis->name : "";
                const uint32_t Art = Ereignis->mask;
                const bool Treffer = Moment == TMoment::Ordner_Geoeffnet
                                       ? (Art & IN_OPEN) && (Art & IN_ISDIR) && Name.empty()
                                   : Moment == TMoment::Spielstand_Geschlossen
                                       ? (Art & IN_CLOSE_WRITE) && Name == Spielstand
                                       : (Art & IN_CREATE) && Name.rfind(Spielstand + ".~", 0) == 0;
                if (!Treffer)
                    continue;
                const fs::path Stelle_Im_Ordner = Ordner / (Name.empty() ? Spielstand : Name);
                if (Tausch == TTausch::Ordner_Als_Verweis)
                    return ::rename(Ordner.c_str(), Getauscht.c_str()) == 0
                                && ::symlink(Ziel_Datei.c_str(), Ordner.c_str()) == 0
                             ? 1
                             : 2;
                return ::rename(Vorrat.c_str(), Stelle_Im_Ordner.c_str()) == 0 ? 1 : 2;
            }
        }
    }
};

struct TRennen_Fall {
    const char* Name;
    bool Vor_Ort;
    TTausch Tausch;
    TMoment Moment;
};

// A round of a race: the partner lies in wait, the player saves. The code of
// the save, or -1 when the partner did not swap.
struct TRunde {
    int Code;
    double Millisekunden;
};

// The partner swaps the entry that the write is about to work on: the save,
// between the look at it and the open (the folder's open comes in between),
// or between the write and the reopen that sets the time; the temporary file
// once it is made, before the reopen that sets its time. In place, the save is the partner's, in
// the sticky group folder where the player writes it in place; the atomic
// way, the save is the player's own in a group folder without sticky bit. A
// second name of the player's private file can only be made by root (the
// kernel protects hard links here), as by a partner who is root on a client
// of the same share; links and pipes are the partner's own. Each case runs a
// fixed number of rounds, as many as it takes to hit on a writer that opens
// by name.
TEST_F(Angriff, Der_Partner_Tauscht_Den_Eintrag_Im_Augenblick_Des_Schreibens)
{
    constexpr int Runden = 60;
    const TRennen_Fall Faelle[] = {
        {"an Ort und Stelle, zweiter Name, beim Oeffnen des Ordners", true, TTausch::Zweiter_Name,
         TMoment::Ordner_Geoeffnet},
        {"an Ort und Stelle, Verweis, beim Oeffnen des Ordners", true, TTausch::Verweis, TMoment::Ordner_Geoeffnet},
        {"an Ort und Stelle, Pipe, beim Oeffnen des Ordners", true, TTausch::Pipe, TMoment::Ordner_Geoeffnet},
        {"an Ort und Stelle, zweiter Name, vor dem Setzen der Zeit", true, TTausch::Zweiter_Name,
         TMoment::Spielstand_Geschlossen},
        {"an Ort und Stelle, Verweis, vor dem Setzen der Zeit", true, TTausch::Verweis,
         TMoment::Spielstand_Geschlossen},
        {"atomar, zweiter Name, nach dem Anlegen", false, TTausch::Zweiter_Name, TMoment::Temp_Angelegt},
        {"atomar, Verweis, nach dem Anlegen", false, TTausch::Verweis, TMoment::Temp_Angelegt},
        {"atomar, Pipe, nach dem Anlegen", false, TTausch::Pipe, TMoment::Temp_Angelegt},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        const fs::path Ordner = Ordner_Anlegen(Fall.Name, 0, Gruppe, Fall.Vor_Ort ? 03770 : 02770);
        const std::string Pfad = (Ordner / Spielstand).string();
        const TBenutzer& Partner_Benutzer = Fall.Tausch == TTausch::Zweiter_Name ? Root : Spieler2;
        std::map<int, int> Codes;
        int Getroffen = 0;
        int Nicht_Getauscht = 0;
        int Falsch_Gemeldet = 0;
        double Laengster = 0;
        for (int Runde = 0; Runde < Runden; ++Runde) {
            for (const auto& Eintrag : fs::directory_iterator(Ordner))
                fs::remove(Eintrag.path());
            Spielstand_Von(Fall.Vor_Ort ? Spieler2 : Spieler1, Ordner, 2 * Runde);
            TPartner Partner(Partner_Benutzer, Ordner, Fall.Tausch, Fall.Moment, Opfer[0]);
            ASSERT_TRUE(Partner.Gestartet);
            const auto Anfang = std::chrono::steady_clock::now();
            const int Code = Als(Spieler1, 002, [&] { return Speichern(Pfad, 2 * Runde + 1); });
            Laengster = std::max(Laengster, Millisekunden_Seit(Anfang));
            Nicht_Getauscht += Partner.Warten() != 1;
            ++Codes[Code];
            // The partner swaps the temporary file, never the save: a write
            // that reports success has put its record there.
            struct stat Info = {};
            if (!Fall.Vor_Ort && Code == int(TFehler_Code::Kein)
                && (::lstat(Pfad.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode) || Laden(Pfad, 2 * Runde + 1) != 0)) {
                ++Falsch_Gemeldet;
                ADD_FAILURE() << "round " << Runde << ": success reported, but the save is not the record";
            }
            const std::string Aenderung = Unveraendert();
            if (!Aenderung.empty()) {
                ++Getroffen;
                ADD_FAILURE() << "round " << Runde << ", code " << Code << ":\n" << Aenderung;
                ASSERT_EQ(::unlink(Opfer[0].c_str()), 0);
                std::ofstream(Opfer[0]) << "Inhalt von privat.txt\n";
                ASSERT_EQ(::chown(Opfer[0].c_str(), Spieler1.Uid, Spieler1.Gid), 0);
                ASSERT_EQ(::chmod(Opfer[0].c_str(), 0600), 0);
                Vorher = Abdruecke_Von(Opfer);
            }
        }
        std::string Verteilung;
        for (const auto& [Code, Anzahl] : Codes) {
            Verteilung += " " + std::to_string(Code) + ":" + std::to_string(Anzahl);
            using enum TFehler_Code;
            EXPECT_TRUE(Code == int(Kein) || Code == int(Erstellen) || Code == int(Oeffnen) || Code == int(Schreiben)
                        || Code == int(Zeit_Setzen))
                << "code " << Code;
        }
        std::printf("%s: %d of %d rounds hit another file, %d reported a save that is not there; codes%s; longest "
                    "write %.1f ms\n",
                    Fall.Name, Getroffen, Runden, Falsch_Gemeldet, Verteilung.c_str(), Laengster);
        EXPECT_EQ(Getroffen, 0);
        EXPECT_EQ(Nicht_Getauscht, 0) << "the partner's moment must come in every round";
        EXPECT_LT(Laengster, 1000.0) << "no write waits";
    }
}

// The partner replaces the whole shared folder by a link to the player's
// own folder, where a file of the same name lies, as soon as the write opens
// the folder: the write goes on in the folder it began in.
TEST_F(Angriff, Der_Partner_Tauscht_Den_Ordner_Waehrend_Des_Schreibens)
{
    constexpr int Runden = 40;
    const fs::path Eltern = Ordner_Anlegen("Eltern", 0, Gruppe, 02770);
    const fs::path Ordner = Eltern / "Geteilt";
    for (const bool Vor_Ort : {true, false}) {
        SCOPED_TRACE(Vor_Ort ? "an Ort und Stelle" : "atomar");
        std::map<int, int> Codes;
        int Getroffen = 0;
        for (int Runde = 0; Runde < Runden; ++Runde) {
            fs::remove_all(Ordner);
            fs::remove_all(Ordner.string() + ".alt");
            Ordner_Anlegen("Eltern/Geteilt", 0, Gruppe, 02770);
            Spielstand_Von(Vor_Ort ? Spieler2 : Spieler1, Ordner, 2 * Runde);
            TPartner Partner(Spieler2, Ordner, TTausch::Ordner_Als_Verweis, TMoment::Ordner_Geoeffnet, Heim);
            ASSERT_TRUE(Partner.Gestartet);
            const int Code = Als(Spieler1, 002,
                                 [&] { return Speichern((Ordner / Spielstand).string(), 2 * Runde + 1); });
            ASSERT_EQ(Partner.Warten(), 1) << "round " << Runde;
            ++Codes[Code];
            const std::string Aenderung = Unveraendert();
            if (!Aenderung.empty()) {
                ++Getroffen;
                ADD_FAILURE() << "round " << Runde << ", code " << Code << ":\n" << Aenderung;
                Vorher = Abdruecke_Von(Opfer);
                continue;
            }
            EXPECT_EQ(Code, int(TFehler_Code::Kein)) << "round " << Runde;
            EXPECT_EQ(Laden(Ordner.string() + ".alt/" + Spielstand, 2 * Runde + 1), int(TFehler_Code::Kein))
                << "round " << Runde;
        }
        std::printf("%s: %d of %d rounds hit another file\n", Vor_Ort ? "in place" : "atomic", Getroffen, Runden);
        EXPECT_EQ(Getroffen, 0);
    }
}

// A link in the save's place, to a program with the set-uid bit or to the
// player's private settings: the save replaces the link with a file of its
// writer, in the group of the shared folder, without set-id bits, which the
// partner can go on writing; the link's target stays as it was.
TEST_F(Angriff, Ein_Verweis_An_Der_Stelle_Des_Spielstands_Ist_Keine_Datei_Des_Spielers)
{
    const struct {
        const char* Name;
        const TBenutzer* Schreiber;
        const fs::path& Ziel;
    } Faelle[] = {
        {"Programm mit Set-uid-Bit, als Spieler", &Spieler1, Opfer[3]},
        {"Programm mit Set-uid-Bit, als root", &Root, Opfer[3]},
        {"private Datei des Spielers, als Spieler", &Spieler1, Opfer[1]},
        {"private Datei des Spielers, als root", &Root, Opfer[1]},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        const fs::path Ordner = Ordner_Anlegen(Fall.Name, 0, Gruppe, 02770);
        const std::string Pfad = (Ordner / Spielstand).string();
        ASSERT_EQ(Als(Spieler2, 002, [&] { return ::symlink(Fall.Ziel.c_str(), Pfad.c_str()); }), 0);

        const auto Anfang = std::chrono::steady_clock::now();
        EXPECT_EQ(Als(*Fall.Schreiber, 002, [&] { return Speichern(Pfad, 1); }), int(TFehler_Code::Kein));
        const double Dauer = Millisekunden_Seit(Anfang);
        EXPECT_EQ(Unveraendert(), "");
        struct stat Info = {};
        ASSERT_EQ(::lstat(Pfad.c_str(), &Info), 0);
        EXPECT_TRUE(S_ISREG(Info.st_mode));
        EXPECT_EQ(Info.st_nlink, 1u);
        EXPECT_EQ(Info.st_mode & 07000, 0u);
        EXPECT_EQ(Info.st_uid, Fall.Schreiber->Uid);
        EXPECT_EQ(Info.st_gid, Gruppe);
        EXPECT_EQ(Als(Spieler2, 002, [&] { return Laden(Pfad, 1); }), int(TFehler_Code::Kein));
        EXPECT_EQ(Als(Spieler2, 002, [&] { return Speichern(Pfad, 2); }), int(TFehler_Code::Kein));
        EXPECT_EQ(Als(Spieler1, 002, [&] { return Laden(Pfad, 2); }), int(TFehler_Code::Kein));
        EXPECT_LT(Dauer, 1000.0);
    }
}

// The times of a few writes of the player, each in milliseconds, measured in
// his own process.
std::vector<double> Schreibzeiten(const TBenutzer& Wer, const std::string& Pfad, int Anzahl)
{
    int Rohr[2];
    EXPECT_EQ(::pipe(Rohr), 0);
    const int Code = Als(Wer, 002, [&] {
        for (int Nummer = 0; Nummer < Anzahl; ++Nummer) {
            const auto Anfang = std::chrono::steady_clock::now();
            if (Speichern(Pfad, Nummer) != int(TFehler_Code::Kein))
                return 1;
            const double Dauer = Millisekunden_Seit(Anfang);
            if (::write(Rohr[1], &Dauer, sizeof Dauer) != sizeof Dauer)
                return 2;
        }
        return 0;
    });
    ::close(Rohr[1]);
    EXPECT_EQ(Code, 0);
    std::vector<double> Zeiten(static_cast<std::size_t>(Anzahl));
    const ssize_t Gelesen = ::read(Rohr[0], Zeiten.data(), Zeiten.size() * sizeof(double));
    ::close(Rohr[0]);
    Zeiten.resize(Gelesen > 0 ? std::size_t(Gelesen) / sizeof(double) : 0);
    return Zeiten;
}

double Median(std::vector<double> Werte)
{
    if (Werte.empty())
        return 1e9;
    std::sort(Werte.begin(), Werte.end());
    return Werte[Werte.size() / 2];
}

// Names in the folder, as further names of a few files: quick to make (the
// file system takes some tens of thousands of names per file), and a player
// who may not remove them in a sticky folder finds them there at every write.
void Namen_Pflanzen(const fs::path& Ordner, const std::string& Anfang, int Anzahl)
{
    constexpr int Namen_Je_Datei = 50000;
    const int Fd = ::open(Ordner.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(Fd, 0);
    for (int Nummer = 0; Nummer < Anzahl; ++Nummer) {
        if (Nummer % Namen_Je_Datei == 0) {
            ::unlinkat(Fd, ".vorlage", 0);
            const int Vorlage = ::openat(Fd, ".vorlage", O_WRONLY | O_CREAT | O_EXCL, 0644);
            ASSERT_GE(Vorlage, 0);
            ::close(Vorlage);
        }
        ASSERT_EQ(::linkat(Fd, ".vorlage", Fd, (Anfang + std::to_string(Nummer)).c_str(), 0), 0);
    }
    ::unlinkat(Fd, ".vorlage", 0);
    ::close(Fd);
}

// A sticky folder for everyone, as /tmp, full of names that look like the
// leftovers of this machine's dead writers, which the player may not remove;
// and the player's own next temporary names, planted beforehand. A write
// there costs a normal write plus a few milliseconds.
TEST_F(Angriff, Ein_Voller_Ordner_Haelt_Das_Schreiben_Nicht_Auf)
{
    constexpr int Schreibvorgaenge = 7;
    const fs::path Leer_Ordner = Ordner_Anlegen("Leer", 0, 0, 01777);
    const double Normal = Median(Schreibzeiten(Spieler1, (Leer_Ordner / Spielstand).string(), Schreibvorgaenge));

    char Rechner[256] = {};
    ::gethostname(Rechner, sizeof Rechner - 1);
    const fs::path Reste = Ordner_Anlegen("Reste", 0, 0, 01777);
    const auto Anfang_Reste = std::chrono::steady_clock::now();
    Namen_Pflanzen(Reste, Spielstand + ".~" + Rechner + "." + std::to_string(Toter_Prozess()) + ".", 200000);
    const double Aufbau = Millisekunden_Seit(Anfang_Reste);
    const std::vector<double> Mit_Resten = Schreibzeiten(Spieler1, (Reste / Spielstand).string(), Schreibvorgaenge);
    EXPECT_EQ(std::distance(fs::directory_iterator(Reste), fs::directory_iterator()), 200000 + 1);

    // Root's writes, in this process, whose number the planted names carry.
    const fs::path Belegt = Ordner_Anlegen("Belegt", 0, 0, 01777);
    Namen_Pflanzen(Belegt, Spielstand + ".~" + Rechner + "." + std::to_string(::getpid()) + ".", 100000);
    std::vector<double> Mit_Belegten;
    for (int Nummer = 0; Nummer < Schreibvorgaenge; ++Nummer) {
        const auto Anfang = std::chrono::steady_clock::now();
        EXPECT_EQ(Speichern((Belegt / Spielstand).string(), Nummer), int(TFehler_Code::Kein));
        Mit_Belegten.push_back(Millisekunden_Seit(Anfang));
    }
    const TTemp_Ordner Root_Leer("kr-angriff");
    std::vector<double> Root_Normal;
    for (int Nummer = 0; Nummer < Schreibvorgaenge; ++Nummer) {
        const auto Anfang = std::chrono::steady_clock::now();
        EXPECT_EQ(Speichern(Root_Leer.Datei(Spielstand), Nummer), int(TFehler_Code::Kein));
        Root_Normal.push_back(Millisekunden_Seit(Anfang));
    }

    std::printf("normal write %.3f ms; among 200,000 leftovers %.3f ms (first %.3f); root normal %.3f ms, among "
                "100,000 planted names %.3f ms (first %.3f); 200,000 names made in %.0f ms\n",
                Normal, Median(Mit_Resten), Mit_Resten.empty() ? 0.0 : Mit_Resten[0], Median(Root_Normal),
                Median(Mit_Belegten), Mit_Belegten[0], Aufbau);
    ASSERT_EQ(Mit_Resten.size(), std::size_t(Schreibvorgaenge));
    EXPECT_LE(Median(Mit_Resten), Normal + 5.0);
    EXPECT_LE(Median(Mit_Belegten), Median(Root_Normal) + 5.0);
}

// Leftovers that the player may remove go a part at each write, also in a
// folder of many: after a few writes none is left.
TEST_F(Angriff, Reste_In_Einem_Grossen_Ordner_Gehen_Nach_Und_Nach)
{
    const fs::path Ordner = Ordner_Anlegen("Eigen", Spieler1.Uid, Spieler1.Gid, 0755);
    char Rechner[256] = {};
    ::gethostname(Rechner, sizeof Rechner - 1);
    const std::string Anfang = Spielstand + ".~" + Rechner + "." + std::to_string(Toter_Prozess()) + ".";
    Namen_Pflanzen(Ordner, Anfang, 3000);
    const std::string Pfad = (Ordner / Spielstand).string();
    int Schreibvorgaenge = 0;
    while (Schreibvorgaenge < 40 && std::distance(fs::directory_iterator(Ordner), fs::directory_iterator()) > 1) {
        ASSERT_EQ(Als(Spieler1, 022, [&] { return Speichern(Pfad, Schreibvorgaenge); }), int(TFehler_Code::Kein));
        ++Schreibvorgaenge;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(Ordner), fs::directory_iterator()), 1);
    EXPECT_GT(Schreibvorgaenge, 1) << "a write reads only a part of the folder";
    std::printf("3,000 leftovers gone after %d writes\n", Schreibvorgaenge);
}

// A folder that the user reaches through a link of his own keeps working: the
// link is followed once, at the start of each write.
TEST_F(Angriff, Ein_Ordner_Hinter_Einem_Verweis_Des_Benutzers_Bleibt_Erreichbar)
{
    const fs::path Ordner = Ordner_Anlegen("Spiele", Spieler1.Uid, Spieler1.Gid, 0755);
    const fs::path Verweis = Wurzel / "Verknuepfung";
    fs::create_directory_symlink(Ordner, Verweis);
    const std::string Pfad = (Verweis / Spielstand).string();
    EXPECT_EQ(Als(Spieler1, 022, [&] { return Speichern(Pfad, 1); }), int(TFehler_Code::Kein));
    EXPECT_EQ(Als(Spieler1, 022, [&] { return Speichern(Pfad, 2); }), int(TFehler_Code::Kein));
    EXPECT_EQ(Als(Spieler1, 022, [&] { return Laden(Pfad, 2); }), int(TFehler_Code::Kein));
    EXPECT_EQ(Laden((Ordner / Spielstand).string(), 2), int(TFehler_Code::Kein));
    EXPECT_EQ(Unveraendert(), "");
}

}
