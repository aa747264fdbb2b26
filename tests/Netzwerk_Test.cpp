#include "Fenster_Hilfen.h"
#include "Test_Dateien.h"

#include "DateiStrg_Unit.h"
#include "Kullerreihe_Unit.h"
#include "NeuesSpiel_Unit.h"
#include "Warten_Unit.h"
#include "kern/Spielregeln.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <optional>
#ifndef _WIN32
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// The test plays the partner machine itself: it writes the shared file while
// this machine's wait dialog polls it.
class TNetzwerk_Test : public QObject {
    Q_OBJECT
    // Every row starts the program's windows afresh.
    Q_CLASSINFO("Zeilen_Einzeln", "Letzter_Zug_Vor_Der_Meldung Nicht_Gespeicherter_Zug_Wird_Zurueckgenommen")

private slots:
    void Zug_Des_Partners();
    void Ansage_Des_Partners();
    void Lesefehler_Verzeichnis();
    void Lesefehler_Zeit();
    void Ja_Vor_Dem_Zug();
    void Nein_Ohne_Zug();
    void Zug_Waehrend_Frage_Nein();
    void Zug_Waehrend_Frage_Ja();
    void Gewinn_Waehrend_Frage_Ja();
    void Andere_SpielArt();
    void Zweite_Wartezeit_Fragt_Wieder();
    void Letzter_Zug_Vor_Der_Meldung_data();
    void Letzter_Zug_Vor_Der_Meldung();
    void Betrug_Wird_Nicht_Uebernommen();
    void Nicht_Gespeicherter_Zug_Wird_Zurueckgenommen_data();
    void Nicht_Gespeicherter_Zug_Wird_Zurueckgenommen();
    void Netzwerk_Datei_Mit_Standard_Spielart();
    void Konfliktkopie_Einmal_Gemeldet();
};

namespace {

const QString Frage = QStringLiteral("Bestätigen|Der Mitspieler hat noch nicht reagiert!\n"
                                     "Möchten Sie das Spiel jetzt abbrechen?");

std::string Gemeinsame_Datei()
{
    return Pfad_Kodieren(Optionen.Spielstand_Ort_Netzwerk + Spielstand_Netzwerk);
}

// The game yellow is to move in; yellow's move is always column 4. Red's
// answer fills column 1.
const TFeld Vorher_Feld = Feld_Nach_Zuegen("111117");
const TFeld Eigenes_Feld = Feld_Nach_Zuegen("1111174");
const TFeld Partner_Feld = Feld_Nach_Zuegen("11111741");
// Red's fourth disc in column 1.
const TFeld Vorher_Gewinn = Feld_Nach_Zuegen("213171");
const TFeld Partner_Gewinnt = Feld_Nach_Zuegen("21317141");

void Partner_Schreiben(const TFeld& Feld, uint8_t Art = SpielArt_Netzwerk)
{
    Spielstand_Ablegen(Gemeinsame_Datei(), Feld, Gelb, Art);
}

TSpielstand Gemeinsam_Lesen()
{
    TSpielstand_Bytes Bytes{};
    if (Datensatz_Lesen(Gemeinsame_Datei(), Bytes).Code != TFehler_Code::Kein)
        qFatal("Die gemeinsame Datei ist nicht lesbar");
    return Spielstand_Entpacken(Bytes);
}

QColor Scheibe(int Spalte, int Zeile)
{
    return Mitte(Spalte - 1, Zeile);
}

// A black disc in the empty bottom cell of column 6 shows whether the board
// is drawn again from the record.
void Markieren()
{
    Spiel_Fenster->Spielfeld->Brush_Color(Qt::black);
    Spiel_Fenster->Spielfeld->Ellipse(156, 156, 184, 184);
}

// A network game of yellow's, on a board of a game in progress.
void Netzwerk_Spiel_Starten(const TFeld& Vorher = Vorher_Feld)
{
    Spiel_Starten(true);
    Spielstand.Feld = Vorher;
    Spiel_Fenster->Spielfeld_Aktualisieren(Alle_Spalten, 0);
}

#ifndef _WIN32
// The players of a group folder, as in the core's tests
// (tests/kern/Andere_Prozesse.h): numbers, no accounts.
constexpr gid_t Gruppe = 64100;
constexpr uid_t Spieler1 = 64101;
constexpr uid_t Spieler2 = 64102;

// While it lives, the window's thread reaches files as Spieler1 of the
// group, and so does every thread it starts, as a save's: a user, not root,
// who may neither give a file to another owner nor write what the group may
// not. Only the file ids change, for this thread alone; the test process
// stays root.
class TAls_Spieler1 {
public:
    TAls_Spieler1()
    {
        ::setfsgid(Gruppe);
        ::setfsuid(Spieler1);
    }
    ~TAls_Spieler1()
    {
        ::setfsuid(0);
        ::setfsgid(0);
    }
    TAls_Spieler1(const TAls_Spieler1&) = delete;
    TAls_Spieler1& operator=(const TAls_Spieler1&) = delete;

