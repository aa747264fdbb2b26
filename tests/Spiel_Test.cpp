/*
 * Plays the four-in-a-row game through its real windows and checks that labels, buttons, drawn
 * board, global game state and save file agree. The free helpers do the driving and comparing, and
 * the slots of the test class at the end mostly supply moves, colours and ways of leaving a
 * dialog. Dialogs are modal, so a TDialog_Helfer is given its answers before the key, click or
 * show that opens one, and its records are compared afterwards. The tests share the program's
 * globals, such as Spielstand, Spieler, SpielArt and the two windows, as well as the save file in
 * the current directory.
 */
#include "Fenster_Hilfen.h"

#include "DateiStrg_Unit.h"
#include "Kullerreihe_Unit.h"
#include "NeuesSpiel_Unit.h"
#include "Programm.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>

#include <cstring>
#include <ctime>

namespace {

// A relative name, so reading it and listing the *.sav files both depend on the current directory.
const QString Sav_Normal = QStringLiteral("KR - Spielstand - Normal.sav");

// Anything but Gelb gives the red text, so pass Gelb or Rot and not Leer.
QString Spieler_Text(char Zeichen)
{
    return Zeichen == Gelb ? QStringLiteral("Spieler: Gelb") : QStringLiteral("Spieler: Rot");
}

// Maps whatever is not Gelb to Gelb, Leer included, so it is meaningful for the two colours alone.
char Anderer(char Zeichen)
{
    return Zeichen == Gelb ? Rot : Gelb;
}

QByteArray Spielstand_Datei()
{
    return Datei_Inhalt(Sav_Normal);
}

// Shows whether a save exists at all, and under which name. The first-start tests use it to prove
// that nothing is written before the first move.
QStringList Sav_Dateien()
{
    return QDir::current().entryList({QStringLiteral("*.sav")}, QDir::Files);
}

enum class TEingabe { Tasten, Klicks, Abwechselnd };

// Spalte counts from 0. The button lookup takes it as it is, while the keys are numbered from 1,
// so column 6 is button 6 or key 7.
void Spalte_Waehlen(int Spalte, bool Klick)
{
    if (Klick)
        QTest::mouseClick(Spiel_Fenster->Spalte_Button(Spalte), Qt::LeftButton);
    else
        Taste_Druecken(Spalte + 1);
}

// Plays the moves (digits of the columns) from the start of a standard game
// and checks the window and the save file after each of them; the last move
// ends the game with the message. The board is followed here on its own, cell
// (c, r) at c * 6 + r as in the file.
void Partie_Spielen(const char* Zuege, char Erster, TEingabe Eingabe, const QString& Schluss)
{
    // QCOMPARE and QVERIFY leave just the function they stand in, so after a failure here the
    // calling test would run on with its next statement.
    Spiel_Starten(false, Erster == Rot);
    TFeld Modell;
    Modell.fill(' ');
    int Hoehe[7] = {};
    char Am_Zug = Erster;
    const int Anzahl = int(std::strlen(Zuege));
    for (int Zug = 0; Zug < Anzahl; ++Zug) {
        const int Spalte = Zuege[Zug] - '1';
        // Row 5 is the bottom. The height is used before it is raised: in "7777772233445" the
        // first disc goes to column 6, row 5, cell 41, and the second to row 4, cell 40. The
        // raised height is needed again below for the free buttons.
        const int Zeile = 5 - Hoehe[Spalte]++;
        Modell[std::size_t(Spalte * 6 + Zeile)] = Am_Zug;
        const bool Letzter = Zug == Anzahl - 1;
        // With Abwechselnd, moves at even positions are keys and those at odd positions clicks, so
        // both inputs meet in one game.
        const bool Klick = Eingabe == TEingabe::Klicks || (Eingabe == TEingabe::Abwechselnd && Zug % 2 == 1);

        // Any box during a move is answered, so that an unexpected one shows
        // up in the messages instead of blocking the test.
        TDialog_Helfer Helfer;
        QString Label_In_Box;
        QString Knoepfe_In_Box;
        QByteArray Datei_In_Box;
        // Runs while the box is still open and copies what the window and the file show at that
        // moment. The copies are compared later, since a failing check in here would merely leave
        // the lambda. OK must be pressed last because it closes the box.
        Helfer.Aktion([&](QWidget* Box) {
            Label_In_Box = Spiel_Fenster->Spieler_Label->text();
            Knoepfe_In_Box = Knoepfe_Frei();
            Datei_In_Box = Spielstand_Datei();
            Knopf_Druecken(Box, QStringLiteral("OK"));
        });
        // Read before the move, so that the file seen during the final box can be proved
        // unchanged.
        const QByteArray Datei_Vorher = Spielstand_Datei();
        Spalte_Waehlen(Spalte, Klick);

        QCOMPARE(Helfer.Meldungen, Letzter ? QStringList{"Information|" + Schluss} : QStringList{});
        QCOMPARE(Feld_Text(Spielstand.Feld), Feld_Text(Modell));
        QCOMPARE(Bild_Lesen(), Feld_Text(Modell));
        QCOMPARE(Spiel_Fenster->LetzterZug_Label->text(), QStringLiteral("Letzter Zug: Spalte %1").arg(Spalte + 1));
        // The turn passes on even after the last move, so a won game ends with the loser's colour
        // in the label and in Spieler.
        QCOMPARE(Spiel_Fenster->Spieler_Label->text(), Spieler_Text(Anderer(Am_Zug)));
        QCOMPARE(Spieler, Anderer(Am_Zug));
        QCOMPARE(SpielEnde, Letzter);
        QString Frei;
        // A column is free while it holds fewer than 6 discs and the game is running. In
        // "7777772233445" column 7 is full after six moves, which gives "1111110" until the
        // winning move locks all seven.
        for (int c = 0; c < 7; ++c)
            Frei += !Letzter && Hoehe[c] < 6 ? '1' : '0';
        QCOMPARE(Knoepfe_Frei(), Frei);

        const QByteArray Datei = Spielstand_Datei();
        // The 48 bytes are 4 ahead of the board, 42 cells from offset 4, the colour to move at 46
        // and the game mode at 47.
        QCOMPARE(Datei.size(), 48);
        QCOMPARE(Datei.mid(4, 42), Feld_Text(Modell));
        QCOMPARE(Datei.at(46), Anderer(Am_Zug));
        QCOMPARE(int(uint8_t(Datei.at(47))), 1);

        // The end is announced before the turn changes and the game is saved.
        if (Letzter) {
            QCOMPARE(Label_In_Box, Spieler_Text(Am_Zug));
            QCOMPARE(Knoepfe_In_Box, QStringLiteral("0000000"));
            QCOMPARE(Datei_In_Box, Datei_Vorher);
        }
        Am_Zug = Anderer(Am_Zug);
    }

    const QByteArray Datei = Spielstand_Datei();
    const auto Bytes = Spielstand_Packen(Spielstand);
    // Compares the whole file with the packed global state, which also covers the first four bytes
    // that the checks per move leave out.
    QCOMPARE(Datei, QByteArray(reinterpret_cast<const char*>(Bytes.data()), qsizetype(Bytes.size())));
    // The time stored in the save has to match the file's own timestamp in DOS form, and the next
    // check ties that timestamp to the present.
    QCOMPARE(Zeit_Lesen(std::span(reinterpret_cast<const uint8_t*>(Datei.constData()), std::size_t(Datei.size()))),
             Dos_Zeit_Der_Datei(Sav_Normal));
    QVERIFY(qAbs(QFileInfo(Sav_Normal).lastModified().secsTo(QDateTime::currentDateTime())) < 60);

    // A finished game takes no more moves, by key or by click.
    const QStringList Ende = Zustand();
    for (int Spalte = 0; Spalte < 7; ++Spalte) {
        Spalte_Waehlen(Spalte, false);
        Spalte_Waehlen(Spalte, true);
    }
    QCOMPARE(Zustand(), Ende);
    QCOMPARE(Spielstand_Datei(), Datei);
}

// The moves of a game of 42 discs in which neither colour ever has four in a
// row; yellow begins.
const char* const Unentschieden_Zuege = "757341132773575647262416323134652254654611";

enum class TVerwerfen { Abbrechen, Esc, Schliessfeld };

// The button is found by its text including the & of the shortcut, so a changed caption breaks
// this way but not the other two.
void Dialog_Verwerfen(QWidget* Dialog, TVerwerfen Weg)
{
    switch (Weg) {
    case TVerwerfen::Abbrechen: Knopf_Druecken(Dialog, QStringLiteral("&Abbrechen")); break;
    case TVerwerfen::Esc: QTest::keyClick(Dialog, Qt::Key_Escape); break;
    case TVerwerfen::Schliessfeld: Dialog->close(); break;
    }
}

// Counts the showings of a window.
class TAnzeige_Zaehler : public QObject {
public:
    // Counting starts here, so showings before construction are not included. Qt drops the filter
    // when the counter is destroyed, which lets it live on the stack of a test.
    explicit TAnzeige_Zaehler(QWidget* Fenster) { Fenster->installEventFilter(this); }
    int Anzahl = 0;

protected:
    bool eventFilter(QObject*, QEvent* Ereignis) override
    {
        if (Ereignis->type() == QEvent::Show)
            ++Anzahl;
        // Returning false passes the event on, so the watched window behaves as usual.
        return false;
    }
};

// Confirms the dialog that comes up when the main window is first shown. The helper has to be
// ready before the windows are created; the lambda reads NeuesSpiel_Fenster when the dialog is
// open, by which time it exists.
void Erster_Start_Bestaetigen(bool Rot_Beginnt)
{
    TDialog_Helfer Helfer;
    QWidget* Geoeffnet = nullptr;
    bool Standard_Vorgewaehlt = false;
    bool Gelb_Vorgewaehlt = false;
    Helfer.Aktion([&](QWidget* Dialog) {
        Geoeffnet = Dialog;
        Standard_Vorgewaehlt = NeuesSpiel_Fenster->StandardSpiel_Radio->isChecked();
        Gelb_Vorgewaehlt = NeuesSpiel_Fenster->SpielerGelb_Radio->isChecked();
        NeuesSpiel_Waehlen(Dialog, false, Rot_Beginnt);
    });
    Fenster_Anlegen();
    Spiel_Fenster->show();
    QVERIFY(Helfer.Warten_Bis_Fertig());
    // The helper can be finished while the dialog is still closing, so this retries instead of
    // checking once.
    QTRY_VERIFY(!QApplication::activeModalWidget());

    QCOMPARE(Geoeffnet, NeuesSpiel_Fenster);
    QVERIFY(Standard_Vorgewaehlt);
    QVERIFY(Gelb_Vorgewaehlt);
    // Message boxes are recorded in Meldungen, the new-game dialog is not; an empty list means
    // that no box came up.
    QVERIFY(Helfer.Meldungen.isEmpty());
    const char Farbe = Rot_Beginnt ? Rot : Gelb;
    QCOMPARE(Spiel_Fenster->Spieler_Label->text(), Spieler_Text(Farbe));
    QCOMPARE(Spieler, Farbe);
    QCOMPARE(SpielArt, SpielArt_Standard);
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("1111111"));
    QCOMPARE(Spiel_Fenster->LetzterZug_Label->text(), QStringLiteral("Letzter Zug: Spalte -"));
    QCOMPARE(Feld_Text(Spielstand.Feld), QByteArray(42, ' '));
    QCOMPARE(Bild_Lesen(), QByteArray(42, ' '));
    QVERIFY(Sav_Dateien().isEmpty());

