#include "Andere_Prozesse.h"
#include "kern/Dateidienste.h"
#include "kern/Datensatz.h"
#include "Schreib_Pruefer.h"
#include "Test_Hilfen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

TSpielstand_Bytes Satz(int32_t Zeit, char Zeichen)
{
    TSpielstand Spielstand;
    Spielstand.Zeit = Zeit;
    Spielstand.Feld.fill(Zeichen);
    Spielstand.AmZug = Zeichen;
    Spielstand.SpielArt = 2;
    return Spielstand_Packen(Spielstand);
}

// A writer that dies at any instruction of a save: the target always holds
// one whole record with its own time. A temporary file the kill leaves behind
// has a name no reader opens, so it is never taken for the save.
TEST(Absturz, Ein_Getoeteter_Schreiber_Laesst_Immer_Einen_Ganzen_Satz)
{
    const TTemp_Ordner Temp("kr-absturz");
    ASSERT_FALSE(Temp.Pfad().empty());
    const fs::path Ordner = Temp.Pfad();
    const std::string Pfad = Temp.Datei("KR - Spielstand - Netzwerk.sav");
    // 2025-03-30 01:59:58 and 03:00:00, the two sides of a change to summer time.
    const TSpielstand_Bytes A = Satz((45 << 25) | (3 << 21) | (30 << 16) | (1 << 11) | (59 << 5) | 29, Gelb);
    const TSpielstand_Bytes B = Satz((45 << 25) | (3 << 21) | (30 << 16) | (3 << 11), Rot);
    ASSERT_EQ(Gestempelt_Schreiben(Pfad, A).Code, TFehler_Code::Kein);

    constexpr int Toetungen = 300;
    std::random_device Zufall;
    const unsigned Keim = Zufall();
    std::mt19937 Erzeuger(Keim);
    std::uniform_int_distribution<int> Wartezeit_us(0, 1500);
    int Gesehen_B = 0;
    int Temp_Dateien = 0;
    for (int Runde = 0; Runde < Toetungen; ++Runde) {
        const pid_t Kind = ::fork();
        ASSERT_GE(Kind, 0);
        if (Kind == 0)
            for (;;) {
                Gestempelt_Schreiben(Pfad, B);
                Gestempelt_Schreiben(Pfad, A);
            }
        ::usleep(useconds_t(Wartezeit_us(Erzeuger)));
        ::kill(Kind, SIGKILL);
        int Status = 0;
        ASSERT_EQ(::waitpid(Kind, &Status, 0), Kind);
        ASSERT_TRUE(WIFSIGNALED(Status));

        TSpielstand_Bytes Gelesen{};
        ASSERT_EQ(Datensatz_Lesen(Pfad, Gelesen).Code, TFehler_Code::Kein) << "kill " << Runde << ", seed " << Keim;
        ASSERT_TRUE(Gelesen == A || Gelesen == B) << "kill " << Runde << ", seed " << Keim;
        ASSERT_EQ(fs::file_size(Pfad), Spielstand_Groesse);
        Gesehen_B += Gelesen == B;
    }
    for (const auto& Eintrag : fs::directory_iterator(Ordner))
        if (Eintrag.path() != Pfad) {
            EXPECT_EQ(Eintrag.path().string().rfind(Pfad + ".~", 0), 0u) << Eintrag.path();
            ++Temp_Dateien;
        }
    RecordProperty("Toetungen", Toetungen);
    RecordProperty("Temporaere_Dateien", Temp_Dateien);
    std::printf("%d kills survived, %d as record B, %d temporary files left behind\n", Toetungen, Gesehen_B,
                Temp_Dateien);
    EXPECT_GT(Gesehen_B, 0) << "the kills must fall among the writes, seed " << Keim;

    // Leftovers do not stand in the way of the next save, which removes them:
    // every writer that left one is dead.
    ASSERT_EQ(Gestempelt_Schreiben(Pfad, B).Code, TFehler_Code::Kein);
    TSpielstand_Bytes Gelesen{};
    EXPECT_EQ(Datensatz_Lesen(Pfad, Gelesen).Code, TFehler_Code::Kein);
    EXPECT_EQ(Gelesen, B);
    EXPECT_EQ(std::distance(fs::directory_iterator(Ordner), fs::directory_iterator()), 1);
}

fs::path Beobachteter_Ordner;
std::string Beobachteter_Temp;

int Temp_Merken(TSchreib_Schritt Schritt)
{
    if (Schritt == TSchreib_Schritt::Umbenennen)
        for (const auto& Eintrag : fs::directory_iterator(Beobachteter_Ordner))
            if (Eintrag.path().filename().string().find(".~") != std::string::npos)
                Beobachteter_Temp = Eintrag.path().string();
    return 0;
}

