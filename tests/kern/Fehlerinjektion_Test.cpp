#include "kern/Dateidienste.h"
#include "kern/Datensatz.h"
#include "Test_Hilfen.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <fstream>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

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

const TSpielstand_Bytes Satz_Alt = Satz(Zeit_Alt, Gelb);
const TSpielstand_Bytes Satz_Neu = Satz(Zeit_Neu, Rot);

std::vector<TSchreib_Schritt> Gefragt;
TSchreib_Schritt Verweigerter_Schritt;
int Verweigerte_Nummer = 0;

int Schritt_Pruefen(TSchreib_Schritt Schritt)
{
    Gefragt.push_back(Schritt);
    return Schritt == Verweigerter_Schritt ? Verweigerte_Nummer : 0;
}

// A save folder that already holds a good save, the one every failed write
// must leave readable.
class Fehlerinjektion : public ::testing::Test {
protected:
    void SetUp() override
    {
        char Vorlage[] = "/tmp/kr-fehler-XXXXXX";
        ASSERT_NE(::mkdtemp(Vorlage), nullptr);
        Ordner = Vorlage;
        Pfad = (Ordner / "KR - Spielstand - Normal.sav").string();
        ASSERT_EQ(Gestempelt_Schreiben(Pfad, Satz_Alt), Kein_Fehler);
        Gefragt.clear();
    }
    void TearDown() override
    {
        Schreib_Pruefer_Setzen(nullptr);
        fs::remove_all(Ordner);
    }

    TFehler_Code Neu_Schreiben() { return Gestempelt_Schreiben(Pfad, Satz_Neu); }

    void Alter_Satz_Erwarten()
    {
        std::vector<std::string> Namen;
        for (const auto& Eintrag : fs::directory_iterator(Ordner))
            Namen.push_back(Eintrag.path().filename().string());
        EXPECT_EQ(Namen, std::vector<std::string>{"KR - Spielstand - Normal.sav"}) << "no temporary file is left";
        TSpielstand_Bytes Gelesen{};
        EXPECT_EQ(Datensatz_Lesen(Pfad, Gelesen.data(), Gelesen.size()), Kein_Fehler);
        EXPECT_EQ(Gelesen, Satz_Alt);
    }

    fs::path Ordner;
    std::string Pfad;
};

TEST_F(Fehlerinjektion, Der_Pruefer_Wird_Vor_Jedem_Schritt_In_Ihrer_Folge_Gefragt)
{
    Verweigerte_Nummer = 0;
    Schreib_Pruefer_Setzen(Schritt_Pruefen);
    ASSERT_EQ(Neu_Schreiben(), Kein_Fehler);
    using S = TSchreib_Schritt;
    EXPECT_EQ(Gefragt, (std::vector<S>{S::Erstellen, S::Schreiben, S::Schliessen, S::Oeffnen, S::Zeit_Setzen,
                                       S::Schliessen_Gestempelt, S::Umbenennen}));
}

struct TSchritt_Fall {
    const char* Name;
    TSchreib_Schritt Schritt;
    int Nummer;
    TFehler_Code Code;
};

void PrintTo(const TSchritt_Fall& Fall, std::ostream* Ausgabe)
{
    *Ausgabe << Fall.Name;
}

class Fehlerinjektion_Schritt : public Fehlerinjektion, public ::testing::WithParamInterface<TSchritt_Fall> {};

// The steps no fixture can make fail on demand; the errno is the one the
// system gives for that step on a full or failing disk or network share.
TEST_P(Fehlerinjektion_Schritt, Gibt_Seinen_Code_Und_Laesst_Den_Alten_Satz)
{
    Verweigerter_Schritt = GetParam().Schritt;
    Verweigerte_Nummer = GetParam().Nummer;
    Schreib_Pruefer_Setzen(Schritt_Pruefen);
    EXPECT_EQ(Neu_Schreiben(), GetParam().Code);
    EXPECT_EQ(Gefragt.back(), GetParam().Schritt) << "no step after the failed one";
    Schreib_Pruefer_Setzen(nullptr);
    Alter_Satz_Erwarten();
}

