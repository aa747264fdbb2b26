// The stamped write and the verified read on real network shares
// (tests/netzwerk/freigaben.sh), each reached through two mounts as two
// machines reach it: what one machine writes through its mount must be on the
// server with its stamp as its exact last-modified time, and the other machine
// must read it through its own mount at once.
#include "Server_Ordner.h"
#include "Stempel_Pruefen.h"

#include "kern/Dateidienste.h"
#include "kern/Datensatz.h"
#include "kern/Konfliktkopie.h"
#include "kern/Satzdatei.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <filesystem>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string Datei = "KR - Spielstand - Netzwerk.sav";

struct TFreigabe {
    const char* Name;
    const char* Server;
    const char* Einhaengung_A;
    const char* Einhaengung_B;
    // The client renames over a file in one step, so a reader always finds
    // the old record or the new one. smbnetfs removes the old file first,
    // where a reader would find none; a save over a file of one's own is
    // written in place there, keeping the file on the server.
    bool Ersetzt_Auf_Einmal;
    // The server keeps the time a save set. A Samba server may give a file
    // that a client's handle still held open the time of that handle's close,
    // a moment after the save; that stays in the stamp's two-second step, which
    // is what the partner's verified read checks.
    bool Zeit_Genau;
};

const TFreigabe Freigaben[] = {
    {"Samba", "server/smb", "mnt/smb1/127.0.0.1/kr", "mnt/smb2/127.0.0.1/kr", false, false},
    {"SFTP", "server/sftp", "mnt/ssh1", "mnt/ssh2", true, true},
};

// A record that tells which write it came from.
TSpielstand Satz(int Nummer)
{
    TSpielstand Satz;
    Satz.Feld.fill(Leer);
    Satz.Feld[std::size_t(Nummer) % Satz.Feld.size()] = Nummer % 2 ? Rot : Gelb;
    Satz.AmZug = Nummer % 2 ? Gelb : Rot;
    Satz.SpielArt = SpielArt_Netzwerk;
    return Satz;
}

// A record as Satz makes them, whatever its number and stamp.
bool Geschrieben(const TSpielstand_Bytes& Bytes)
{
    const TSpielstand Gelesen = Spielstand_Entpacken(Bytes);
    const auto Marke = std::find_if(Gelesen.Feld.begin(), Gelesen.Feld.end(), [](char c) { return c != Leer; });
    if (Marke == Gelesen.Feld.end() || std::count(Gelesen.Feld.begin(), Gelesen.Feld.end(), Leer) != 41)
        return false;
    return Gelesen.SpielArt == 2 && Gelesen.AmZug == (*Marke == Gelb ? Rot : Gelb) && (*Marke == Gelb || *Marke == Rot);
}

// What the polling partner saw, sent back from its process.
struct TLese_Zaehler {
    int Runden = 0;
    int Codes[8] = {};
    int Fremde = 0;
};

// The codes as numbers, so that a failure shows which one. The write stamps
// the record with the time of now.
int Schreiben(const fs::path& Pfad, TSpielstand& Satz)
{
    const TSchreib_Ergebnis Ergebnis = Spielstand_Datei_Schreiben(Pfad.string(), Satz);
    Satz.Zeit = Ergebnis.Stempel;
    return int(Ergebnis.Code);
}

// The raw record, so that one that was never written counts as foreign,
// whatever its bytes.
int Lesen(const fs::path& Pfad, TSpielstand_Bytes& Bytes)
{
    return int(Datensatz_Lesen(Pfad.string(), Bytes).Code);
}

// A folder of its own on the share, seen from the server and from both mounts.
class TOrdner {
public:
    ~TOrdner()
    {
        if (!Server.empty())
            fs::remove_all(Server);
    }

    // False when the shares are not running.
    bool Anlegen(const TFreigabe& Freigabe)
    {
        const char* Basis = std::getenv("KR_FREIGABEN");
        if (!Basis || !fs::exists(fs::path(Basis) / "bereit"))
            return false;
        std::string Vorlage = (fs::path(Basis) / Freigabe.Server / "schreiben-XXXXXX").string();
        if (!::mkdtemp(Vorlage.data()))
            return false;
        Server = Vorlage;
        Zeit_Genau = Freigabe.Zeit_Genau;
        A = fs::path(Basis) / Freigabe.Einhaengung_A / Server.filename() / Datei;
        B = fs::path(Basis) / Freigabe.Einhaengung_B / Server.filename() / Datei;
        return true;
    }