    // Key 4 is column index 3. Its first disc lands in row 5, cell 3 * 6 + 5 = 23, and this move
    // creates the save file.
    Taste_Druecken(4);
    QCOMPARE(Spielstand.Feld[Zelle(3, 5)], Farbe);
    QCOMPARE(Bild_Lesen().at(3 * 6 + 5), Farbe);
    QCOMPARE(Sav_Dateien(), QStringList{Sav_Normal});
}

// Leaves the first dialog without OK, which brings up the question about quitting. Ja must hide
// the main window; Nein must keep it open with no game running.
void Erster_Start_Verwerfen(TVerwerfen Weg, bool Ja)
{
    TDialog_Helfer Helfer;
    Helfer.Aktion([Weg](QWidget* Dialog) { Dialog_Verwerfen(Dialog, Weg); })
        .Knopf(Ja ? QStringLiteral("&Ja") : QStringLiteral("&Nein"));
    Fenster_Anlegen();
    Spiel_Fenster->show();
    QVERIFY(Helfer.Warten_Bis_Fertig());
    QTRY_VERIFY(!QApplication::activeModalWidget());

    QCOMPARE(Helfer.Meldungen, QStringList{"Bestätigen|Möchten Sie dieses Spiel wirklich beenden?"});
    QCOMPARE(StartSpieler, Leer);
    QVERIFY(Sav_Dateien().isEmpty());
    if (Ja) {
        QVERIFY(!Spiel_Fenster->isVisible());
        return;
    }

    QVERIFY(Spiel_Fenster->isVisible());
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));
    QCOMPARE(Spiel_Fenster->Spieler_Label->text(), QStringLiteral("Spieler:"));
    QCOMPARE(Spiel_Fenster->LetzterZug_Label->text(), QStringLiteral("Letzter Zug: Spalte -"));

    // Installed after the first showing, so the count stays 0 unless the dialog comes back.
    // Repainting and a short wait must not reopen it.
    TAnzeige_Zaehler Dialog_Anzeigen(NeuesSpiel_Fenster);
    Spiel_Fenster->repaint();
    Spiel_Fenster->update();
    QTest::qWait(200);
    QCOMPARE(Dialog_Anzeigen.Anzahl, 0);
    QVERIFY(!QApplication::activeModalWidget());

    // Without a game the keys must have no effect, so all seven are tried against the empty board.
    for (int Spalte = 1; Spalte <= 7; ++Spalte)
        Taste_Druecken(Spalte);
    QCOMPARE(Feld_Text(Spielstand.Feld), QByteArray(42, ' '));

    TDialog_Helfer Frage;
    Frage.Knopf(QStringLiteral("&Nein"));
    Spiel_Fenster->NeuesSpiel_Button->click();
    QCOMPARE(Frage.Meldungen, QStringList{"Bestätigen|Möchten Sie wirklich ein neues Spiel beginnen?"});
    QCOMPARE(Dialog_Anzeigen.Anzahl, 0);
    QVERIFY(Sav_Dateien().isEmpty());
}

