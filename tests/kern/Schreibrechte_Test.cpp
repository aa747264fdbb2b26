#include "kern/Dateidienste.h"
#include "kern/Datensatz.h"
#include "Test_Hilfen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Numeric ids that need no account on the machine.
constexpr uid_t Benutzer = 4711;
constexpr uid_t Anderer_Benutzer = 4712;

// 2024-06-15 12:00:00 and 2024-06-15 12:00:02 as DOS date-times.
constexpr int32_t Zeit_Alt = (44 << 25) | (6 << 21) | (15 << 16) | (12 << 11);
constexpr int32_t Zeit_Neu = Zeit_Alt + 1;

TSpielstand_Bytes Satz(int32_t Zeit, char Zeichen)
{
    TSpielstand Spielstand;
    Spielstand.Zeit = Zeit;
    Spielstand.Feld.fill(Leer);
    Spielstand.Feld[5] = Zeichen;
    Spielstand.AmZug = Zeichen == Gelb ? Rot : Gelb;
    Spielstand.SpielArt = 1;
    return Spielstand_Packen(Spielstand);
}

std::vector<char> Inhalt(const fs::path& Pfad)
{
    std::ifstream Datei(Pfad, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(Datei), {});
}

std::set<std::string> Namen_In(const fs::path& Ordner)
{
    std::set<std::string> Namen;
    for (const auto& Eintrag : fs::directory_iterator(Ordner))
        Namen.insert(Eintrag.path().filename().string());
    return Namen;
}

// Runs the task in a child process that has given up root for the user; the
// child's exit code is the task's result.
int Als_Benutzer(const std::function<int()>& Aufgabe)
{
    const pid_t Kind = ::fork();
    if (Kind < 0)
        return -1;
    if (Kind == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(Benutzer, Benutzer, Benutzer) != 0
            || ::setresuid(Benutzer, Benutzer, Benutzer) != 0 || ::geteuid() != Benutzer)
            ::_exit(100);
        ::_exit(Aufgabe());
    }
    int Status = 0;
    if (::waitpid(Kind, &Status, 0) != Kind || !WIFEXITED(Status))
        return -1;
    return WEXITSTATUS(Status);
}

struct TFall {
    const char* Name;
    uid_t Ordner_Besitzer;
    mode_t Ordner_Rechte;
    uid_t Datei_Besitzer;
    mode_t Datei_Rechte;
};

void PrintTo(const TFall& Fall, std::ostream* Ausgabe)
{
    *Ausgabe << Fall.Name;
}

// A save the user may not write, in a folder the user may write: replacing the
// file through the folder would work, but the file's rights forbid it.
class Schreibrechte : public ::testing::TestWithParam<TFall> {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can hand files and folders to other users";
        char Vorlage[] = "/tmp/kr-rechte-XXXXXX";
        ASSERT_NE(::mkdtemp(Vorlage), nullptr);
        Wurzel = Vorlage;
        ASSERT_EQ(::chmod(Wurzel.c_str(), 0711), 0);
        Ordner = Wurzel / "Spiele";
        fs::create_directory(Ordner);
        ASSERT_EQ(::chown(Ordner.c_str(), GetParam().Ordner_Besitzer, GetParam().Ordner_Besitzer), 0);
        ASSERT_EQ(::chmod(Ordner.c_str(), GetParam().Ordner_Rechte), 0);
    }
    void TearDown() override
    {
        if (!Wurzel.empty())
            fs::remove_all(Wurzel);
    }

    fs::path Wurzel;
    fs::path Ordner;
};

}

TEST_P(Schreibrechte, Code_1_Und_Datei_Unberuehrt)
{
    const fs::path Pfad = Ordner / "KR - Spielstand - Normal.sav";
    const TSpielstand_Bytes Alt = Satz(Zeit_Alt, Gelb);
    ASSERT_EQ(Gestempelt_Schreiben(Pfad, Alt), Kein_Fehler);
    ASSERT_EQ(::chown(Pfad.c_str(), GetParam().Datei_Besitzer, GetParam().Datei_Besitzer), 0);
    ASSERT_EQ(::chmod(Pfad.c_str(), GetParam().Datei_Rechte), 0);
    struct stat Vorher {};
    ASSERT_EQ(::stat(Pfad.c_str(), &Vorher), 0);
    const std::vector<char> Bytes_Vorher = Inhalt(Pfad);

    // A new save beside it shows that the folder is open to the user, so only
    // the file's own rights can refuse the write.
    const fs::path Neben = Ordner / "KR - Spielstand - Netzwerk.sav";
    const TSpielstand_Bytes Neu = Satz(Zeit_Neu, Rot);
    const int Ergebnis = Als_Benutzer([&] {
        const TFehler_Code Neben_Ergebnis = Gestempelt_Schreiben(Neben, Neu);
        if (Neben_Ergebnis != Kein_Fehler)
            return 200 + Neben_Ergebnis;
        return int(Gestempelt_Schreiben(Pfad, Neu));
    });

    ASSERT_NE(Ergebnis, 100) << "the child could not become user " << Benutzer;
    ASSERT_LT(Ergebnis, 200) << "the user could not write a new save in the folder: code " << Ergebnis - 200;
    EXPECT_EQ(Ergebnis, int(Fehler_Erstellen));

    struct stat Nachher {};
    ASSERT_EQ(::stat(Pfad.c_str(), &Nachher), 0);
    EXPECT_EQ(Nachher.st_ino, Vorher.st_ino) << "the file was replaced";
    EXPECT_EQ(Nachher.st_uid, Vorher.st_uid);
    EXPECT_EQ(Nachher.st_mode, Vorher.st_mode);
    EXPECT_EQ(Nachher.st_mtim.tv_sec, Vorher.st_mtim.tv_sec);
    EXPECT_EQ(Nachher.st_mtim.tv_nsec, Vorher.st_mtim.tv_nsec);
    EXPECT_EQ(Inhalt(Pfad), Bytes_Vorher);
    EXPECT_EQ(Namen_In(Ordner), (std::set<std::string>{Pfad.filename().string(), Neben.filename().string()}))
        << "no temporary file is left";
    TSpielstand_Bytes Gelesen{};
    EXPECT_EQ(Datensatz_Lesen(Pfad, Gelesen.data(), Gelesen.size()), Kein_Fehler);
    EXPECT_EQ(Gelesen, Alt);
}

INSTANTIATE_TEST_SUITE_P(Als_Benutzer, Schreibrechte,
                         ::testing::Values(TFall{"eigene_schreibgeschuetzt", Benutzer, 0755, Benutzer, 0444},
                                           TFall{"fremde_im_offenen_Ordner", 0, 0777, Anderer_Benutzer, 0644}),
                         [](const ::testing::TestParamInfo<TFall>& Info) { return std::string(Info.param.Name); });