    // The record as the server holds it, stamped to the exact time where the
    // server keeps it, and as the partner reads it through its own mount right
    // away.
    void Pruefen(const fs::path& Partner, const TSpielstand& Geschrieben) const
    {
        if (Zeit_Genau) {
            const std::string Abweichung = Stempel_Abweichung((Server / Datei).string());
            EXPECT_TRUE(Abweichung.empty()) << Abweichung;
        }
        TSpielstand_Bytes Gelesen{};
        EXPECT_EQ(Lesen(Partner, Gelesen), int(TFehler_Code::Kein));
        EXPECT_EQ(Gelesen, Spielstand_Packen(Geschrieben));
        std::vector<std::string> Dateien;
        for (const auto& Eintrag : fs::directory_iterator(Server))
            Dateien.push_back(Eintrag.path().filename().string());
        EXPECT_EQ(Dateien, std::vector<std::string>{Datei});
    }

    fs::path Server;
    fs::path A;
    fs::path B;
    bool Zeit_Genau = true;
};

const char* const Ohne_Freigaben = "Die Freigaben laufen nicht (tests/netzwerk/freigaben.sh)";

// What machine A's write finds in the folder: nothing yet, its own last
// record, machine B's record, or B's record while B is reading it (a poll
// between its open and its close).
enum class TVorher { Nichts, Eigener, Partner, Partner_Liest };

struct TFall {
    const char* Name;
    TVorher Vorher;
};

const TFall Faelle[] = {
    {"Neu", TVorher::Nichts},
    {"Ueber_Eigenen", TVorher::Eigener},
    {"Ueber_Partner", TVorher::Partner},
    {"Partner_Liest", TVorher::Partner_Liest},
};

class Freigabe_Schreiben : public testing::TestWithParam<std::tuple<TFreigabe, TFall>> {};

class Freigabe_Wechsel : public testing::TestWithParam<TFreigabe> {};

}

TEST_P(Freigabe_Schreiben, Stempel_Auf_Dem_Server_Und_Beim_Partner)
{
    const auto& [Freigabe, Fall] = GetParam();
    TOrdner Ordner;
    if (!Ordner.Anlegen(Freigabe))
        GTEST_SKIP() << Ohne_Freigaben;
    if (Fall.Vorher != TVorher::Nichts) {
        TSpielstand Vorher = Satz(1);
        ASSERT_EQ(Schreiben(Fall.Vorher == TVorher::Eigener ? Ordner.A : Ordner.B, Vorher), int(TFehler_Code::Kein));
    }
    const int Offen = Fall.Vorher == TVorher::Partner_Liest ? ::open(Ordner.B.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (Fall.Vorher == TVorher::Partner_Liest) {
        ASSERT_GE(Offen, 0);
    }
    // B lets go of the file 50 ms into A's write, as a poll does after
    // milliseconds. A Samba server gives a file that was written while another
    // handle was open the time of that handle's close, whatever time was set
    // in between; a partner that held the file open all through A's write
    // would thus move its time.
    std::thread Partner;
    if (Offen >= 0)
        Partner = std::thread([Offen] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ::close(Offen);
        });
    struct stat Davor = {};
    const bool War_Da = ::stat((Ordner.Server / Datei).c_str(), &Davor) == 0;
    TSpielstand Neu = Satz(2);
    EXPECT_EQ(Schreiben(Ordner.A, Neu), int(TFehler_Code::Kein));
    if (Partner.joinable())
        Partner.join();
    Ordner.Pruefen(Ordner.B, Neu);
    struct stat Danach = {};
    ASSERT_EQ(::stat((Ordner.Server / Datei).c_str(), &Danach), 0);
    if (War_Da) {
        EXPECT_EQ(Danach.st_ino == Davor.st_ino, !Freigabe.Ersetzt_Auf_Einmal)
            << "the file on the server was " << (Danach.st_ino == Davor.st_ino ? "kept" : "replaced");
    }
}