    // Whether the ids were taken: a call gives the previous id back.
    static bool Gilt() { return ::setfsuid(uid_t(-1)) == int(Spieler1); }
};
#endif

void Spaeter(std::function<void()> Schritt)
{
    QTimer::singleShot(0, Warten_Fenster, std::move(Schritt));
}

// Yellow moves in column 4; the wait dialog opens inside the click, so every
// step the test takes during the wait runs from the dialog helper.
void Zug_Machen()
{
    Spiel_Fenster->Spalte4_Button->click();
}

// The ticks of the wait dialog's timer, each seen just after its poll.
class TAbfragen {
public:
    TAbfragen()
    {
        Uhr.start();
        QObject::connect(Warten_Fenster->Timer, &QTimer::timeout, [this] { Zeiten << Uhr.nsecsElapsed(); });
    }
    int Anzahl() const { return int(Zeiten.size()); }
    bool Weitere_Abwarten(int Anzahl_Mehr)
    {
        const int Ziel = Anzahl() + Anzahl_Mehr;
        return QTest::qWaitFor([&] { return Anzahl() >= Ziel; }, 500 * Anzahl_Mehr + 3000);
    }
    // A poll restarts the timer at its end, a few microseconds before this
    // stamp is taken; a coarse timer would fire up to 25 ms early.
    void Abstaende_Pruefen() const
    {
        QCOMPARE(Warten_Fenster->Timer->timerType(), Qt::PreciseTimer);
        QCOMPARE(Warten_Fenster->Timer->interval(), 500);
        for (qsizetype i = 1; i < Zeiten.size(); ++i)
            QVERIFY2(Zeiten[i] - Zeiten[i - 1] >= 499'500'000,
                     qPrintable(QStringLiteral("Abstand %1 ms").arg((Zeiten[i] - Zeiten[i - 1]) / 1e6)));
    }

private:
    QElapsedTimer Uhr;
    QList<qint64> Zeiten;
};

void Ende_Pruefen()
{
    QVERIFY(!Warten_Fenster->isVisible());
    QVERIFY(!Warten_Fenster->Timer->isActive());
    QCOMPARE(Spieler, Gelb);
    QCOMPARE(Spiel_Fenster->Spieler_Label->text(), QStringLiteral("Spieler: Gelb"));
    QCOMPARE(Spiel_Fenster->LetzterZug_Label->text(), QStringLiteral("Letzter Zug: Spalte 4"));
}

// The partner's answer taken over: its board drawn, the full column 1 off,
// the other buttons as before the wait.
void Uebernahme_Pruefen()
{
    Ende_Pruefen();
    QCOMPARE(Fehler, TFehler_Code::Kein);
    QVERIFY(Spielstand.Feld == Partner_Feld);
    QCOMPARE(Scheibe(1, 0), QColor(Qt::red));
    QCOMPARE(Scheibe(4, 5), QColor(Qt::yellow));
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0111111"));
    QVERIFY(!SpielEnde);
}

void Lesefehler_Pruefen(const std::function<void()>& Verderben, TFehler_Code Code, const QString& Text)
{
    Netzwerk_Spiel_Starten();
    TAbfragen Abfragen;
    TDialog_Helfer Helfer;
    bool Takt_Lief = true;
    Helfer
        .Aktion([&](QWidget*) {
            Markieren();
            Verderben();
        })
        .Aktion([&](QWidget* Box) {
            Takt_Lief = Warten_Fenster->Timer->isActive();
            Knopf_Druecken(Box, QStringLiteral("OK"));
        });
    Zug_Machen();

    QVERIFY(Helfer.Fertig());
    QCOMPARE(Helfer.Meldungen, QStringList{"Fehler|" + Text});
    QVERIFY2(!Takt_Lief, "Der Takt lief während des Fehlerkastens");
    // The failure is held back for the first three polls and reported by the
    // fourth, which ends the wait: no poll follows the one that showed the box.
    QCOMPARE(Abfragen.Anzahl(), 4);
    Ende_Pruefen();
    QCOMPARE(Fehler, Code);
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));
    QCOMPARE(Scheibe(6, 5), QColor(Qt::black));
    QVERIFY(Spielstand.Feld == Eigenes_Feld);
    QVERIFY(!SpielEnde);
}

