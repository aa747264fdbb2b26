/*
 * Tests in the running program how saved games are loaded through two menu items, one for the
 * standard and one for the network game. The tests store files with Spielstand_Ablegen, point the
 * options at their directory with Orte_Setzen, load with the boxes answered, and compare the
 * global record, the picture, the buttons or Fehler with what is due. A load that fails must leave
 * the state that Zustand_Mit_Stand took beforehand unchanged. The game state is global and carries
 * over from one table row to the next, so the order of rows and calls matters.
 */
#include "Fenster_Hilfen.h"

#include "DateiStrg_Unit.h"
#include "Kullerreihe_Unit.h"
#include "NeuesSpiel_Unit.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <filesystem>
#include <functional>

namespace {

const QString Sav_Normal = QStringLiteral("KR - Spielstand - Normal.sav");
const QString Sav_Netzwerk = QStringLiteral("KR - Spielstand - Netzwerk.sav");

// The running game with the record's player to move and stamp.
QStringList Zustand_Mit_Stand()
{
    // A refused file must not leave its player or time in the record either, so both join the
    // comparison.
    return Zustand() << QStringLiteral("AmZug %1 Zeit %2").arg(Spielstand.AmZug).arg(Spielstand.Zeit);
}

// Verzeichnis has to end in '/', as the two parts are simply joined. The leading :: below picks
// the global function, which this one hides inside the namespace; the test class sees both and
// tells them apart by the number of arguments.
void Spielstand_Ablegen(const QString& Verzeichnis, const QString& Dateiname, const TFeld& Feld, char AmZug,
                        uint8_t Art)
{
    ::Spielstand_Ablegen(Pfad_Kodieren(Verzeichnis + Dateiname), Feld, AmZug, Art);
}

// Returns an absolute path with the closing '/' that Spielstand_Ablegen relies on; a directory
// that is already there is kept.
QString Verzeichnis_Anlegen(const QString& Name)
{
    QDir().mkpath(Name);
    return QDir(Name).absolutePath() + '/';
}

void Orte_Setzen(const QString& Standard, const QString& Netzwerk)
{
    Optionen.Spielstand_Ort = Standard;
    Optionen.Spielstand_Ort_Netzwerk = Netzwerk;
}

void Laden(bool Netzwerk)
{
    (Netzwerk ? Spiel_Fenster->NetzwerkSpiel1 : Spiel_Fenster->StandardSpiel1)->trigger();
}

void Neues_Spiel(bool Rot_Beginnt)
{
    TDialog_Helfer Helfer;
    Helfer.Knopf(QStringLiteral("&Ja")).Aktion([=](QWidget* Dialog) {
        NeuesSpiel_Waehlen(Dialog, false, Rot_Beginnt);
    });
    Spiel_Fenster->NeuesSpiel_Button->click();
    // Both steps, the question and the dialog, must be over before the next load begins, or its
    // box would meet a dialog that is still open.
    QVERIFY(Helfer.Warten_Bis_Fertig());
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

// Any box while loading is answered with OK and kept in the messages.
QStringList Laden_Beantworten(bool Netzwerk, int Kasten = 1)
{
    // The answers are queued before loading, because an open box would hold up the menu call.
    // Answers left over stay unused; without a box the list is empty.
    TDialog_Helfer Helfer;
    for (int i = 0; i < Kasten; ++i)
        Helfer.Knopf(QStringLiteral("OK"));
    Laden(Netzwerk);
    return Helfer.Meldungen;
}

// No line for either colour; columns 1 and 3 are full.
const TFeld Laufend = Feld_Aus({
    "X.O....",
    "O.X....",
    "X.O....",
    "O.X..O.",
    "O.O.XX.",
    "XOX.OX.",
});

// Full, without any line: the end of a drawn game.
const TFeld Voll_Ohne_Reihe = Feld_Aus({
    "OOXXOOO",
    "XXXOXXO",
    "OOXOOXX",
    "XXOOXOO",
    "XXOXXOX",
    "OXOXOOX",
});

// Full, and only red has four in a row (the diagonal down to the right from
// the top of column 3, whose top disc came last):
// what a game saves when red wins with the 42nd disc.
const TFeld Voll_Rot_Reihe = Feld_Aus({
    "OOOXXOO",
    "XXXOXXO",
    "OOXOOXX",
    "XXOOXOO",
    "XXOXXOX",
    "OXOXOOX",
});

}

class TLaden_Test : public QObject {
    Q_OBJECT

private slots:
    // Each directory holds only the other kind's file, so each item must
    // look for its own name in its own directory.
    void Fehlende_Datei()
    {
        Spiel_Starten(false, true);
        Taste_Druecken(4);
        Taste_Druecken(5);
        const QString Standard = Verzeichnis_Anlegen("Standard");
        const QString Netzwerk = Verzeichnis_Anlegen("Netzwerk");
        Spielstand_Ablegen(Standard, Sav_Netzwerk, Laufend, Gelb, SpielArt_Netzwerk);
        Spielstand_Ablegen(Netzwerk, Sav_Normal, Laufend, Gelb, SpielArt_Standard);
        Orte_Setzen(Standard, Netzwerk);
        const QStringList Vorher = Zustand_Mit_Stand();

        const struct {
            bool Netzwerk;
            const char* Text;
        } Faelle[] = {
            {false, "Spielstand nicht gefunden!"},
            {true, "Netzwerk-Spielstand nicht gefunden!"},
        };
        for (const auto& Fall : Faelle) {
            // A leftover code: loading has to reset it to Kein before the box opens and set
            // Nicht_Gefunden only once the box is closed. Fehler_In_Box stays at -1 if no box
            // comes.
            Fehler = TFehler_Code::Schliessen;
            int Fehler_In_Box = -1;
            TDialog_Helfer Helfer;
            Helfer.Aktion([&](QWidget* Box) {
                Fehler_In_Box = int(Fehler);
                Knopf_Druecken(Box, QStringLiteral("OK"));
            });
            Laden(Fall.Netzwerk);
            QCOMPARE(Helfer.Meldungen, QStringList{QStringLiteral("Information|") + Fall.Text});
            QCOMPARE(Fehler_In_Box, int(TFehler_Code::Kein));
            QCOMPARE(Fehler, TFehler_Code::Nicht_Gefunden);
            QCOMPARE(Zustand_Mit_Stand(), Vorher);
        }
    }