// B polls as fast as it can while A writes move after move. Every write
// succeeds, and every read that succeeds returns a record that was written.
// Where the client replaces a file in one step, a read always finds a whole
// file; sshfs looks up the time of an open file by its name, though, so a read
// over which the rename falls may see the new file's time, which differs when
// the write began a new two-second step (code 7, which the wait's next polls
// get past). smbnetfs would delete the old file before it renames the new
// one, so the saves over A's own file go in place: a read may find the file
// empty (code 4) or not yet stamped (code 7), but always there.
TEST_P(Freigabe_Wechsel, Jedes_Lesen_Findet_Einen_Ganzen_Zug)
{
    constexpr int Anzahl = 60;
    TOrdner Ordner;
    if (!Ordner.Anlegen(GetParam()))
        GTEST_SKIP() << Ohne_Freigaben;
    TSpielstand Erster = Satz(0);
    ASSERT_EQ(Schreiben(Ordner.A, Erster), int(TFehler_Code::Kein));
    int Ende[2];
    int Ergebnis[2];
    ASSERT_EQ(::pipe(Ende), 0);
    ASSERT_EQ(::pipe(Ergebnis), 0);
    const pid_t Leser = ::fork();
    ASSERT_GE(Leser, 0);
    if (Leser == 0) {
        ::close(Ende[1]);
        ::fcntl(Ende[0], F_SETFL, O_NONBLOCK);
        TLese_Zaehler Zaehler;
        char Zeichen;
        while (::read(Ende[0], &Zeichen, 1) < 0) {
            TSpielstand_Bytes Bytes{};
            const int Code = Lesen(Ordner.B, Bytes);
            ++Zaehler.Runden;
            ++Zaehler.Codes[Code];
            Zaehler.Fremde += Code == int(TFehler_Code::Kein) && !Geschrieben(Bytes);
        }
        ::_exit(::write(Ergebnis[1], &Zaehler, sizeof Zaehler) == sizeof Zaehler ? 0 : 1);
    }
    ::close(Ende[0]);
    ::close(Ergebnis[1]);
    int Fehlgeschlagen = 0;
    TSpielstand Letzter;
    // Each write with a two-second step of its own, as the moves of a game
    // have them: a save stamped now in the step of the record it replaces
    // would wait for the next step.
    const std::time_t Anfang = std::time(nullptr) - 2 * (Anzahl + 1);
    for (int Nummer = 1; Nummer <= Anzahl; ++Nummer) {
        Letzter = Satz(Nummer);
        const TZeitstempel Stempel = Zeitstempel_Aus(Anfang + 2 * Nummer);
        Letzter.Zeit = Stempel.Dos;
        const TSpielstand_Bytes Bytes = Spielstand_Packen(Letzter);
        Fehlgeschlagen += Datensatz_Schreiben(Ordner.A.string(), Bytes, Stempel.Dateizeit).Code != TFehler_Code::Kein;
    }
    EXPECT_EQ(::write(Ende[1], "x", 1), 1);
    ::close(Ende[1]);
    TLese_Zaehler Zaehler;
    EXPECT_EQ(::read(Ergebnis[0], &Zaehler, sizeof Zaehler), ssize_t(sizeof Zaehler));
    ::close(Ergebnis[0]);
    int Status = 0;
    ASSERT_EQ(::waitpid(Leser, &Status, 0), Leser);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);

    EXPECT_EQ(Fehlgeschlagen, 0) << "of " << Anzahl << " writes failed";
    EXPECT_EQ(Zaehler.Fremde, 0) << "of " << Zaehler.Runden << " reads returned a record never written";
    std::string Codes;
    for (int Code = 0; Code < 8; ++Code)
        Codes += " " + std::to_string(Code) + ":" + std::to_string(Zaehler.Codes[Code]);
    if (GetParam().Ersetzt_Auf_Einmal) {
        EXPECT_EQ(Zaehler.Codes[int(TFehler_Code::Kein)] + Zaehler.Codes[int(TFehler_Code::Geaendert)], Zaehler.Runden)
            << "reads by code:" << Codes;
    } else {
        EXPECT_EQ(Zaehler.Codes[int(TFehler_Code::Oeffnen)], 0) << "reads by code:" << Codes;
    }
    std::cout << "reads by code:" << Codes << "\n";
    Ordner.Pruefen(Ordner.B, Letzter);
}

INSTANTIATE_TEST_SUITE_P(Freigaben, Freigabe_Schreiben,
                         testing::Combine(testing::ValuesIn(Freigaben), testing::ValuesIn(Faelle)),
                         [](const testing::TestParamInfo<std::tuple<TFreigabe, TFall>>& Info) {
                             return std::string(std::get<0>(Info.param).Name) + "_" + std::get<1>(Info.param).Name;
                         });