// The answer "Ja" given with the partner's move already read during the
// question.
void Ja_Nach_Uebernahme(const TFeld& Vorher, const TFeld& Feld, const QStringList& Meldungen_Danach)
{
    Netzwerk_Spiel_Starten(Vorher);
    TDialog_Helfer Helfer;
    Helfer.Aktion([](QWidget*) { Spaeter([] { Warten_Fenster->Abbrechen_Button->click(); }); })
        .Aktion([&](QWidget* Box) {
            Partner_Schreiben(Feld);
            const bool Angekommen = QTest::qWaitFor([] { return Warten_Ende; }, 3000);
            const bool Offen = Box->isVisible() && Warten_Fenster->isVisible();
            Knopf_Druecken(Box, QStringLiteral("&Ja"));
            QVERIFY(Angekommen);
            QVERIFY(Offen);
        });
    for (qsizetype i = 0; i < Meldungen_Danach.size(); ++i)
        Helfer.Knopf(QStringLiteral("OK"));
    Zug_Machen();

    QVERIFY(Helfer.Fertig());
    QCOMPARE(Helfer.Meldungen, QStringList{Frage} + Meldungen_Danach);
    Ende_Pruefen();
    QCOMPARE(Fehler, TFehler_Code::Kein);
    QVERIFY(Spielstand.Feld == Feld);
    QCOMPARE(Scheibe(6, 5), QColor(Qt::white));
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));
}

}

void TNetzwerk_Test::Zug_Des_Partners()
{
    Netzwerk_Spiel_Starten();
    TAbfragen Abfragen;
    TDialog_Helfer Helfer;
    TSpielstand Geschrieben;
    Helfer.Aktion([&](QWidget* Dialog) {
        QCOMPARE(Dialog, Warten_Fenster);
        Geschrieben = Gemeinsam_Lesen();
        Partner_Schreiben(Partner_Feld);
    });
    Zug_Machen();

    QVERIFY(Helfer.Fertig());
    QVERIFY(Geschrieben.Feld == Eigenes_Feld);
    QCOMPARE(Geschrieben.AmZug, Rot);
    QCOMPARE(Geschrieben.SpielArt, SpielArt_Netzwerk);
    QCOMPARE(Helfer.Meldungen, QStringList());
    QCOMPARE(Abfragen.Anzahl(), 1);
    Uebernahme_Pruefen();
}

// A screen reader hears the partner's move as one's own, after one's own.
void TNetzwerk_Test::Ansage_Des_Partners()
{
    TAnsagen_Hoerer Hoerer;
    Spiel_Starten(true);
    TDialog_Helfer Helfer;
    Helfer.Aktion([](QWidget*) { Partner_Schreiben(Feld_Nach_Zuegen("43")); });
    Zug_Machen();
    QVERIFY(Helfer.Fertig());
    QTRY_COMPARE(Hoerer.Texte.mid(1), (QStringList{"Gelb in Spalte 4, Reihe 1. Rot ist am Zug.",
                                                   "Rot in Spalte 3, Reihe 1. Gelb ist am Zug."}));
}

void TNetzwerk_Test::Lesefehler_Verzeichnis()
{
    Lesefehler_Pruefen(
        [] {
            std::filesystem::remove(Gemeinsame_Datei());
            std::filesystem::create_directory(Gemeinsame_Datei());
        },
        TFehler_Code::Oeffnen, QStringLiteral("Die Spielstand-Datei konnte nicht geöffnet werden!"));
}