// A later process that gets the number of a killed one comes to the names of
// its leftovers: the save goes on under the next name and the leftovers stay
// as they are.
TEST(Absturz, Reste_Eines_Prozesses_Mit_Gleicher_Nummer_Stoeren_Nicht)
{
    const TTemp_Ordner Temp("kr-absturz");
    ASSERT_FALSE(Temp.Pfad().empty());
    Beobachteter_Ordner = Temp.Pfad();
    const std::string Pfad = (Beobachteter_Ordner / "KR - Spielstand - Normal.sav").string();
    const TSpielstand_Bytes A = Satz((44 << 25) | (6 << 21) | (15 << 16), Gelb);
    const TSpielstand_Bytes B = Satz((44 << 25) | (6 << 21) | (15 << 16) | 1, Rot);

    Schreib_Pruefer_Setzen(Temp_Merken);
    ASSERT_EQ(Gestempelt_Schreiben(Pfad, A).Code, TFehler_Code::Kein);
    Schreib_Pruefer_Setzen(nullptr);
    const auto Punkt = Beobachteter_Temp.rfind('.');
    ASSERT_NE(Punkt, std::string::npos);
    const unsigned long Nummer = std::stoul(Beobachteter_Temp.substr(Punkt + 1));
    std::vector<std::string> Reste;
    for (unsigned long Spaeter = Nummer + 1; Spaeter <= Nummer + 3; ++Spaeter) {
        Reste.push_back(Beobachteter_Temp.substr(0, Punkt + 1) + std::to_string(Spaeter));
        std::ofstream(Reste.back()) << "Rest";
    }

    ASSERT_EQ(Gestempelt_Schreiben(Pfad, B).Code, TFehler_Code::Kein);
    TSpielstand_Bytes Gelesen{};
    EXPECT_EQ(Datensatz_Lesen(Pfad, Gelesen).Code, TFehler_Code::Kein);
    EXPECT_EQ(Gelesen, B);
    std::vector<std::string> Vorhanden;
    for (const auto& Eintrag : fs::directory_iterator(Beobachteter_Ordner))
        if (Eintrag.path() != Pfad)
            Vorhanden.push_back(Eintrag.path().string());
    std::sort(Vorhanden.begin(), Vorhanden.end());
    std::sort(Reste.begin(), Reste.end());
    EXPECT_EQ(Vorhanden, Reste);
    for (const std::string& Rest : Reste)
        EXPECT_EQ(fs::file_size(Rest), 4u) << Rest;
}

// Which leftovers a save removes: only temporary files of its own target,
// made on this machine by a process that no longer runs. A file of another
// machine may belong to a writer that is busy right now, and a process that
// runs may be writing it.
TEST(Absturz, Reste_Toter_Schreiber_Dieses_Rechners_Werden_Entfernt)
{
    const TTemp_Ordner Temp("kr-absturz");
    ASSERT_FALSE(Temp.Pfad().empty());
    const fs::path Ordner = Temp.Pfad();
    const std::string Ziel = "KR - Spielstand - Netzwerk.sav";
    const std::string Rechner = Rechnername();
    const pid_t Tot = Toter_Prozess();
    std::optional<TLebender_Prozess> Lebt;
    Lebt.emplace();
    const std::string tot = std::to_string(Tot);
    const std::string lebt = std::to_string(Lebt->Pid);
    const std::string selbst = std::to_string(::getpid());
    const struct {
        const char* Was;
        std::string Name;
        bool Bleibt;
    } Faelle[] = {
        {"toter Schreiber", Ziel + ".~" + Rechner + "." + tot + ".0", false},
        {"toter Schreiber, spaeterer Zug", Ziel + ".~" + Rechner + "." + tot + ".17", false},
        {"Schreiber, der noch laeuft", Ziel + ".~" + Rechner + "." + lebt + ".0", true},
        {"dieser Prozess", Ziel + ".~" + Rechner + "." + selbst + ".5", true},
        {"anderer Rechner", Ziel + ".~anderer-rechner." + tot + ".0", true},
        {"Rechner, dessen Name mit diesem beginnt", Ziel + ".~" + Rechner + ".beispiel." + tot + ".0", true},
        {"andere Datei", "KR - Spielstand - Normal.sav.~" + Rechner + "." + tot + ".0", true},
        {"ohne Zaehler", Ziel + ".~" + Rechner + "." + tot, true},
        {"mit Endung", Ziel + ".~" + Rechner + "." + tot + ".0.alt", true},
        {"keine Nummer", Ziel + ".~" + Rechner + ".x" + tot + ".0", true},
    };
    std::set<std::string> Erwartet{Ziel};
    for (const auto& Fall : Faelle) {
        std::ofstream(Ordner / Fall.Name) << "Rest";
        if (Fall.Bleibt)
            Erwartet.insert(Fall.Name);
    }
    const TSpielstand_Bytes A = Satz((44 << 25) | (6 << 21) | (15 << 16), Gelb);
    const TFehler_Code Code = Gestempelt_Schreiben((Ordner / Ziel).string(), A).Code;
    Lebt.reset();

    EXPECT_EQ(Code, TFehler_Code::Kein);
    const std::set<std::string> Vorhanden = Namen_In(Ordner);
    for (const auto& Fall : Faelle)
        EXPECT_EQ(Vorhanden.count(Fall.Name), Fall.Bleibt ? 1u : 0u) << Fall.Was;
    EXPECT_EQ(Vorhanden, Erwartet);
}

}