INSTANTIATE_TEST_SUITE_P(Freigaben, Freigabe_Wechsel, testing::ValuesIn(Freigaben),
                         [](const testing::TestParamInfo<TFreigabe>& Info) { return std::string(Info.param.Name); });

// A writer who is not the save's owner on a share whose server refuses him the
// time with EACCES, where Linux says EPERM: sshfs logged in as a user of the
// server (nobody) who may write the file but owns neither it nor the folder.
// The save goes in place with the time of its write, the stamp follows that
// time, and the partner reads it. Fault held: only EPERM taken for a writer
// who may not choose the time (the save would fail with code 6).
TEST(Freigabe_Fremder_Schreiber, Zeit_Mit_EACCES_Verweigert)
{
    const char* Basis = std::getenv("KR_FREIGABEN");
    if (!Basis || !fs::exists(fs::path(Basis) / "bereit"))
        GTEST_SKIP() << Ohne_Freigaben;
    std::string Vorlage = (fs::path(Basis) / "server/sftp/fremd-XXXXXX").string();
    ASSERT_NE(::mkdtemp(Vorlage.data()), nullptr);
    const fs::path Server = Vorlage;
    ASSERT_EQ(::chmod(Server.c_str(), 0755), 0);
    const fs::path Fremder = fs::path(Basis) / "mnt/ssh1n" / Server.filename() / Datei;
    const fs::path Partner = fs::path(Basis) / "mnt/ssh2" / Server.filename() / Datei;
    TSpielstand Erster = Satz(1);
    EXPECT_EQ(Schreiben(Partner, Erster), int(TFehler_Code::Kein));
    ASSERT_EQ(::chmod((Server / Datei).c_str(), 0666), 0);
    struct stat Vorher = {};
    ASSERT_EQ(::stat((Server / Datei).c_str(), &Vorher), 0);

    TSpielstand Zweiter = Satz(2);
    EXPECT_EQ(Schreiben(Fremder, Zweiter), int(TFehler_Code::Kein));
    struct stat Nachher = {};
    ASSERT_EQ(::stat((Server / Datei).c_str(), &Nachher), 0);
    EXPECT_EQ(Nachher.st_ino, Vorher.st_ino) << "written in place";
    EXPECT_EQ(Nachher.st_uid, Vorher.st_uid);
    TSpielstand_Bytes Gelesen{};
    EXPECT_EQ(Lesen(Partner, Gelesen), int(TFehler_Code::Kein));
    EXPECT_EQ(Gelesen, Spielstand_Packen(Zweiter));
    fs::remove_all(Server);
}