void TNetzwerk_Test::Lesefehler_Zeit()
{
    Lesefehler_Pruefen(
        [] {
            Partner_Schreiben(Partner_Feld);
            const auto Zeit = std::filesystem::last_write_time(Gemeinsame_Datei());
            std::filesystem::last_write_time(Gemeinsame_Datei(), Zeit + std::chrono::minutes(7));
        },
        TFehler_Code::Geaendert, QStringLiteral("Die Spielstand-Datei wurde geändert!"));
}

void TNetzwerk_Test::Ja_Vor_Dem_Zug()
{
    Netzwerk_Spiel_Starten();
    TAbfragen Abfragen;
    TDialog_Helfer Helfer;
    Helfer
        .Aktion([](QWidget*) {
            Markieren();
            Spaeter([] { Warten_Fenster->Abbrechen_Button->click(); });
        })
        .Knopf(QStringLiteral("&Ja"));
    Zug_Machen();

    QVERIFY(Helfer.Fertig());
    QCOMPARE(Helfer.Meldungen, QStringList{Frage});
    Ende_Pruefen();
    QCOMPARE(Fehler, TFehler_Code::Kein);
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));
    QCOMPARE(Scheibe(6, 5), QColor(Qt::white));
    QCOMPARE(Scheibe(4, 5), QColor(Qt::yellow));
    QVERIFY(Spielstand.Feld == Eigenes_Feld);
    QVERIFY(!SpielEnde);
    QCOMPARE(Gemeinsam_Lesen().AmZug, Rot);
}

void TNetzwerk_Test::Nein_Ohne_Zug()
{
    Netzwerk_Spiel_Starten();
    TAbfragen Abfragen;
    TDialog_Helfer Helfer;
    bool Waehrend_Frage = false;
    bool Danach = false;
    Helfer.Aktion([](QWidget*) { Spaeter([] { QTest::keyClick(Warten_Fenster, Qt::Key_Escape); }); })
        .Aktion([&](QWidget* Box) {
            Waehrend_Frage = Abfragen.Weitere_Abwarten(2);
            Knopf_Druecken(Box, QStringLiteral("&Nein"));
        })
        .Aktion([&](QWidget* Dialog) {
            Danach = Dialog == Warten_Fenster && Warten_Fenster->Timer->isActive() && Abfragen.Weitere_Abwarten(2);
            Partner_Schreiben(Partner_Feld);
        });
    Zug_Machen();

    QVERIFY(Helfer.Fertig());
    QVERIFY2(Waehrend_Frage, "Keine Abfragen während der Frage");
    QVERIFY2(Danach, "Keine Abfragen nach \"Nein\"");
    QCOMPARE(Helfer.Meldungen, QStringList{Frage});
    Abfragen.Abstaende_Pruefen();
    Uebernahme_Pruefen();
}

void TNetzwerk_Test::Zug_Waehrend_Frage_Nein()
{
    Netzwerk_Spiel_Starten();
    TAbfragen Abfragen;
    TDialog_Helfer Helfer;
    bool Angekommen = false;
    bool Offen = false;
    bool Takt_Aus = false;
    Helfer.Aktion([](QWidget*) { Spaeter([] { Warten_Fenster->close(); }); }).Aktion([&](QWidget* Box) {
        Partner_Schreiben(Partner_Feld);
        Angekommen = QTest::qWaitFor([] { return Warten_Ende; }, 3000);
        Offen = Box->isVisible() && Warten_Fenster->isVisible();
        Takt_Aus = !Warten_Fenster->Timer->isActive();
        Knopf_Druecken(Box, QStringLiteral("&Nein"));
    });
    Zug_Machen();

    QVERIFY(Helfer.Fertig());
    QVERIFY(Angekommen);
    QVERIFY2(Offen, "Die Abfrage hat den Dialog während der Frage geschlossen");
    QVERIFY(Takt_Aus);
    QCOMPARE(Helfer.Meldungen, QStringList{Frage});
    Abfragen.Abstaende_Pruefen();
    Uebernahme_Pruefen();
}

void TNetzwerk_Test::Zug_Waehrend_Frage_Ja()
{
    Ja_Nach_Uebernahme(Vorher_Feld, Partner_Feld, {});
    QVERIFY(!SpielEnde);
}