// The two ways of giving the new-game command.
struct TBefehl {
    const char* Name;
    void (*Geben)();
};

const TBefehl Befehle[] = {
    {"NeuesSpiel_Button", [] { Spiel_Fenster->NeuesSpiel_Button->click(); }},
    {"Neu1", [] { Spiel_Fenster->Neu1->trigger(); }},
};

// Ja, then the dialog is left without OK, by each way for each command: the
// game is as before, its mode included.
void Abbrechen_Aendert_Nichts()
{
    // One snapshot serves all six rounds, two commands by three ways, so a change left behind by
    // one round also shows in the later ones.
    const QStringList Vorher = Zustand();
    const TVerwerfen Wege[] = {TVerwerfen::Abbrechen, TVerwerfen::Esc, TVerwerfen::Schliessfeld};
    for (const TBefehl& Befehl : Befehle)
        for (const TVerwerfen Weg : Wege) {
            TDialog_Helfer Helfer;
            Helfer.Knopf(QStringLiteral("&Ja")).Aktion([Weg](QWidget* Dialog) { Dialog_Verwerfen(Dialog, Weg); });
            Befehl.Geben();
            QVERIFY2(Helfer.Warten_Bis_Fertig(), Befehl.Name);
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QCOMPARE(StartSpieler, Leer);
            QCOMPARE(Zustand(), Vorher);
        }
}

}

