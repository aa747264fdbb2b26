// The stamped write and the verified read on real network shares
// (tests/netzwerk/freigaben.sh), each reached through two mounts as two
// machines reach it: what one machine writes through its mount must be on the
// server with its stamp as its exact last-modified time, and the other machine
// must read it through its own mount at once.
#include "Stempel_Pruefen.h"

#include "kern/Dateidienste.h"
#include "kern/Datensatz.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string Datei = "KR - Spielstand - Netzwerk.sav";

struct TFreigabe {
    const char* Name;
    const char* Server;
    const char* Einhaengung_A;
    const char* Einhaengung_B;
};

const TFreigabe Freigaben[] = {
    {"Samba", "server/smb", "mnt/smb1/127.0.0.1/kr", "mnt/smb2/127.0.0.1/kr"},
    {"SFTP", "server/sftp", "mnt/ssh1", "mnt/ssh2"},
};

// A record that tells which write it came from.
TSpielstand_Bytes Satz(int Nummer)
{
    TSpielstand Satz;
    Satz.Zeit = Dos_Zeit_Jetzt();
    Satz.Feld.fill(Leer);
    Satz.Feld[std::size_t(Nummer) % Satz.Feld.size()] = Nummer % 2 ? Rot : Gelb;
    Satz.AmZug = Nummer % 2 ? Gelb : Rot;
    Satz.SpielArt = 2;
    return Spielstand_Packen(Satz);
}

// The codes as numbers, so that a failure shows which one.
int Schreiben(const fs::path& Pfad, const TSpielstand_Bytes& Bytes)
{
    return Datensatz_Schreiben(Pfad.string(), Bytes.data(), Bytes.size());
}

int Lesen(const fs::path& Pfad, TSpielstand_Bytes& Bytes)
{
    return Datensatz_Lesen(Pfad.string(), Bytes.data(), Bytes.size());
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
        A = fs::path(Basis) / Freigabe.Einhaengung_A / Server.filename() / Datei;
        B = fs::path(Basis) / Freigabe.Einhaengung_B / Server.filename() / Datei;
        return true;
    }

    // The record as the server holds it, stamped to the exact time, and as
    // the partner reads it through its own mount right away.
    void Pruefen(const fs::path& Partner, const TSpielstand_Bytes& Geschrieben) const
    {
        const std::string Abweichung = Stempel_Abweichung((Server / Datei).string());
        EXPECT_TRUE(Abweichung.empty()) << Abweichung;
        TSpielstand_Bytes Gelesen{};
        EXPECT_EQ(Lesen(Partner, Gelesen), Kein_Fehler);
        EXPECT_EQ(Gelesen, Geschrieben);
        std::vector<std::string> Dateien;
        for (const auto& Eintrag : fs::directory_iterator(Server))
            Dateien.push_back(Eintrag.path().filename().string());
        EXPECT_EQ(Dateien, std::vector<std::string>{Datei});
    }

    fs::path Server;
    fs::path A;
    fs::path B;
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
        ASSERT_EQ(Schreiben(Fall.Vorher == TVorher::Eigener ? Ordner.A : Ordner.B, Satz(1)), Kein_Fehler);
    }
    const int Offen = Fall.Vorher == TVorher::Partner_Liest ? ::open(Ordner.B.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (Fall.Vorher == TVorher::Partner_Liest) {
        ASSERT_GE(Offen, 0);
    }
    const TSpielstand_Bytes Neu = Satz(2);
    EXPECT_EQ(Schreiben(Ordner.A, Neu), Kein_Fehler);
    if (Offen >= 0)
        ::close(Offen);
    Ordner.Pruefen(Ordner.B, Neu);
}

// B polls as fast as it can while A writes move after move: a read may meet a
// write in flight, but the file is always there, and every write succeeds.
TEST_P(Freigabe_Wechsel, Die_Datei_Ist_Immer_Da)
{
    constexpr int Anzahl = 60;
    TOrdner Ordner;
    if (!Ordner.Anlegen(GetParam()))
        GTEST_SKIP() << Ohne_Freigaben;
    ASSERT_EQ(Schreiben(Ordner.A, Satz(0)), Kein_Fehler);
    int Rohr[2];
    ASSERT_EQ(::pipe(Rohr), 0);
    const pid_t Leser = ::fork();
    ASSERT_GE(Leser, 0);
    if (Leser == 0) {
        ::close(Rohr[1]);
        ::fcntl(Rohr[0], F_SETFL, O_NONBLOCK);
        int Verschwunden = 0;
        char Ende;
        while (::read(Rohr[0], &Ende, 1) < 0) {
            TSpielstand_Bytes Bytes{};
            Verschwunden += Lesen(Ordner.B, Bytes) == Fehler_Oeffnen;
        }
        ::_exit(std::min(Verschwunden, 100));
    }
    ::close(Rohr[0]);
    int Fehlgeschlagen = 0;
    TSpielstand_Bytes Letzter{};
    for (int Nummer = 1; Nummer <= Anzahl; ++Nummer) {
        Letzter = Satz(Nummer);
        Fehlgeschlagen += Schreiben(Ordner.A, Letzter) != Kein_Fehler;
    }
    EXPECT_EQ(::write(Rohr[1], "x", 1), 1);
    ::close(Rohr[1]);
    int Status = 0;
    ASSERT_EQ(::waitpid(Leser, &Status, 0), Leser);
    ASSERT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), 0) << "reads found no file (code 2)";
    EXPECT_EQ(Fehlgeschlagen, 0) << "of " << Anzahl << " writes failed";
    Ordner.Pruefen(Ordner.B, Letzter);
}

INSTANTIATE_TEST_SUITE_P(Freigaben, Freigabe_Schreiben, testing::Combine(testing::ValuesIn(Freigaben), testing::ValuesIn(Faelle)),
                         [](const testing::TestParamInfo<std::tuple<TFreigabe, TFall>>& Info) {
                             return std::string(std::get<0>(Info.param).Name) + "_" + std::get<1>(Info.param).Name;
                         });

INSTANTIATE_TEST_SUITE_P(Freigaben, Freigabe_Wechsel, testing::ValuesIn(Freigaben),
                         [](const testing::TestParamInfo<TFreigabe>& Info) { return std::string(Info.param.Name); });