void TNetzwerk_Test::Gewinn_Waehrend_Frage_Ja()
{
    Ja_Nach_Uebernahme(Vorher_Gewinn, Partner_Gewinnt, {QStringLiteral("Information|Spieler Rot hat gewonnen!")});
    QCOMPARE(Scheibe(1, 2), QColor(Qt::red));
    QVERIFY(SpielEnde);
}

void TNetzwerk_Test::Andere_SpielArt()
{
    Netzwerk_Spiel_Starten();
    TAbfragen Abfragen;
    TDialog_Helfer Helfer;
    QList<bool> Wartet;
    Helfer.Aktion([&](QWidget*) {
        for (const uint8_t Art : {SpielArt_Standard, SpielArt_Keine}) {
            Partner_Schreiben(Partner_Feld, Art);
            Wartet << (Abfragen.Weitere_Abwarten(2) && Warten_Fenster->isVisible() && !Warten_Ende);
        }
        Partner_Schreiben(Partner_Feld);
    });
    Zug_Machen();

    QVERIFY(Helfer.Fertig());
    QCOMPARE(Wartet, QList<bool>({true, true}));
    QCOMPARE(Helfer.Meldungen, QStringList());
    Abfragen.Abstaende_Pruefen();
    Uebernahme_Pruefen();
}

// The first wait ended with the partner's move; "Abbrechen" before the first
// poll of the next wait must still ask, not close on the old result.
void TNetzwerk_Test::Zweite_Wartezeit_Fragt_Wieder()
{
    Netzwerk_Spiel_Starten();
    TDialog_Helfer Erste_Wartezeit;
    Erste_Wartezeit.Aktion([](QWidget*) { Partner_Schreiben(Partner_Feld); });
    Zug_Machen();
    QVERIFY(Erste_Wartezeit.Fertig());
    Uebernahme_Pruefen();

    TAbfragen Abfragen;
    TDialog_Helfer Zweite_Wartezeit;
    int Abfragen_Vor_Frage = -1;
    Zweite_Wartezeit
        .Aktion([](QWidget* Dialog) {
            QCOMPARE(Dialog, Warten_Fenster);
            Spaeter([] { Warten_Fenster->Abbrechen_Button->click(); });
        })
        .Aktion([&](QWidget* Box) {
            Abfragen_Vor_Frage = Abfragen.Anzahl();
            Knopf_Druecken(Box, QStringLiteral("&Ja"));
        });
    Zug_Machen();

    QVERIFY2(Zweite_Wartezeit.Fertig(), "Der Dialog schloss ohne Frage");
    QCOMPARE(Zweite_Wartezeit.Meldungen, QStringList{Frage});
    QCOMPARE(Abfragen_Vor_Frage, 0);
    Ende_Pruefen();
    QCOMPARE(Fehler, TFehler_Code::Kein);
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));
    TFeld Zwei_Zuege = Partner_Feld;
    Zwei_Zuege[Zelle(3, 4)] = Gelb;
    QVERIFY(Spielstand.Feld == Zwei_Zuege);
    QVERIFY(!SpielEnde);
}

// Each row runs in a process of its own (Zeilen_Einzeln).
void TNetzwerk_Test::Letzter_Zug_Vor_Der_Meldung_data()
{
    QTest::addColumn<TFeld>("Vorher");
    QTest::addColumn<int>("Spalte");
    QTest::addColumn<QString>("Meldung");
    QTest::newRow("Gewinn") << Feld_Aus({".......", ".......", ".......", ".......", "....O..", "XXX.OO."}) << 4
                            << QStringLiteral("Spieler Gelb hat gewonnen!");
    // Red began, so the 42nd disc is yellow's.
    QTest::newRow("Unentschieden") << Feld_Aus({".XOOXXX", "OOOXOOX", "XXOXXOO", "OOXXOXX", "OOXOOXO", "XOXOXXO"}) << 1
                                   << QStringLiteral("Kein Spieler hat gewonnen!");
}

