#include "kern/Dateidienste.h"
#include "kern/Datensatz.h"
#include "Schreib_Pruefer.h"
#include "Test_Hilfen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The two differ in stamp and in colour, so a record read back shows which write it came from.
const TSpielstand_Bytes Satz_Alt = Satz_Ein_Stein(Zeit_Alt, Gelb);
const TSpielstand_Bytes Satz_Neu = Satz_Ein_Stein(Zeit_Neu, Rot);

using S = TSchreib_Schritt;

// A save folder that already holds a good save, the one every failed write
// must leave readable.
class Fehlerinjektion : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dateidienste_Vergessen();
        ASSERT_FALSE(Temp.Pfad().empty());
        ASSERT_EQ(Gestempelt_Schreiben(Pfad, Satz_Alt).Code, TFehler_Code::Kein);
    }

    TSchreib_Ergebnis Neu_Schreiben() { return Gestempelt_Schreiben(Pfad, Satz_Neu); }

    // A set, because directory_iterator gives the entries in no fixed order.
    std::set<std::string> Ordnerinhalt() const
    {
        std::set<std::string> Namen;
        for (const auto& Eintrag : fs::directory_iterator(Ordner))
            Namen.insert(Eintrag.path().filename().string());
        return Namen;
    }

    void Alter_Satz_Lesbar()
    {
        TSpielstand_Bytes Gelesen{};
        EXPECT_EQ(Datensatz_Lesen(Pfad, Gelesen).Code, TFehler_Code::Kein);
        EXPECT_EQ(Gelesen, Satz_Alt);
    }

    // Expects the save to be the sole entry of the folder. A test that puts other things there has
    // to use Alter_Satz_Lesbar and compare the folder itself.
    void Alter_Satz_Erwarten()
    {
        EXPECT_EQ(Ordnerinhalt(), std::set<std::string>{"KR - Spielstand - Normal.sav"}) << "no temporary file is left";
        Alter_Satz_Lesbar();
    }

    // Has to stay the first member: Ordner and Pfad are initialised from it, and members are
    // initialised in the order they are declared.
    const TTemp_Ordner Temp{"kr-fehler"};
    const fs::path Ordner = Temp.Pfad();
    const std::string Pfad = Temp.Datei("KR - Spielstand - Normal.sav");
};

TEST_F(Fehlerinjektion, Der_Pruefer_Wird_Vor_Jedem_Schritt_In_Ihrer_Folge_Gefragt)
{
    const TSchritt_Verweigern Pruefer;
    ASSERT_EQ(Neu_Schreiben().Code, TFehler_Code::Kein);
    EXPECT_EQ(Pruefer.Gefragt(), (std::vector<S>{S::Erstellen, S::Schreiben, S::Schliessen, S::Oeffnen, S::Zeit_Setzen,
                                                 S::Schliessen_Gestempelt, S::Umbenennen}));
}

struct TSchritt_Fall {
    const char* Name;
    TSchreib_Schritt Schritt;
    int Nummer;
    TFehler_Code Code;
    TDatei_Schritt Gemeldet;
};

// GoogleTest finds this by the namespace of the type, so it has to stay beside it. Without it a
// failing case would be printed as raw bytes.
void PrintTo(const TSchritt_Fall& Fall, std::ostream* Ausgabe)
{
    *Ausgabe << Fall.Name;
}

// Fehlerinjektion already derives from Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Fehlerinjektion_Schritt : public Fehlerinjektion, public ::testing::WithParamInterface<TSchritt_Fall> {};

// The steps no fixture can make fail on demand; the errno is the one the
// system gives for that step on a full or failing disk or network share, and
// the result names it with the step.
TEST_P(Fehlerinjektion_Schritt, Gibt_Seinen_Code_Und_Laesst_Den_Alten_Satz)
{
    {
        const TSchritt_Verweigern Pruefer(GetParam().Schritt, GetParam().Nummer);
        EXPECT_EQ(Neu_Schreiben(), (TDatei_Ergebnis{GetParam().Code, GetParam().Nummer, GetParam().Gemeldet}));
        EXPECT_EQ(Pruefer.Gefragt().back(), GetParam().Schritt) << "no step after the failed one";
    }
    Alter_Satz_Erwarten();
}