namespace {

// A folder of its own on the WebDAV server's disk, which Apache (www-data)
// must own, and the file in it through a mount. Empty when the shares are not
// running.
fs::path WebDAV_Ordner(const char* Einhaengung, fs::path& Server)
{
    const char* Basis = std::getenv("KR_FREIGABEN");
    if (!Basis || !fs::exists(fs::path(Basis) / "bereit"))
        return {};
    std::string Vorlage = (fs::path(Basis) / "server/dav/schreiben-XXXXXX").string();
    if (!::mkdtemp(Vorlage.data()) || !Dem_Server_Geben(Vorlage))
        return {};
    Server = Vorlage;
    const fs::path Ordner = fs::path(Basis) / Einhaengung / Server.filename();
    // davfs2 reads the server's folder again a second later.
    for (int i = 0; i < 50 && !fs::is_directory(Ordner); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return Ordner / Datei;
}

struct TEinhaengung {
    const char* Name;
    const char* Pfad;
    bool Haelt_Zurueck;
    // Looks at it, half a second apart: how long it holds the save back, or
    // how long it may take to show the server's copy.
    int Runden;
};

}

// After a save, this machine's own copy is what davfs2 shows while it holds
// the save back (its default delay_upload), all through the 5 s after which
// the wait tells the user, and no longer once it has sent it (delay_upload
// 0), which takes it a second or two when other games share the mount, and
// on a loaded machine much longer (seen: over 5.5 s at 20 ms with the
// fixture on two busy cores, and over 20 s once in a clean clone's whole
// suite); other shares are left out of the question.
TEST(Freigabe_Hochladen, Eigene_Kopie_Zurueckgehalten)
{
    const TEinhaengung Einhaengungen[] = {
        {"davfs2 Standard", "mnt/dav1s", true, 11},
        // Mounted from an https:// address (fault held: that prefix not
        // recognised); held back as the one above.
        {"davfs2 Standard, https", "mnt/dav1t", true, 2},
        {"davfs2 delay_upload 0", "mnt/dav1", false, 90},
        {"davfs2 delay_upload 0, 20 ms", "mnt/dav1l", false, 90},
    };
    for (const TEinhaengung& Einhaengung : Einhaengungen) {
        SCOPED_TRACE(Einhaengung.Name);
        fs::path Server;
        const fs::path Pfad = WebDAV_Ordner(Einhaengung.Pfad, Server);
        if (Pfad.empty())
            GTEST_SKIP() << "Die Freigaben laufen nicht (tests/netzwerk/freigaben.sh)";
        TSpielstand Gespeichert = Satz(1);
        ASSERT_EQ(Schreiben(Pfad, Gespeichert), int(TFehler_Code::Kein));
        bool Zurueckgehalten = true;
        for (int Runde = 0; Runde < Einhaengung.Runden && (Zurueckgehalten || Einhaengung.Haelt_Zurueck); ++Runde) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            // The wait also lists the folder at every fourth look, for a
            // sync tool's conflict copies; the test looks as it does.
            if (Runde % 4 == 3)
                Konfliktkopien_Von(Pfad.string());
            Zurueckgehalten = Eigene_Kopie_Zurueckgehalten(Pfad.string());
            EXPECT_TRUE(Zurueckgehalten || !Einhaengung.Haelt_Zurueck) << Runde;
        }
        EXPECT_EQ(Zurueckgehalten, Einhaengung.Haelt_Zurueck);
        fs::remove_all(Server);
    }
    const fs::path Lokal = fs::temp_directory_path() / "kr-hochladen.sav";
    TSpielstand Gespeichert = Satz(2);
    ASSERT_EQ(Schreiben(Lokal, Gespeichert), int(TFehler_Code::Kein));
    EXPECT_FALSE(Eigene_Kopie_Zurueckgehalten(Lokal.string()));
    fs::remove(Lokal);
}

// A save that begins at the very end of a two-second step at 20 ms round
// trip: the server gives the file the time its upload reached it, which must
// still be the step of the stamp, for the server and for the partner's read.
TEST(Freigabe_Hochladen, Spaeter_Schritt)
{
    fs::path Server;
    const fs::path Pfad = WebDAV_Ordner("mnt/dav1l", Server);
    if (Pfad.empty())
        GTEST_SKIP() << "Die Freigaben laufen nicht (tests/netzwerk/freigaben.sh)";
    const fs::path Partner = Pfad.parent_path().parent_path().parent_path() / "dav2l" / Server.filename() / Datei;
    using namespace std::chrono;
    // Before the step ends, and just after, while time(), which gives the
    // stamp its second, may still say the old one.
    const milliseconds Versaetze[] = {-40ms, -10ms, -2ms, 1ms, 3ms, -40ms, -10ms, -2ms, 1ms, 3ms};
    for (int Nummer = 0; Nummer < int(std::size(Versaetze)); ++Nummer) {
        const auto Im_Schritt = duration_cast<milliseconds>(system_clock::now().time_since_epoch()) % seconds(2);
        std::this_thread::sleep_for(seconds(2) - Im_Schritt + Versaetze[Nummer]);
        TSpielstand Gespeichert = Satz(Nummer);
        ASSERT_EQ(Schreiben(Pfad, Gespeichert), int(TFehler_Code::Kein));
        // The server's disk and the partner's mount show it within seconds.
        int Code = -1;
        for (int i = 0; i < 40 && Code != int(TFehler_Code::Kein); ++i) {
            std::this_thread::sleep_for(milliseconds(100));
            TSpielstand_Bytes Bytes;
            Code = Lesen(Partner, Bytes);
            if (Code == int(TFehler_Code::Kein) && Zeit_Lesen(Bytes) != Gespeichert.Zeit)
                Code = -2;
        }
        EXPECT_EQ(Code, int(TFehler_Code::Kein)) << Nummer;
        const std::string Abweichung = Stempel_Abweichung((Server / Datei).string(), true);
        EXPECT_TRUE(Abweichung.empty()) << Abweichung;
    }
}