// The partner waits for the move that ends the game; it must be in the shared
// file, readable, while the mover's own machine still shows the result.
void TNetzwerk_Test::Letzter_Zug_Vor_Der_Meldung()
{
    QFETCH(TFeld, Vorher);
    QFETCH(int, Spalte);
    QFETCH(QString, Meldung);
    TFeld Nachher = Vorher;
    Nachher[Zelle(Spalte - 1, Zielzeile_Finden(Vorher, Spalte - 1))] = Gelb;

    Spiel_Starten(true);
    Partner_Schreiben(Vorher);
    Spiel_Fenster->NetzwerkSpiel1->trigger();
    QCOMPARE(Spieler, Gelb);
    QCOMPARE(SpielArt, SpielArt_Netzwerk);

    TDialog_Helfer Helfer;
    TSpielstand Waehrend_Meldung;
    Helfer.Aktion([&](QWidget* Box) {
        Waehrend_Meldung = Gemeinsam_Lesen();
        Knopf_Druecken(Box, QStringLiteral("OK"));
    });
    Spiel_Fenster->Spalte_Button(Spalte - 1)->click();

    QVERIFY(Helfer.Fertig());
    QCOMPARE(Helfer.Meldungen, QStringList{"Information|" + Meldung});
    QCOMPARE(Feld_Text(Waehrend_Meldung.Feld), Feld_Text(Nachher));
    QCOMPARE(Waehrend_Meldung.AmZug, Rot);
    QCOMPARE(Waehrend_Meldung.SpielArt, SpielArt_Netzwerk);
    QVERIFY(!Warten_Fenster->isVisible());
    QVERIFY(SpielEnde);
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));
}

// A partner who, after yellow's move, writes the board with yellow's new disc
// turned red: the box says so, the board stays as
// yellow left it, every column is off and nothing is written.
void TNetzwerk_Test::Betrug_Wird_Nicht_Uebernommen()
{
    Netzwerk_Spiel_Starten();
    TFeld Umgefaerbt = Eigenes_Feld;
    Umgefaerbt[Zelle(3, 5)] = Rot;
    QByteArray Datei_Danach;
    TDialog_Helfer Helfer;
    Helfer.Aktion([&](QWidget*) { Partner_Schreiben(Umgefaerbt); }).Aktion([&](QWidget* Box) {
        Datei_Danach = Datei_Inhalt(QString::fromStdString(Gemeinsame_Datei()));
        Knopf_Druecken(Box, QStringLiteral("OK"));
    });
    Zug_Machen();

    QVERIFY(Helfer.Fertig());
    QCOMPARE(Helfer.Meldungen,
             QStringList{"Information|Der Spielstand im Netzwerk-Ordner setzt das Spiel nicht fort: Steine, die schon "
                         "auf dem Spielfeld lagen, fehlen oder haben eine andere Farbe.\n"
                         "Das Spiel ist auf diesem Rechner beendet."});
    Ende_Pruefen();
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));
    QVERIFY(Spielstand.Feld == Eigenes_Feld);
    QCOMPARE(Bild_Lesen(), Feld_Text(Eigenes_Feld));
    QCOMPARE(Datei_Inhalt(QString::fromStdString(Gemeinsame_Datei())), Datei_Danach);
    QVERIFY(!SpielEnde);
}

void TNetzwerk_Test::Nicht_Gespeicherter_Zug_Wird_Zurueckgenommen_data()
{
    QTest::addColumn<QString>("Ursache");
    QTest::addColumn<QString>("Fehlertext");
    QTest::newRow("Ordner_fehlt") << "Ordner_fehlt"
                                  << "Die Spielstand-Datei konnte nicht erstellt werden!";
#ifndef _WIN32
    QTest::newRow("Datentraeger_voll") << "Datentraeger_voll"
                                       << "Die Spielstand-Datei konnte nicht gespeichert werden!";
    QTest::newRow("schreibgeschuetzt") << "schreibgeschuetzt"
                                       << "Die Spielstand-Datei konnte nicht erstellt werden!";
    QTest::newRow("Lesepacht_des_Partners") << "Lesepacht_des_Partners"
                                            << "Die Spielstand-Datei konnte nicht erstellt werden!";
#endif
}