INSTANTIATE_TEST_SUITE_P(
    Schritte, Fehlerinjektion_Schritt,
    ::testing::Values(TSchritt_Fall{"Erstellen", TSchreib_Schritt::Erstellen, ENOSPC, Fehler_Erstellen},
                      TSchritt_Fall{"Schreiben", TSchreib_Schritt::Schreiben, ENOSPC, Fehler_Schreiben},
                      TSchritt_Fall{"Schliessen", TSchreib_Schritt::Schliessen, EIO, Fehler_Schliessen},
                      TSchritt_Fall{"Oeffnen", TSchreib_Schritt::Oeffnen, EMFILE, Fehler_Oeffnen},
                      TSchritt_Fall{"Zeit_Setzen", TSchreib_Schritt::Zeit_Setzen, EPERM, Fehler_Zeit_Setzen},
                      TSchritt_Fall{"Schliessen_Gestempelt", TSchreib_Schritt::Schliessen_Gestempelt, EIO,
                                    Fehler_Schliessen},
                      TSchritt_Fall{"Umbenennen", TSchreib_Schritt::Umbenennen, EXDEV, Fehler_Schreiben}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The file-size limit binds root as well: the write stops after ten bytes.
TEST_F(Fehlerinjektion, Ein_Kurzer_Schreibvorgang_Gibt_Code_3)
{
    rlimit Alt{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &Alt), 0);
    const auto Signal_Alt = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Knapp = Alt;
    Knapp.rlim_cur = 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &Knapp), 0);
    const TFehler_Code Code = Neu_Schreiben();
    ::setrlimit(RLIMIT_FSIZE, &Alt);
    std::signal(SIGXFSZ, Signal_Alt);
    EXPECT_EQ(Code, Fehler_Schreiben);
    Alter_Satz_Erwarten();
}

TEST_F(Fehlerinjektion, Ein_Verzeichnis_Am_Platz_Der_Datei_Gibt_Code_1_Vor_Jedem_Schritt)
{
    fs::remove(Pfad);
    fs::create_directory(Pfad);
    Verweigerte_Nummer = 0;
    Schreib_Pruefer_Setzen(Schritt_Pruefen);
    EXPECT_EQ(Neu_Schreiben(), Fehler_Erstellen);
    EXPECT_TRUE(Gefragt.empty()) << "nothing is written";
    EXPECT_TRUE(fs::is_directory(Pfad));
    EXPECT_EQ(std::distance(fs::directory_iterator(Ordner), fs::directory_iterator()), 1);
}

// Folders that cannot hold the file: the temporary file cannot be created.
TEST_F(Fehlerinjektion, Ein_Ordner_Der_Fehlt_Oder_Eine_Datei_Ist_Gibt_Code_1)
{
    const fs::path Verschwunden = Ordner / "verschwunden";
    fs::create_directory(Verschwunden);
    fs::remove(Verschwunden);
    const fs::path Datei_Im_Weg = Ordner / "datei";
    std::ofstream(Datei_Im_Weg) << "kein Ordner";

    for (const fs::path& Ziel : {Verschwunden / "KR - Spielstand - Normal.sav", Datei_Im_Weg / "KR - Spielstand - Normal.sav"}) {
        SCOPED_TRACE(Ziel.string());
        EXPECT_EQ(Gestempelt_Schreiben(Ziel.string(), Satz_Neu), Fehler_Erstellen);
    }
    EXPECT_FALSE(fs::exists(Verschwunden));
    fs::remove(Datei_Im_Weg);
    Alter_Satz_Erwarten();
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
    EXPECT_EQ(Datensatz_Lesen(Abgeschnitten, Gelesen.data(), Gelesen.size()), Fehler_Oeffnen);
    EXPECT_EQ(Gestempelt_Schreiben(Abgeschnitten, Satz_Neu), Fehler_Erstellen);
    EXPECT_EQ(Gestempelt_Schreiben(Neu, Satz_Neu), Fehler_Erstellen);
    Alter_Satz_Erwarten();
}

}