INSTANTIATE_TEST_SUITE_P(
    Schritte, Fehlerinjektion_Schritt,
    ::testing::Values(
        TSchritt_Fall{"Erstellen", S::Erstellen, ENOSPC, TFehler_Code::Erstellen, TDatei_Schritt::Erstellen},
        TSchritt_Fall{"Schreiben", S::Schreiben, ENOSPC, TFehler_Code::Schreiben, TDatei_Schritt::Schreiben},
        TSchritt_Fall{"Schliessen", S::Schliessen, EIO, TFehler_Code::Schliessen, TDatei_Schritt::Schliessen},
        TSchritt_Fall{"Oeffnen", S::Oeffnen, EMFILE, TFehler_Code::Oeffnen, TDatei_Schritt::Oeffnen},
        TSchritt_Fall{"Zeit_Setzen", S::Zeit_Setzen, EPERM, TFehler_Code::Zeit_Setzen, TDatei_Schritt::Zeit_Setzen},
        TSchritt_Fall{"Schliessen_Gestempelt", S::Schliessen_Gestempelt, EIO, TFehler_Code::Schliessen,
                      TDatei_Schritt::Schliessen_Gestempelt},
        TSchritt_Fall{"Umbenennen", S::Umbenennen, EXDEV, TFehler_Code::Schreiben, TDatei_Schritt::Umbenennen}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The in-place way: the steps after the switch, in their order.
const std::vector<TSchreib_Schritt> Vor_Ort_Schritte = {
    TSchreib_Schritt::Vor_Ort_Leeren,      TSchreib_Schritt::Vor_Ort_Schreiben,
    TSchreib_Schritt::Vor_Ort_Schliessen,  TSchreib_Schritt::Vor_Ort_Oeffnen,
    TSchreib_Schritt::Vor_Ort_Zeit_Setzen, TSchreib_Schritt::Vor_Ort_Schliessen_Gestempelt,
};

ino_t Inode(const std::string& Pfad)
{
    struct stat Info = {};
    EXPECT_EQ(::stat(Pfad.c_str(), &Info), 0);
    return Info.st_ino;
}

// Vorher lists the steps asked before the refused one. Fremde_Datei gives the target to another
// user first, since the step that sets the owner is asked only then.
struct TUmweg_Fall {
    const char* Name;
    TSchreib_Schritt Schritt;
    int Nummer;
    bool Fremde_Datei;
    std::vector<TSchreib_Schritt> Vorher;
};

void PrintTo(const TUmweg_Fall& Fall, std::ostream* Ausgabe)
{
    *Ausgabe << Fall.Name;
}

class Fehlerinjektion_Umweg : public Fehlerinjektion, public ::testing::WithParamInterface<TUmweg_Fall> {};

// A refusal for lack of rights, by the folder or by the owner of the target,
// is no failure: the same file is written in place, with its owner.
TEST_P(Fehlerinjektion_Umweg, Schreibt_Dieselbe_Datei_An_Ort_Und_Stelle)
{
    if (GetParam().Fremde_Datei) {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can hand the file to another user";
        ASSERT_EQ(::chown(Pfad.c_str(), 65534, 65534), 0);
    }
    struct stat Vorher = {};
    ASSERT_EQ(::stat(Pfad.c_str(), &Vorher), 0);
    std::vector<TSchreib_Schritt> Gefragt;
    {
        const TSchritt_Verweigern Pruefer(GetParam().Schritt, GetParam().Nummer);
        EXPECT_EQ(Neu_Schreiben().Code, TFehler_Code::Kein);
        Gefragt = Pruefer.Gefragt();
    }

    std::vector<TSchreib_Schritt> Erwartet = GetParam().Vorher;
    Erwartet.push_back(GetParam().Schritt);
    Erwartet.insert(Erwartet.end(), Vor_Ort_Schritte.begin(), Vor_Ort_Schritte.end());
    EXPECT_EQ(Gefragt, Erwartet);
    struct stat Nachher = {};
    ASSERT_EQ(::stat(Pfad.c_str(), &Nachher), 0);
    EXPECT_EQ(Nachher.st_ino, Vorher.st_ino) << "the same file, not a new one";
    EXPECT_EQ(Nachher.st_uid, Vorher.st_uid);
    EXPECT_EQ(Nachher.st_gid, Vorher.st_gid);
    EXPECT_EQ(Nachher.st_mode, Vorher.st_mode);
    EXPECT_EQ(std::distance(fs::directory_iterator(Ordner), fs::directory_iterator()), 1)
        << "no temporary file is left";
    TSpielstand_Bytes Gelesen{};
    EXPECT_EQ(Datensatz_Lesen(Pfad, Gelesen).Code, TFehler_Code::Kein);
    EXPECT_EQ(Gelesen, Satz_Neu);
}

// In the two rename cases the new file is already complete and stamped when it is refused, so it
// has to be removed again before the count of one folder entry can hold.
INSTANTIATE_TEST_SUITE_P(
    Rechte, Fehlerinjektion_Umweg,
    ::testing::Values(
        TUmweg_Fall{"Ordner_Verweigert_Die_Neue_Datei", S::Erstellen, EACCES, false, {}},
        TUmweg_Fall{"Neue_Datei_Nicht_Erlaubt", S::Erstellen, EPERM, false, {}},
        TUmweg_Fall{"Ordner_Nur_Lesbar_Eingehaengt", S::Erstellen, EROFS, false, {}},
        TUmweg_Fall{"Besitzer_Laesst_Sich_Nicht_Uebertragen", S::Besitzer_Setzen, EPERM, true, {S::Erstellen}},
        TUmweg_Fall{"Klebriger_Ordner_Verweigert_Das_Umbenennen",
                    S::Umbenennen,
                    EPERM,
                    false,
                    {S::Erstellen, S::Schreiben, S::Schliessen, S::Oeffnen, S::Zeit_Setzen, S::Schliessen_Gestempelt}},
        TUmweg_Fall{"Ordner_Verweigert_Das_Umbenennen",
                    S::Umbenennen,
                    EACCES,
                    false,
                    {S::Erstellen, S::Schreiben, S::Schliessen, S::Oeffnen, S::Zeit_Setzen, S::Schliessen_Gestempelt}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A second name of another file of the player's at the save's name: the
// atomic way replaces the name, never the file; where the folder refuses the
// new file or the rename, the in-place way refuses a file of more than one
// name (code 1), as on Windows. The other file keeps its bytes either way
// (fault held: the number of names taken as 1, and the file written in place).
TEST_F(Fehlerinjektion, Ein_Zweiter_Name_Wird_Nicht_Ueberschrieben)
{
    const struct {
        const char* Name;
        S Schritt;
        int Nummer;
        TFehler_Code Code;
    } Faelle[] = {
        {"atomar", S::Erstellen, 0, TFehler_Code::Kein},
        {"der Ordner verweigert die neue Datei", S::Erstellen, EACCES, TFehler_Code::Erstellen},
        {"der Ordner verweigert das Ersetzen", S::Umbenennen, EACCES, TFehler_Code::Erstellen},
        {"das Ersetzen bleibt besetzt", S::Umbenennen, EEXIST, TFehler_Code::Erstellen},
    };
    const fs::path Brief = Ordner / "Brief.txt";
    const TBytes Text(100, 'b');
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        fs::remove(Pfad);
        std::ofstream(Brief, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(Text.data()), std::streamsize(Text.size()));
        fs::create_hard_link(Brief, Pfad);
        {
            const TSchritt_Verweigern Pruefer(Fall.Schritt, Fall.Nummer);
            EXPECT_EQ(Neu_Schreiben().Code, Fall.Code);
        }
        EXPECT_EQ(Inhalt(Brief), Text);
        EXPECT_EQ(Ordnerinhalt(), (std::set<std::string>{"Brief.txt", "KR - Spielstand - Normal.sav"}));
        if (Fall.Code == TFehler_Code::Kein) {
            TSpielstand_Bytes Gelesen{};
            EXPECT_EQ(Datensatz_Lesen(Pfad, Gelesen).Code, TFehler_Code::Kein);
            EXPECT_EQ(Gelesen, Satz_Neu);
        } else {
            EXPECT_EQ(Inhalt(Pfad), Text);
        }
    }
}

namespace {

    // Between the in-place write's close and its reopen for the time, what
    // Dazwischen does to the save; every new file refused, so that the write goes
    // in place.
    std::function<void()> Dazwischen;

    int Vor_Dem_Wiederoeffnen(TSchreib_Schritt Schritt)
    {
        if (Schritt == S::Erstellen)
            return EACCES;
        if (Schritt == S::Vor_Ort_Oeffnen)
            Dazwischen();
        return 0;
    }

}

// The reopen that sets the time finds no file (code 2), or another file that
// took the name meanwhile, which it leaves alone (code 6); fault held: the two
// codes swapped.
TEST_F(Fehlerinjektion, Vor_Ort_Findet_Das_Wiederoeffnen_Keine_Oder_Eine_Andere_Datei)
{
    const fs::path Fremd = Ordner / "Fremd.sav";
    const TBytes Fremder_Satz = Spielstand_Mit(Zeit_Alt, Rot);
    const struct {
        const char* Name;
        std::function<void()> Tun;
        TFehler_Code Code;
    } Faelle[] = {
        {"entfernt", [this] { fs::remove(Pfad); }, TFehler_Code::Oeffnen},
        {"eine andere Datei", [&] { fs::rename(Fremd, Pfad); }, TFehler_Code::Zeit_Setzen},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        ASSERT_EQ(Gestempelt_Schreiben(Pfad, Satz_Alt).Code, TFehler_Code::Kein);
        std::ofstream(Fremd, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(Fremder_Satz.data()), std::streamsize(Fremder_Satz.size()));
        Dazwischen = Fall.Tun;
        Schreib_Pruefer_Setzen(Vor_Dem_Wiederoeffnen);
        const TSchreib_Ergebnis Ergebnis = Neu_Schreiben();
        Schreib_Pruefer_Setzen(nullptr);
        EXPECT_EQ(Ergebnis.Code, Fall.Code);
        EXPECT_EQ(Ergebnis.Schritt, TDatei_Schritt::Vor_Ort_Oeffnen);
        if (Fall.Code == TFehler_Code::Zeit_Setzen) {
            EXPECT_EQ(Inhalt(Pfad), Fremder_Satz) << "the file that took the name is left alone";
        }
        fs::remove(Fremd);
    }
}

// An SMB client refuses the rename over a file that the partner's poll holds
// open (EEXIST). The rename is tried again for a moment, then the file is
// written in place.
TEST_F(Fehlerinjektion, Ein_Umbenennen_Ueber_Eine_Offene_Datei_Wird_Wiederholt)
{
    const struct {
        const char* Name;
        int Verweigert;
        int Versuche;
        bool Vor_Ort;
    } Faelle[] = {
        {"einmal verweigert", 1, 2, false},
        {"sechsmal verweigert", 6, 7, false},
        {"immer verweigert", 1000, 7, true},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        ASSERT_EQ(Gestempelt_Schreiben(Pfad, Satz_Alt).Code, TFehler_Code::Kein);
        const ino_t Vorher = Inode(Pfad);
        std::vector<TSchreib_Schritt> Gefragt;
        std::chrono::steady_clock::duration Dauer{};
        {
            const TSchritt_Verweigern Pruefer(S::Umbenennen, EEXIST, Fall.Verweigert);
            const auto Anfang = std::chrono::steady_clock::now();
            EXPECT_EQ(Neu_Schreiben().Code, TFehler_Code::Kein);
            Dauer = std::chrono::steady_clock::now() - Anfang;
            Gefragt = Pruefer.Gefragt();
        }

        EXPECT_EQ(std::count(Gefragt.begin(), Gefragt.end(), S::Umbenennen), Fall.Versuche);
        EXPECT_EQ(Gefragt.back(), Fall.Vor_Ort ? S::Vor_Ort_Schliessen_Gestempelt : S::Umbenennen);
        EXPECT_EQ(Inode(Pfad) == Vorher, Fall.Vor_Ort);
        EXPECT_LT(Dauer, std::chrono::seconds(1)) << "the game waits no longer than a moment";
        EXPECT_EQ(std::distance(fs::directory_iterator(Ordner), fs::directory_iterator()), 1);
        TSpielstand_Bytes Gelesen{};
        EXPECT_EQ(Datensatz_Lesen(Pfad, Gelesen).Code, TFehler_Code::Kein);
        EXPECT_EQ(Gelesen, Satz_Neu);
    }
}

// Root replacing another user's file gives the new file to that user; the
// step is asked only then.
TEST_F(Fehlerinjektion, Root_Gibt_Die_Neue_Datei_Dem_Besitzer_Der_Alten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can hand the file to another user";
    ASSERT_EQ(::chown(Pfad.c_str(), 65534, 65533), 0);
    ASSERT_EQ(::chmod(Pfad.c_str(), 0604), 0);
    const ino_t Vorher = Inode(Pfad);
    const TSchritt_Verweigern Pruefer;
    ASSERT_EQ(Neu_Schreiben().Code, TFehler_Code::Kein);
    EXPECT_EQ(Pruefer.Gefragt(), (std::vector<S>{S::Erstellen, S::Besitzer_Setzen, S::Schreiben, S::Schliessen,
                                                 S::Oeffnen, S::Zeit_Setzen, S::Schliessen_Gestempelt, S::Umbenennen}));
    struct stat Nachher = {};
    ASSERT_EQ(::stat(Pfad.c_str(), &Nachher), 0);
    EXPECT_NE(Nachher.st_ino, Vorher) << "replaced by a new file";
    EXPECT_EQ(Nachher.st_uid, 65534u);
    EXPECT_EQ(Nachher.st_gid, 65533u);
    EXPECT_EQ(Nachher.st_mode & 07777, 0604u);
}

struct TVor_Ort_Fall {
    const char* Name;
    TSchreib_Schritt Schritt;
    int Nummer;
    TFehler_Code Code;
    TDatei_Schritt Gemeldet;
    TFehler_Code Danach_Gelesen;
    std::size_t Groesse;
};

void PrintTo(const TVor_Ort_Fall& Fall, std::ostream* Ausgabe)
{
    *Ausgabe << Fall.Name;
}

class Fehlerinjektion_Vor_Ort : public Fehlerinjektion, public ::testing::WithParamInterface<TVor_Ort_Fall> {};

// The in-place way gives the codes of the old program's write, and leaves
// what that write left: once the file is emptied the old record is gone, and
// until the time is set the new one is taken for changed.
TEST_P(Fehlerinjektion_Vor_Ort, Gibt_Seinen_Code_Und_Laesst_Was_Der_Alte_Weg_Liess)
{
    const ino_t Vorher = Inode(Pfad);
    {
        TSchritt_Verweigern Pruefer(GetParam().Schritt, GetParam().Nummer);
        Pruefer.Ordner_Verweigert();
        EXPECT_EQ(Neu_Schreiben(), (TDatei_Ergebnis{GetParam().Code, GetParam().Nummer, GetParam().Gemeldet}));
        EXPECT_EQ(Pruefer.Gefragt().back(), GetParam().Schritt) << "no step after the failed one";
    }

    EXPECT_EQ(Inode(Pfad), Vorher);
    EXPECT_EQ(fs::file_size(Pfad), GetParam().Groesse);
    EXPECT_EQ(std::distance(fs::directory_iterator(Ordner), fs::directory_iterator()), 1);
    TSpielstand_Bytes Gelesen{};
    EXPECT_EQ(Datensatz_Lesen(Pfad, Gelesen).Code, GetParam().Danach_Gelesen);
    if (GetParam().Groesse == Satz_Neu.size()) {
        EXPECT_EQ(Gelesen == Satz_Neu, GetParam().Schritt != S::Vor_Ort_Leeren);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Schritte, Fehlerinjektion_Vor_Ort,
    ::testing::Values(TVor_Ort_Fall{"Leeren", S::Vor_Ort_Leeren, EIO, TFehler_Code::Erstellen,
                                    TDatei_Schritt::Vor_Ort_Leeren, TFehler_Code::Kein, Spielstand_Groesse},
                      TVor_Ort_Fall{"Schreiben", S::Vor_Ort_Schreiben, ENOSPC, TFehler_Code::Schreiben,
                                    TDatei_Schritt::Vor_Ort_Schreiben, TFehler_Code::Lesen, 0},
                      TVor_Ort_Fall{"Schliessen", S::Vor_Ort_Schliessen, EIO, TFehler_Code::Schliessen,
                                    TDatei_Schritt::Vor_Ort_Schliessen, TFehler_Code::Geaendert, Spielstand_Groesse},
                      TVor_Ort_Fall{"Oeffnen", S::Vor_Ort_Oeffnen, EMFILE, TFehler_Code::Oeffnen,
                                    TDatei_Schritt::Vor_Ort_Oeffnen, TFehler_Code::Geaendert, Spielstand_Groesse},
                      TVor_Ort_Fall{"Zeit_Setzen", S::Vor_Ort_Zeit_Setzen, EPERM, TFehler_Code::Zeit_Setzen,
                                    TDatei_Schritt::Vor_Ort_Zeit_Setzen, TFehler_Code::Geaendert, Spielstand_Groesse},
                      TVor_Ort_Fall{"Schliessen_Gestempelt", S::Vor_Ort_Schliessen_Gestempelt, EIO,
                                    TFehler_Code::Schliessen, TDatei_Schritt::Vor_Ort_Schliessen_Gestempelt,
                                    TFehler_Code::Kein, Spielstand_Groesse}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The file-size limit on the in-place way: the write stops after ten bytes,
// which the file keeps, and the next part of it is refused with EFBIG.
TEST_F(Fehlerinjektion, Ein_Kurzer_Schreibvorgang_An_Ort_Und_Stelle_Gibt_Code_3)
{
    TSchritt_Verweigern Pruefer;
    Pruefer.Ordner_Verweigert();
    TDatei_Ergebnis Ergebnis;
    {
        const TKnapper_Datentraeger Knapp;
        ASSERT_TRUE(Knapp.Gesetzt());
        Ergebnis = Neu_Schreiben();
    }
    EXPECT_EQ(Ergebnis, (TDatei_Ergebnis{TFehler_Code::Schreiben, EFBIG, TDatei_Schritt::Vor_Ort_Schreiben}));
    EXPECT_EQ(Pruefer.Gefragt().back(), TSchreib_Schritt::Vor_Ort_Schreiben);
    EXPECT_EQ(fs::file_size(Pfad), 10u);
    TSpielstand_Bytes Gelesen{};
    EXPECT_EQ(Datensatz_Lesen(Pfad, Gelesen).Code, TFehler_Code::Lesen);
}

// Places that cannot hold the file, made by fixtures that bind root too: each
// gives code 1 and leaves the folder as it was. A directory in the file's
// place is refused before any step. A pipe or a device in the file's place,
// in a folder that refuses a new file beside it, is no file to write in
// place: nothing goes into it, whether or not someone reads the pipe.
TEST_F(Fehlerinjektion, Wo_Keine_Datei_Stehen_Kann_Gibt_Es_Code_1)
{
    const fs::path Verzeichnis = Ordner / "Verzeichnis.sav";
    fs::create_directory(Verzeichnis);
    std::ofstream(Verzeichnis / "darin") << 'a';
    const fs::path Verschwunden = Ordner / "verschwunden";
    fs::create_directory(Verschwunden);
    fs::remove(Verschwunden);
    const fs::path Datei_Im_Weg = Ordner / "datei";
    std::ofstream(Datei_Im_Weg) << "kein Ordner";
    const fs::path Pipe = Ordner / "Pipe.sav";
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0666), 0);
    const fs::path Gelesene_Pipe = Ordner / "Gelesene Pipe.sav";
    ASSERT_EQ(::mkfifo(Gelesene_Pipe.c_str(), 0666), 0);
    const int Leser = ::open(Gelesene_Pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(Leser, 0);
    // The null device, which takes every write; only root may make one, and
    // not on every file system.
    const fs::path Geraet = Ordner / "Geraet.sav";
    const bool Geraet_Da = ::mknod(Geraet.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0
                        && ::access(Geraet.c_str(), W_OK) == 0 && fs::is_character_file(Geraet);
    if (!Geraet_Da) {
        fs::remove(Geraet);
        std::printf("no device could be made in %s: its case is left out\n", Ordner.c_str());
    }
    RecordProperty("Geraet", Geraet_Da);
    const struct {
        const char* Name;
        fs::path Ziel;
        bool Vor_Jedem_Schritt;
        bool Ordner_Verweigert;
    } Faelle[] = {
        {"Verzeichnis an der Stelle der Datei", Verzeichnis, true, false},
        {"Ordner verschwunden", Verschwunden / "KR - Spielstand - Normal.sav", false, false},
        {"Pfad durch eine Datei", Datei_Im_Weg / "KR - Spielstand - Normal.sav", false, false},
        {"Pfad durch die Datei selbst", fs::path(Pfad) / "x.sav", false, false},
        {"Pipe im Ordner, der keine neue Datei erlaubt", Pipe, false, true},
        {"Pipe, aus der jemand liest, im Ordner, der keine neue Datei erlaubt", Gelesene_Pipe, false, true},
        {"Geraet im Ordner, der keine neue Datei erlaubt", Geraet, false, true},
    };
    const auto Vorher = Ordnerinhalt();
    for (const auto& Fall : Faelle) {
        if (Fall.Ziel == Geraet && !Geraet_Da)
            continue;
        SCOPED_TRACE(Fall.Name);
        {
            TSchritt_Verweigern Pruefer;
            if (Fall.Ordner_Verweigert)
                Pruefer.Ordner_Verweigert();
            EXPECT_EQ(Gestempelt_Schreiben(Fall.Ziel.string(), Satz_Neu).Code, TFehler_Code::Erstellen);
            if (Fall.Vor_Jedem_Schritt) {
                EXPECT_TRUE(Pruefer.Gefragt().empty()) << "nothing is written";
            }
        }
        EXPECT_EQ(Ordnerinhalt(), Vorher);
        EXPECT_TRUE(fs::is_directory(Verzeichnis));
        EXPECT_EQ(std::ifstream(Verzeichnis / "darin").get(), 'a');
        EXPECT_FALSE(fs::exists(Verschwunden));
        EXPECT_TRUE(fs::is_fifo(Pipe));
        EXPECT_TRUE(fs::is_fifo(Gelesene_Pipe));
        char Byte;
        EXPECT_EQ(::read(Leser, &Byte, 1), 0) << "nothing was written into the pipe";
        if (Geraet_Da) {
            EXPECT_TRUE(fs::is_character_file(Geraet));
        }
        Alter_Satz_Lesbar();
    }
    ::close(Leser);
}

// A zero byte in a directory text ends the path for the system: without a
// guard the save would land in, and the load read from, the file before it.
TEST_F(Fehlerinjektion, Ein_Nullbyte_Im_Pfad_Benennt_Keine_Datei)
{
    using namespace std::string_literals;
    const std::string Abgeschnitten = Pfad + "\0/KR - Spielstand - Normal.sav"s;
    const std::string Neu = (Ordner / "neu").string() + "\0/KR - Spielstand - Normal.sav"s;

    EXPECT_FALSE(Datei_Existiert(Abgeschnitten));
    EXPECT_FALSE(Verzeichnis_Existiert(Ordner.string() + "\0/"s));
    TSpielstand_Bytes Gelesen{};
    EXPECT_EQ(Datensatz_Lesen(Abgeschnitten, Gelesen).Code, TFehler_Code::Oeffnen);
    EXPECT_EQ(Gestempelt_Schreiben(Abgeschnitten, Satz_Neu).Code, TFehler_Code::Erstellen);
    EXPECT_EQ(Gestempelt_Schreiben(Neu, Satz_Neu).Code, TFehler_Code::Erstellen);
    Alter_Satz_Erwarten();
}

}