class TSpiel_Test : public QObject {
    Q_OBJECT

private slots:
    void Gelb_Gewinnt_Mit_Tasten()
    {
        // Columns 2 to 5 of the bottom row go to yellow. The six discs in column 7 come first, so
        // that a full column is also met during a running game.
        Partie_Spielen("7777772233445", Gelb, TEingabe::Tasten, QStringLiteral("Spieler Gelb hat gewonnen!"));
    }

    void Rot_Gewinnt_Mit_Klicks()
    {
        // Red wins on the rising diagonal from the bottom of column 1 to the fourth disc of column
        // 4.
        Partie_Spielen("12233434544", Rot, TEingabe::Klicks, QStringLiteral("Spieler Rot hat gewonnen!"));
    }

    void Unentschieden()
    {
        const std::string_view Zuege = Unentschieden_Zuege;
        // Checks the move list itself before it is played: no prefix of 1 to 42 moves may hold a
        // row, as the game would then end early and the draw never be reached.
        for (std::size_t Anzahl = 1; Anzahl <= Zuege.size(); ++Anzahl) {
            const TFeld Feld = Feld_Nach_Zuegen(Zuege.substr(0, Anzahl));
            QVERIFY(!Reihe_Gefunden(Feld, Gelb));
            QVERIFY(!Reihe_Gefunden(Feld, Rot));
        }
        QVERIFY(Feld_Ist_Voll(Feld_Nach_Zuegen(Zuege)));

        Partie_Spielen(Unentschieden_Zuege, Gelb, TEingabe::Abwechselnd, QStringLiteral("Kein Spieler hat gewonnen!"));
    }