    // A file that is there but cannot be taken leaves the game as it was.
    void Unbrauchbare_Datei()
    {
        Spiel_Starten(false, false);
        Taste_Druecken(2);
        // X is yellow and O is red. Yellow's four in the bottom row would be announced as a win if
        // the file were taken after all, so a wrong acceptance shows in the messages too.
        const TFeld Gelb_Gewinnt = Feld_Aus({
            ".......",
            ".......",
            ".......",
            ".......",
            "OOO....",
            "XXXX...",
        });
        const struct {
            const char* Name;
            bool Netzwerk;
            void (*Anlegen)(const QString& Pfad);
            const char* Meldung;
            TFehler_Code Fehler;
        } Faelle[] = {
            {"Zeit verschoben", false,
             [](const QString& Pfad) {
                 namespace fs = std::filesystem;
                 const fs::path Datei = Pfad.toStdString();
                 // The content stays untouched, only the file's time moves: 7 minutes later here,
                 // 2 seconds earlier in the next row. Both count as changed.
                 fs::last_write_time(Datei, fs::last_write_time(Datei) + std::chrono::minutes(7));
             },
             "Fehler|Die Spielstand-Datei wurde geändert!", TFehler_Code::Geaendert},
            {"Netzwerk, Zeit verschoben", true,
             [](const QString& Pfad) {
                 namespace fs = std::filesystem;
                 const fs::path Datei = Pfad.toStdString();
                 fs::last_write_time(Datei, fs::last_write_time(Datei) - std::chrono::seconds(2));
             },
             "Fehler|Die Spielstand-Datei wurde geändert!", TFehler_Code::Geaendert},
            {"47 Bytes", false,
             [](const QString& Pfad) {
                 QFile Datei(Pfad);
                 // The board takes up bytes 4 to 45 and the player to move byte 46, as
                 // Laufendes_Spiel reads them, so 47 bytes end just behind the player.
                 QVERIFY(Datei.resize(47));
             },
             "Fehler|Die Spielstand-Datei konnte nicht gelesen werden!", TFehler_Code::Lesen},
            // No game goes on after a line of four, so no game leaves one of
            // each colour.
            {"Gelb und Rot haben eine Reihe", true,
             [](const QString& Pfad) {
                 // Stored again in the regular way, so the board alone is the reason for the
                 // refusal. Yellow's line rises from the bottom left to column 4, red's fills the
                 // lower four cells of column 7.
                 Spielstand_Ablegen(Pfad_Kodieren(Pfad),
                                    Feld_Aus({".......", ".......", "...X..O", "..XO..O", ".XOO..O", "XOOX.XO"}), Gelb,
                                    SpielArt_Netzwerk);
             },
             "Fehler|Die Spielstand-Datei konnte nicht gelesen werden!", TFehler_Code::Lesen},
            {"Verzeichnis statt Datei", false,
             [](const QString& Pfad) {
                 QVERIFY(QFile::remove(Pfad));
                 QVERIFY(QDir().mkdir(Pfad));
             },
             "Information|Spielstand nicht gefunden!", TFehler_Code::Nicht_Gefunden},
        };
        int Nummer = 0;
        for (const auto& Fall : Faelle) {
            // A directory per row, Fall1 to Fall5, so that no row meets the spoiled file of an
            // earlier one.
            const QString Ort = Verzeichnis_Anlegen(QStringLiteral("Fall%1").arg(++Nummer));
            const QString Name = Fall.Netzwerk ? Sav_Netzwerk : Sav_Normal;
            Spielstand_Ablegen(Ort, Name, Gelb_Gewinnt, Rot, SpielArt_Netzwerk);
            Fall.Anlegen(Ort + Name);
            Orte_Setzen(Ort, Ort);
            const QStringList Vorher = Zustand_Mit_Stand();
            QCOMPARE(Laden_Beantworten(Fall.Netzwerk), QStringList{QString::fromUtf8(Fall.Meldung)});
            QVERIFY2(Fehler == Fall.Fehler, Fall.Name);
            QCOMPARE(Zustand_Mit_Stand(), Vorher);
        }
    }

