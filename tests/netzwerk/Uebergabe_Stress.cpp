// The partner's move is read while it is being written: one process replaces
// the shared file as fast as it can, another reads it with the verified read.
// Every read must succeed and return a record that was really written. The
// reads take the raw record, so that one that was never written counts as
// foreign, whatever its bytes.
#include "Test_Dateien.h"

#include "kern/Dateidienste.h"
#include "kern/Datensatz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int Schreib_Anzahl = 20000;
constexpr int Lese_Mindestens = 5000;
constexpr int Haelfte = 21;
constexpr char Zeichen[3] = {Leer, Gelb, Rot};

// The sequence number twice, in base 3 over each half of the board, the second
// copy with its digits shifted, so that a record torn between two writes
// cannot pass for a third one.
TSpielstand Satz_Bilden(int Nummer)
{
    TSpielstand Satz;
    for (int i = 0, n = Nummer; i < Haelfte; ++i, n /= 3) {
        Satz.Feld[i] = Zeichen[n % 3];
        Satz.Feld[Haelfte + i] = Zeichen[(n + 1) % 3];
    }
    Satz.AmZug = Nummer % 2 ? Rot : Gelb;
    Satz.SpielArt = 2;
    return Satz;
}

std::optional<int> Nummer_Lesen(const TSpielstand& Satz)
{
    long long Nummer = 0;
    for (int i = Haelfte - 1; i >= 0; --i) {
        const auto* Stelle = std::find(std::begin(Zeichen), std::end(Zeichen), Satz.Feld[i]);
        if (Stelle == std::end(Zeichen))
            return std::nullopt;
        Nummer = Nummer * 3 + (Stelle - std::begin(Zeichen));
    }
    if (Nummer >= Schreib_Anzahl)
        return std::nullopt;
    const TSpielstand Geschrieben = Satz_Bilden(int(Nummer));
    if (!std::equal(Satz.Feld.begin(), Satz.Feld.end(), Geschrieben.Feld.begin()) || Satz.AmZug != Geschrieben.AmZug
        || Satz.SpielArt != Geschrieben.SpielArt)
        return std::nullopt;
    return int(Nummer);
}

// Each record with a two-second step of its own, as the moves of a game have
// them: a save stamped now in the step of the record it replaces waits for
// the next step, which would leave the reader little to meet.
TFehler_Code Schreiben(const std::string& Pfad, int Nummer)
{
    constexpr std::time_t Anfang = 1704067200; // 2024-01-01 00:00 UTC
    TSpielstand Satz = Satz_Bilden(Nummer);
    const TZeitstempel Stempel = Zeitstempel_Aus(Anfang + 2 * std::time_t(Nummer));
    Satz.Zeit = Stempel.Dos;
    return Datensatz_Schreiben(Pfad, Spielstand_Packen(Satz), Stempel.Dateizeit).Code;
}

class Uebergabe : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(Temp.Pfad().empty()); }

    const TTemp_Ordner Temp;
    const std::filesystem::path Verzeichnis = Temp.Pfad();
};

}

TEST_F(Uebergabe, Kein_Lesen_Sieht_Einen_Halben_Zug)
{
    const std::string Pfad = (Verzeichnis / "KR - Spielstand - Netzwerk.sav").string();
    ASSERT_EQ(Schreiben(Pfad, 0), TFehler_Code::Kein);

    const pid_t Schreiber = ::fork();
    ASSERT_GE(Schreiber, 0);
    if (Schreiber == 0) {
        for (int Nummer = 1; Nummer < Schreib_Anzahl; ++Nummer)
            if (Schreiben(Pfad, Nummer) != TFehler_Code::Kein)
                ::_exit(1);
        ::_exit(0);
    }

    int Runden = 0;
    int Fehlschlaege = 0;
    int Fremde = 0;
    int Rueckschritte = 0;
    int Verschiedene = 0;
    int Zuletzt = -1;
    int Status = 0;
    bool Schreiber_Fertig = false;
    // One more read after the writer has finished must find its last record.
    bool Letzte_Runde = false;
    while (!Letzte_Runde) {
        Letzte_Runde = Schreiber_Fertig && Runden >= Lese_Mindestens;
        Schreiber_Fertig = Schreiber_Fertig || ::waitpid(Schreiber, &Status, WNOHANG) == Schreiber;
        TSpielstand_Bytes Bytes{};
        ++Runden;
        if (Datensatz_Lesen(Pfad, Bytes).Code != TFehler_Code::Kein) {
            ++Fehlschlaege;
            continue;
        }
        const std::optional<int> Nummer = Nummer_Lesen(Spielstand_Entpacken(Bytes));
        if (!Nummer) {
            ++Fremde;
            continue;
        }
        Rueckschritte += *Nummer < Zuletzt;
        Verschiedene += *Nummer != Zuletzt;
        Zuletzt = *Nummer;
    }

    ASSERT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), 0) << "a write failed";
    EXPECT_EQ(Fehlschlaege, 0) << "of " << Runden << " reads";
    EXPECT_EQ(Fremde, 0) << "of " << Runden << " reads";
    EXPECT_EQ(Rueckschritte, 0);
    EXPECT_EQ(Zuletzt, Schreib_Anzahl - 1);
    // The reads really met the writes in flight.
    EXPECT_GT(Verschiedene, 100) << "of " << Runden << " reads";
    std::cout << Runden << " reads, " << Verschiedene << " of " << Schreib_Anzahl << " records seen\n";

    std::vector<std::string> Dateien;
    for (const auto& Eintrag : std::filesystem::directory_iterator(Verzeichnis))
        Dateien.push_back(Eintrag.path().filename().string());
    EXPECT_EQ(Dateien, std::vector<std::string>{"KR - Spielstand - Netzwerk.sav"});
}
