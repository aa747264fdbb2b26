/*
 * Checks as root that a save's own permissions stop another user's overwrite even where the folder
 * would let that user replace the file. The fixture builds the folder with the case's owner and
 * mode, and the test writes a save there and hands it over. Als then runs two writes under the
 * unprivileged ids and passes back one number. Afterwards root compares the file's metadata, bytes
 * and neighbours with what it noted before.
 */
#include "Andere_Prozesse.h"
#include "kern/Dateidienste.h"
#include "kern/Datensatz.h"
#include "Test_Hilfen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Numeric ids that need no account on the machine.
const TBenutzer Benutzer{"Benutzer", 4711, 4711, {}};
constexpr uid_t Anderer_Benutzer = 4712;

// Each owner id also serves as the group id in the chown calls.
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
        ASSERT_FALSE(Wurzel.Pfad().empty());
        // Mode 0711 lets the unprivileged user pass through to Ordner without listing the root
        // folder.
        ASSERT_EQ(::chmod(Wurzel.Pfad().c_str(), 0711), 0);
        fs::create_directory(Ordner);
        ASSERT_EQ(::chown(Ordner.c_str(), GetParam().Ordner_Besitzer, GetParam().Ordner_Besitzer), 0);
        // An explicit chmod gives the exact mode, since the umask cuts the one create_directory
        // sets.
        ASSERT_EQ(::chmod(Ordner.c_str(), GetParam().Ordner_Rechte), 0);
    }

    // Must stay declared before Ordner, whose initializer calls Wurzel.
    const TTemp_Ordner Wurzel{"kr-rechte"};
    const fs::path Ordner = Wurzel.Datei("Spiele");
};

}

TEST_P(Schreibrechte, Code_1_Und_Datei_Unberuehrt)
{
    const fs::path Pfad = Ordner / "KR - Spielstand - Normal.sav";
    const TSpielstand_Bytes Alt = Satz_Ein_Stein(Zeit_Alt, Gelb);
    ASSERT_EQ(Gestempelt_Schreiben(Pfad, Alt).Code, TFehler_Code::Kein);
    ASSERT_EQ(::chown(Pfad.c_str(), GetParam().Datei_Besitzer, GetParam().Datei_Besitzer), 0);
    ASSERT_EQ(::chmod(Pfad.c_str(), GetParam().Datei_Rechte), 0);
    struct stat Vorher = {};
    ASSERT_EQ(::stat(Pfad.c_str(), &Vorher), 0);
    const TBytes Bytes_Vorher = Inhalt(Pfad);

    // A new save beside it shows that the folder is open to the user, so only
    // the file's own rights can refuse the write.
    const fs::path Neben = Ordner / "KR - Spielstand - Netzwerk.sav";
    const TSpielstand_Bytes Neu = Satz_Ein_Stein(Zeit_Neu, Rot);
    // One int carries both results: a failed neighbour write returns 100 plus its code, so
    // Erstellen (1) gives 101 there but 1 for the protected file.
    const int Ergebnis = Als(Benutzer, 022, [&] {
        const TFehler_Code Neben_Ergebnis = Gestempelt_Schreiben(Neben, Neu).Code;
        if (Neben_Ergebnis != TFehler_Code::Kein)
            return 100 + int(Neben_Ergebnis);
        return int(Gestempelt_Schreiben(Pfad, Neu).Code);
    });

    ASSERT_NE(Ergebnis, Benutzer_Nicht_Angenommen) << "the child could not become user " << Benutzer.Uid;
    ASSERT_LT(Ergebnis, 100) << "the user could not write a new save in the folder: code " << Ergebnis - 100;
    EXPECT_EQ(Ergebnis, int(TFehler_Code::Erstellen));

    struct stat Nachher = {};
    ASSERT_EQ(::stat(Pfad.c_str(), &Nachher), 0);
    // A rename over the path would bring a new inode even with equal bytes.
    EXPECT_EQ(Nachher.st_ino, Vorher.st_ino) << "the file was replaced";
    EXPECT_EQ(Nachher.st_uid, Vorher.st_uid);
    EXPECT_EQ(Nachher.st_mode, Vorher.st_mode);
    EXPECT_EQ(Nachher.st_mtim.tv_sec, Vorher.st_mtim.tv_sec);
    EXPECT_EQ(Nachher.st_mtim.tv_nsec, Vorher.st_mtim.tv_nsec);
    EXPECT_EQ(Inhalt(Pfad), Bytes_Vorher);
    EXPECT_EQ(Namen_In(Ordner), (std::set<std::string>{Pfad.filename().string(), Neben.filename().string()}))
        << "no temporary file is left";
    TSpielstand_Bytes Gelesen{};
    EXPECT_EQ(Datensatz_Lesen(Pfad, Gelesen).Code, TFehler_Code::Kein);
    EXPECT_EQ(Gelesen, Alt);
}

// In the first case the owner lacks the write bit (0444); in the second, user 4711 counts as other
// on a 0644 file of 4712, and 0777 has no sticky bit to prevent replacing it.
INSTANTIATE_TEST_SUITE_P(Als_Benutzer, Schreibrechte,
                         ::testing::Values(TFall{"eigene_schreibgeschuetzt", Benutzer.Uid, 0755, Benutzer.Uid, 0444},
                                           TFall{"fremde_im_offenen_Ordner", 0, 0777, Anderer_Benutzer, 0644}),
                         [](const ::testing::TestParamInfo<TFall>& Info) { return std::string(Info.param.Name); });