    // A game in progress goes on from the file: its player, its mode, its
    // full columns closed, without a message.
    void Laufendes_Spiel()
    {
        Spiel_Starten(false, true);
        Taste_Druecken(7);
        Taste_Druecken(7);
        const QString Ort = Verzeichnis_Anlegen("Ablage");
        const TFeld Netzwerk_Feld = Feld_Aus({
            ".......",
            ".......",
            ".......",
            ".......",
            "......X",
            "...O..X",
        });
        const struct {
            bool Netzwerk;
            const TFeld& Feld;
            char AmZug;
            uint8_t Art;
            // One digit per column, 1 for a button that still works. Laufend has columns 1 and 3
            // full, which gives 0101111.
            const char* Knoepfe;
        } Faelle[] = {
            {false, Laufend, Gelb, SpielArt_Standard, "0101111"},
            {true, Netzwerk_Feld, Rot, SpielArt_Netzwerk, "1111111"},
            {false, Laufend, Rot, SpielArt_Keine, "0101111"},
        };
        // The last row leaves the standard game with red to move; the moves after the loop build
        // on that.
        for (const auto& Fall : Faelle) {
            QVERIFY(!Reihe_Gefunden(Fall.Feld, Gelb) && !Reihe_Gefunden(Fall.Feld, Rot));
            Spielstand_Ablegen(Ort, Fall.Netzwerk ? Sav_Netzwerk : Sav_Normal, Fall.Feld, Fall.AmZug, Fall.Art);
            Orte_Setzen(Ort, Ort);
            QCOMPARE(Laden_Beantworten(Fall.Netzwerk), QStringList{});
            QCOMPARE(Fehler, TFehler_Code::Kein);
            QCOMPARE(Feld_Text(Spielstand.Feld), Feld_Text(Fall.Feld));
            QCOMPARE(Bild_Lesen(), Feld_Text(Fall.Feld));
            QCOMPARE(Spieler, Fall.AmZug);
            QCOMPARE(Spiel_Fenster->Spieler_Label->text(),
                     Fall.AmZug == Gelb ? QStringLiteral("Spieler: Gelb") : QStringLiteral("Spieler: Rot"));
            QCOMPARE(SpielArt, Fall.Art);
            QCOMPARE(Knoepfe_Frei(), QString::fromLatin1(Fall.Knoepfe));
            QCOMPARE(Spiel_Fenster->LetzterZug_Label->text(), QStringLiteral("Letzter Zug: Spalte -"));
            QVERIFY(!SpielEnde);
        }

        // The standard game just loaded goes on: a full column takes nothing,
        // the player to move drops the next disc, and the move is saved.
        Taste_Druecken(1);
        QCOMPARE(Feld_Text(Spielstand.Feld), Feld_Text(Laufend));
        Taste_Druecken(2);
        // Zelle counts from 0, with rows from the top: column 2 holds one disc in row 5, so the
        // next comes to rest in row 4.
        QCOMPARE(Spielstand.Feld[Zelle(1, 4)], Rot);
        QCOMPARE(Spiel_Fenster->Spieler_Label->text(), QStringLiteral("Spieler: Gelb"));
        QFile Datei(Ort + Sav_Normal);
        QVERIFY(Datei.open(QIODevice::ReadOnly));
        const QByteArray Bytes = Datei.readAll();
        // The board starts at byte 4 of the file, one character per cell; byte 46, behind its 42
        // cells, names the next player, yellow after red's move.
        QCOMPARE(Bytes.mid(4 + Zelle(1, 4), 1), QByteArray(1, Rot));
        QCOMPARE(Bytes.at(46), Gelb);
    }