    void Erster_Start_Gelb() { Erster_Start_Bestaetigen(false); }
    void Erster_Start_Rot() { Erster_Start_Bestaetigen(true); }
    void Erster_Start_Abbrechen_Ja() { Erster_Start_Verwerfen(TVerwerfen::Abbrechen, true); }
    void Erster_Start_Esc_Ja() { Erster_Start_Verwerfen(TVerwerfen::Esc, true); }
    void Erster_Start_Schliessfeld_Ja() { Erster_Start_Verwerfen(TVerwerfen::Schliessfeld, true); }
    void Erster_Start_Abbrechen_Nein() { Erster_Start_Verwerfen(TVerwerfen::Abbrechen, false); }
    void Erster_Start_Esc_Nein() { Erster_Start_Verwerfen(TVerwerfen::Esc, false); }

    void Neues_Spiel_Nein()
    {
        Spiel_Starten(false, true);
        Taste_Druecken(4);
        Taste_Druecken(4);
        const QStringList Vorher = Zustand();
        const QByteArray Datei = Spielstand_Datei();
        // One counter spans both commands, and after Nein the dialog must not have been shown by
        // either.
        TAnzeige_Zaehler Dialog_Anzeigen(NeuesSpiel_Fenster);
        for (const TBefehl& Befehl : Befehle) {
            TDialog_Helfer Helfer;
            Helfer.Knopf(QStringLiteral("&Nein"));
            Befehl.Geben();
            QVERIFY2(Helfer.Fertig(), Befehl.Name);
            QCOMPARE(Helfer.Meldungen, QStringList{"Bestätigen|Möchten Sie wirklich ein neues Spiel beginnen?"});
            QCOMPARE(Dialog_Anzeigen.Anzahl, 0);
            QCOMPARE(Zustand(), Vorher);
        }
        QCOMPARE(Spielstand_Datei(), Datei);
    }

    void Neues_Spiel_Abbrechen_Standard()
    {
        Spiel_Starten(false, true);
        Taste_Druecken(3);
        Abbrechen_Aendert_Nichts();
        QCOMPARE(SpielArt, SpielArt_Standard);

        // A further move writes the file again, which shows that the cancelled dialogs left the
        // mode byte at 47 on the standard game.
        Taste_Druecken(3);
        QCOMPARE(Spielstand_Datei().at(47), char(SpielArt_Standard));
    }

    void Neues_Spiel_Abbrechen_Netzwerk()
    {
        Spiel_Starten(true, false);
        QCOMPARE(SpielArt, SpielArt_Netzwerk);
        Abbrechen_Aendert_Nichts();
        QCOMPARE(SpielArt, SpielArt_Netzwerk);
    }