// The network folder has gone, the disk is full, the folder is mounted
// read-only, or in a group folder the partner, whose file it is, holds a read
// lease on it, which the save in place meets (tests/kern/Lesepacht_Test.cpp):
// the error box, then the move taken back with a word why, and no wait,
// whose first poll would read the record before the move.
void TNetzwerk_Test::Nicht_Gespeicherter_Zug_Wird_Zurueckgenommen()
{
    QFETCH(QString, Ursache);
    QFETCH(QString, Fehlertext);
    Netzwerk_Spiel_Starten();
    const QString Ordner = QDir::currentPath() + QStringLiteral("/netz");
    QVERIFY(QDir().mkpath(Ordner));
    Spielstand_Ablegen(Pfad_Kodieren(Ordner + '/' + Spielstand_Netzwerk), Vorher_Feld, Gelb, SpielArt_Netzwerk);
    const QByteArray Davor = Datei_Inhalt(Ordner + '/' + Spielstand_Netzwerk);
    Optionen.Spielstand_Ort_Netzwerk = Ordner + '/';
    std::optional<TKnapper_Datentraeger> Knapp;
    bool Eingehaengt = false;
#ifndef _WIN32
    std::optional<TLese_Pacht> Pacht;
    std::optional<TAls_Spieler1> Als_Spieler1;
#endif
    if (Ursache == "Ordner_fehlt") {
        Optionen.Spielstand_Ort_Netzwerk = QDir::currentPath() + QStringLiteral("/fehlt/");
    } else if (Ursache == "Datentraeger_voll") {
        Knapp.emplace(10);
        QVERIFY(Knapp->Gesetzt());
    } else if (Ursache == "schreibgeschuetzt") {
#ifndef _WIN32
        if (::geteuid() != 0)
            QSKIP("Nur root darf den Ordner schreibgeschützt einhängen");
#endif
        QCOMPARE(QProcess::execute("mount", {"--bind", Ordner, Ordner}), 0);
        Eingehaengt = true;
        QCOMPARE(QProcess::execute("mount", {"-o", "remount,bind,ro", Ordner}), 0);
    } else {
#ifndef _WIN32
        if (::geteuid() != 0)
            QSKIP("Nur root kann als Spieler der Gruppe speichern");
        // A sticky group folder with the partner's save in it, of the group.
        const QByteArray Ordner_Name = QFile::encodeName(Ordner);
        const QByteArray Datei_Name = QFile::encodeName(Ordner + '/' + Spielstand_Netzwerk);
        QCOMPARE(::chmod(QFile::encodeName(QDir::currentPath()), 0755), 0);
        QCOMPARE(::chown(Ordner_Name, 0, Gruppe), 0);
        QCOMPARE(::chmod(Ordner_Name, 03770), 0);
        QCOMPARE(::chown(Datei_Name, Spieler2, Gruppe), 0);
        QCOMPARE(::chmod(Datei_Name, 0660), 0);
        Pacht.emplace(Datei_Name.toStdString(), Spieler2, Spieler2);
        QVERIFY(Pacht->Gehalten());
        Als_Spieler1.emplace();
        QVERIFY(TAls_Spieler1::Gilt());
#endif
    }
    TDialog_Helfer Helfer;
    Helfer.Knopf(QStringLiteral("OK")).Knopf(QStringLiteral("OK"));
    Zug_Machen();
#ifndef _WIN32
    Als_Spieler1.reset();
    Pacht.reset();
#endif
    Knapp.reset();
    if (Eingehaengt)
        QCOMPARE(QProcess::execute("umount", {Ordner}), 0);

    QVERIFY(Helfer.Fertig());
    QCOMPARE(Helfer.Meldungen,
             QStringList({"Fehler|" + Fehlertext,
                          QStringLiteral("Information|Der Zug wurde nicht an den Mitspieler übergeben: Die "
                                         "Spielstand-Datei im Netzwerk-Ordner konnte nicht gespeichert werden.\n"
                                         "Der Stein wurde zurückgenommen; versuchen Sie den Zug noch einmal.")}));
    QVERIFY(!Warten_Fenster->isVisible());
    QVERIFY(Spielstand.Feld == Vorher_Feld);
    QCOMPARE(Bild_Lesen(), Feld_Text(Vorher_Feld));
    QCOMPARE(Spiel_Fenster->LetzterZug_Label->text(), QStringLiteral("Letzter Zug: Spalte -"));
    QCOMPARE(Spiel_Fenster->Spieler_Label->text(), QStringLiteral("Spieler: Gelb"));
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("1111111"));
    if (Ursache != "Ordner_fehlt")
        QCOMPARE(Datei_Inhalt(Ordner + '/' + Spielstand_Netzwerk), Davor);
}