    // A decided game is announced once, for the right side, and takes no move.
    void Entschiedenes_Spiel()
    {
        Spiel_Starten(false, false);
        const QString Ort = Verzeichnis_Anlegen("Ablage");
        Orte_Setzen(Ort, Ort);
        const struct {
            const char* Name;
            TFeld Feld;
            bool Gelb_Reihe, Rot_Reihe;
            const char* Meldung;
        } Faelle[] = {
            {"nur Rot, Feld nicht voll",
             Feld_Aus({
                 ".......",
                 ".......",
                 "O......",
                 "OX.....",
                 "OX.....",
                 "OX...X.",
             }),
             false, true, "Spieler Rot hat gewonnen!"},
            {"voll ohne Reihe", Voll_Ohne_Reihe, false, false, "Kein Spieler hat gewonnen!"},
            {"voll, nur Rot hat eine Reihe", Voll_Rot_Reihe, false, true, "Spieler Rot hat gewonnen!"},
        };
        for (const auto& Fall : Faelle) {
            QVERIFY2(Reihe_Gefunden(Fall.Feld, Gelb) == Fall.Gelb_Reihe, Fall.Name);
            QVERIFY2(Reihe_Gefunden(Fall.Feld, Rot) == Fall.Rot_Reihe, Fall.Name);
            // The row before has ended the game, so a new one is started; otherwise the closed
            // buttons could still be those of the earlier game.
            Neues_Spiel(false);
            // Yellow is stored as the player to move in all three rows and shown in the label,
            // while two of the messages name red: the winner comes from the line on the board, not
            // from AmZug.
            Spielstand_Ablegen(Ort, Sav_Normal, Fall.Feld, Gelb, SpielArt_Standard);
            // Two answers are ready although one box is expected; a second announcement would be
            // closed and make the list too long.
            QVERIFY2(Laden_Beantworten(false, 2) == QStringList{QStringLiteral("Information|") + Fall.Meldung},
                     Fall.Name);
            QVERIFY(SpielEnde);
            QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));
            QCOMPARE(Spiel_Fenster->Spieler_Label->text(), QStringLiteral("Spieler: Gelb"));
            QCOMPARE(Bild_Lesen(), Feld_Text(Fall.Feld));
            // The first board has room in every column, so only the end of the game can keep
            // further discs out.
            for (int Spalte = 1; Spalte <= 7; ++Spalte)
                Taste_Druecken(Spalte);
            QCOMPARE(Feld_Text(Spielstand.Feld), Feld_Text(Fall.Feld));
        }
    }

    // The joined path is well over 255 characters; it is looked up whole.
    void Langer_Pfad()
    {
        Spiel_Starten(false, false);
        // Three names of 80 with two separators make 242 characters; '/' and the 28 of the
        // standard file name bring it to 271 before the absolute part is added. Each single name
        // stays well below 255, a common limit for one name.
        const QString Teil(80, QLatin1Char('v'));
        const QString Ort = Verzeichnis_Anlegen(Teil + '/' + Teil + '/' + Teil);
        QVERIFY((Ort + Sav_Normal).size() > 255);
        Orte_Setzen(Ort, Ort);
        const struct {
            bool Netzwerk;
            // Differs between the two loads, since both store the same board; a second load that
            // did nothing would show in Spieler.
            char AmZug;
        } Faelle[] = {{false, Rot}, {true, Gelb}};
        for (const auto& Fall : Faelle) {
            Spielstand_Ablegen(Ort, Fall.Netzwerk ? Sav_Netzwerk : Sav_Normal, Laufend, Fall.AmZug,
                               Fall.Netzwerk ? SpielArt_Netzwerk : SpielArt_Standard);
            QCOMPARE(Laden_Beantworten(Fall.Netzwerk), QStringList{});
            QCOMPARE(Fehler, TFehler_Code::Kein);
            QCOMPARE(Feld_Text(Spielstand.Feld), Feld_Text(Laufend));
            QCOMPARE(Spieler, Fall.AmZug);
        }
    }

    // The partner's side of a network game stays a network game when the
    // new-game dialog is left without OK.
    void Netzwerk_Geladen_Neues_Spiel_Abgebrochen()
    {
        Spiel_Starten(false, false);
        const QString Ort = Verzeichnis_Anlegen("Ablage");
        Orte_Setzen(Ort, Ort);
        Spielstand_Ablegen(Ort, Sav_Netzwerk, Laufend, Rot, SpielArt_Netzwerk);
        QCOMPARE(Laden_Beantworten(true), QStringList{});
        QCOMPARE(SpielArt, SpielArt_Netzwerk);
        // Taken once before both commands, so the second is measured against the loaded game too
        // and not against what the first left behind.
        const QStringList Vorher = Zustand_Mit_Stand();
        const std::function<void()> Befehle[] = {[] { Spiel_Fenster->NeuesSpiel_Button->click(); },
                                                 [] { Spiel_Fenster->Neu1->trigger(); }};
        for (const auto& Befehl : Befehle) {
            TDialog_Helfer Helfer;
            // The first answer agrees to the question, the second leaves the dialog that follows.
            Helfer.Knopf(QStringLiteral("&Ja")).Knopf(QStringLiteral("&Abbrechen"));
            Befehl();
            QVERIFY(Helfer.Warten_Bis_Fertig());
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QCOMPARE(StartSpieler, Leer);
            QCOMPARE(Zustand_Mit_Stand(), Vorher);
        }
    }
};

KULLERREIHE_FENSTER_TEST(TLaden_Test)
#include "Laden_Test.moc"