    // After a won game, each command starts a fresh game with the colour
    // chosen; the save file keeps the old game until the first move.
    void Neues_Spiel_Nach_Spielende()
    {
        Spiel_Starten(false, false);
        const struct {
            const TBefehl& Befehl;
            bool Rot_Beginnt;
        } Faelle[] = {{Befehle[0], true}, {Befehle[1], false}};
        for (const auto& Fall : Faelle) {
            // Read before the moves because Spieler changes with each of them. The beginner takes
            // column 1 with moves 1, 3, 5 and 7 and wins: yellow in the first round, red in the
            // second, as the first round's dialog chose red.
            const char Sieger = Spieler;
            TDialog_Helfer Sieg;
            Sieg.Knopf(QStringLiteral("OK"));
            for (const char Zug : QByteArray("1212121"))
                Taste_Druecken(Zug - '0');
            QCOMPARE(Sieg.Meldungen, QStringList{Sieger == Gelb ? "Information|Spieler Gelb hat gewonnen!"
                                                                : "Information|Spieler Rot hat gewonnen!"});
            QVERIFY(SpielEnde);
            const QByteArray Datei = Spielstand_Datei();

            TDialog_Helfer Helfer;
            Helfer.Knopf(QStringLiteral("&Ja")).Aktion([&](QWidget* Dialog) {
                NeuesSpiel_Waehlen(Dialog, false, Fall.Rot_Beginnt);
            });
            Fall.Befehl.Geben();
            QVERIFY2(Helfer.Warten_Bis_Fertig(), Fall.Befehl.Name);
            QTRY_VERIFY(!QApplication::activeModalWidget());

            const char Farbe = Fall.Rot_Beginnt ? Rot : Gelb;
            QCOMPARE(Feld_Text(Spielstand.Feld), QByteArray(42, ' '));
            QCOMPARE(Bild_Lesen(), QByteArray(42, ' '));
            QCOMPARE(Knoepfe_Frei(), QStringLiteral("1111111"));
            QCOMPARE(Spiel_Fenster->LetzterZug_Label->text(), QStringLiteral("Letzter Zug: Spalte -"));
            QCOMPARE(Spiel_Fenster->Spieler_Label->text(), Spieler_Text(Farbe));
            QCOMPARE(Spieler, Farbe);
            QVERIFY(!SpielEnde);
            QCOMPARE(SpielArt, SpielArt_Standard);
            QCOMPARE(Spielstand_Datei(), Datei);
        }
    }

    // Each showing starts with the selections of the last one, whether it
    // was confirmed or not.
    void NeuesSpiel_Dialog_Behaelt_Auswahl()
    {
        Spiel_Starten(false, true);
        // The first pair is what the dialog must show on opening, the second what is then set, so
        // each row's first pair repeats the second pair of the row before. The first row expects
        // standard and red from Spiel_Starten above.
        const struct {
            bool Netzwerk_Gezeigt, Rot_Gezeigt;
            bool Netzwerk_Setzen, Rot_Setzen;
            bool Bestaetigen;
        } Schritte[] = {
            {false, true, true, false, false},
            {true, false, true, false, true},
            {true, false, false, true, false},
            {false, true, false, true, false},
        };
        for (const auto& Schritt : Schritte) {
            bool Netzwerk_Gezeigt = false;
            bool Rot_Gezeigt = false;
            TDialog_Helfer Helfer;
            Helfer.Knopf(QStringLiteral("&Ja")).Aktion([&](QWidget* Dialog) {
                Netzwerk_Gezeigt = NeuesSpiel_Fenster->NetzwerkSpiel_Radio->isChecked();
                Rot_Gezeigt = NeuesSpiel_Fenster->SpielerRot_Radio->isChecked();
                (Schritt.Netzwerk_Setzen ? NeuesSpiel_Fenster->NetzwerkSpiel_Radio
                                         : NeuesSpiel_Fenster->StandardSpiel_Radio)
                    ->setChecked(true);
                (Schritt.Rot_Setzen ? NeuesSpiel_Fenster->SpielerRot_Radio : NeuesSpiel_Fenster->SpielerGelb_Radio)
                    ->setChecked(true);
                if (Schritt.Bestaetigen)
                    NeuesSpiel_Fenster->OK_Button->click();
                else
                    Dialog_Verwerfen(Dialog, TVerwerfen::Abbrechen);
            });
            Spiel_Fenster->NeuesSpiel_Button->click();
            QVERIFY(Helfer.Warten_Bis_Fertig());
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QCOMPARE(Netzwerk_Gezeigt, Schritt.Netzwerk_Gezeigt);
            QCOMPARE(Rot_Gezeigt, Schritt.Rot_Gezeigt);
            QCOMPARE(NeuesSpiel_Fenster->SpielArt_RGroup->ItemIndex(), Schritt.Netzwerk_Setzen ? 1 : 0);
            QCOMPARE(NeuesSpiel_Fenster->SpielerXO_RGroup->ItemIndex(), Schritt.Rot_Setzen ? 1 : 0);
        }
        // The second step alone was confirmed, so its network game with yellow is still the
        // current one, although the dialog was last left on standard and red.
        QCOMPARE(SpielArt, SpielArt_Netzwerk);
        QCOMPARE(Spieler, Gelb);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included here,
// after the class.
KULLERREIHE_FENSTER_TEST(TSpiel_Test)
#include "Spiel_Test.moc"