// A network file whose record names the standard mode is a network game all
// the same: the joining move goes to it, and the standard save, another
// game, is left as it is.
void TNetzwerk_Test::Netzwerk_Datei_Mit_Standard_Spielart()
{
    Spiel_Starten(false);
    const std::string Normal = Pfad_Kodieren(Optionen.Spielstand_Ort + Spielstand_Normal);
    Spielstand_Ablegen(Normal, Feld_Nach_Zuegen("112233"), Gelb, SpielArt_Standard);
    const QByteArray Normal_Vorher = Datei_Inhalt(QString::fromStdString(Normal));
    Spielstand_Ablegen(Gemeinsame_Datei(), Feld_Nach_Zuegen("4"), Rot, SpielArt_Standard);
    Spiel_Fenster->NetzwerkSpiel1->trigger();
    QCOMPARE(SpielArt, SpielArt_Netzwerk);
    QCOMPARE(Spiel_Fenster->Spieler_Label->text(), QStringLiteral("Spieler: Rot"));

    TDialog_Helfer Helfer;
    Helfer.Aktion([](QWidget* Dialog) {
        QCOMPARE(Dialog, Warten_Fenster);
        Spielstand_Ablegen(Gemeinsame_Datei(), Feld_Nach_Zuegen("435"), Rot, SpielArt_Netzwerk);
    });
    Spiel_Fenster->Spalte3_Button->click();

    QVERIFY(Helfer.Fertig());
    QCOMPARE(Spiel_Fenster->Spieler_Label->text(), QStringLiteral("Spieler: Rot"));
    QVERIFY(Spielstand.Feld == Feld_Nach_Zuegen("435"));
    QCOMPARE(Datei_Inhalt(QString::fromStdString(Normal)), Normal_Vorher);
}

// Two machines that started a game at once through a folder that Syncthing
// keeps: one record lies in a conflict copy. A copy that appears during the
// wait is told once, naming the lost move, and the wait goes on; one that an
// earlier game left is not told: the first look of the windows made afresh
// takes the copies there as known.
void TNetzwerk_Test::Konfliktkopie_Einmal_Gemeldet()
{
    const std::string Ordner = Pfad_Kodieren(Optionen.Spielstand_Ort_Netzwerk);
    const std::string Alt = "KR - Spielstand - Netzwerk.sync-conflict-20260101-120000-ALTALTA.sav";
    const std::string Neu = "KR - Spielstand - Netzwerk.sync-conflict-20270104-233012-7QKJ3MA.sav";
    Spielstand_Ablegen(Ordner + Alt, Feld_Nach_Zuegen("1"), Rot, SpielArt_Netzwerk);
    Netzwerk_Spiel_Starten();
    TAbfragen Abfragen;
    TDialog_Helfer Helfer;
    bool Erste_Abfrage = false;
    bool Weiter_Abgefragt = false;
    Helfer
        .Aktion([&](QWidget*) {
            // Yellow's move in column 3 instead, as the other machine of
            // this colour saved it at the same time.
            Erste_Abfrage = Abfragen.Weitere_Abwarten(1);
            Spielstand_Ablegen(Ordner + Neu, Feld_Nach_Zuegen("1111173"), Rot, SpielArt_Netzwerk);
        })
        .Knopf(QStringLiteral("OK"))
        .Aktion([&](QWidget* Dialog) {
            QCOMPARE(Dialog, Warten_Fenster);
            Weiter_Abgefragt = Abfragen.Weitere_Abwarten(3 * Konfliktsuche_Abfragen);
            Partner_Schreiben(Partner_Feld);
        });
    Zug_Machen();

    QVERIFY(Helfer.Fertig());
    QVERIFY(Erste_Abfrage);
    QVERIFY(Weiter_Abgefragt);
    QCOMPARE(Helfer.Meldungen,
             QStringList{"Information|Beide Rechner haben zugleich im Netzwerk-Ordner gespeichert: Der Zug von "
                         "Spieler Gelb in Spalte 3 ist dabei verloren gegangen.\nDer Synchronisationsdienst hat ihn "
                         "in der Konfliktkopie „"
                         + QString::fromStdString(Neu) + "“ abgelegt."});
    Uebernahme_Pruefen();
}

KULLERREIHE_FENSTER_TEST(TNetzwerk_Test)
#include "Netzwerk_Test.moc"
