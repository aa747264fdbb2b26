#include "Fenster_Test.h"

#include "DateiStrg_Unit.h"
#include "Kullerreihe_Unit.h"
#include "NeuesSpiel_Unit.h"
#include "Warten_Unit.h"
#include "kern/Spielregeln.h"

#include <QElapsedTimer>
#include <QPushButton>

#include <chrono>
#include <filesystem>
#include <initializer_list>

// The test plays the partner machine itself: it writes the shared file while
// this machine's wait dialog polls it.
class TNetzwerk_Test : public QObject {
    Q_OBJECT
    // Every row starts the program's windows afresh.
    Q_CLASSINFO("Zeilen_Einzeln", "Letzter_Zug_Vor_Der_Meldung Lesefehler_Haelt_An Erster_Lesefehler_Vergeht")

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
    void Lesefehler_Haelt_An_data();
    void Lesefehler_Haelt_An();
    void Erster_Lesefehler_Vergeht_data();
    void Erster_Lesefehler_Vergeht();
    void Ja_Nach_Erstem_Lesefehler();
    void Zug_Waehrend_Frage_Nach_Lesefehler();
};

namespace {

const QString Frage = QStringLiteral("Bestätigen|Der Mitspieler hat noch nicht reagiert!\n"
                                     "Möchten Sie das Spiel jetzt abbrechen?");

std::string Gemeinsame_Datei()
{
    return Pfad_Kodieren(Optionen.Spielstand_Ort_Netzwerk + Spielstand_Netzwerk);
}

// Yellow's first move is always column 4.
const TFeld Eigenes_Feld = Feld_Nach_Zuegen("4");
// Red's answer in column 3, after column 1 has been filled without a line.
const TFeld Partner_Feld = Feld_Nach_Zuegen("41111113");
// Red's fourth disc in column 1.
const TFeld Partner_Gewinnt = Feld_Nach_Zuegen("41512121");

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

// A black disc in the empty bottom cell of column 1 shows whether the board
// is drawn again from the record.
void Markieren()
{
    Spiel_Fenster->Spielfeld->Brush_Color(Qt::black);
    Spiel_Fenster->Spielfeld->Ellipse(1, 156, 29, 184);
}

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
    QCOMPARE(Scheibe(3, 5), QColor(Qt::red));
    QCOMPARE(Scheibe(1, 0), QColor(Qt::yellow));
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0111111"));
    QVERIFY(!SpielEnde);
}

void Lesefehler_Pruefen(const std::function<void()>& Verderben, TFehler_Code Code, const QString& Text)
{
    Spiel_Starten(true);
    TAbfragen Abfragen;
    TDialog_Helfer Helfer;
    bool Takt_Lief = true;
    int Abfragen_Waehrend_Fehler = -1;
    Helfer
        .Aktion([&](QWidget*) {
            Markieren();
            Verderben();
        })
        .Aktion([&](QWidget* Box) {
            const int Vorher = Abfragen.Anzahl();
            QTest::qWait(1200);
            Takt_Lief = Warten_Fenster->Timer->isActive();
            Abfragen_Waehrend_Fehler = Abfragen.Anzahl() - Vorher;
            Knopf_Druecken(Box, QStringLiteral("OK"));
        });
    Zug_Machen();

    QVERIFY(Helfer.Fertig());
    QCOMPARE(Helfer.Meldungen, QStringList{"Fehler|" + Text});
    QVERIFY2(!Takt_Lief, "Der Takt lief während des Fehlerkastens");
    QCOMPARE(Abfragen_Waehrend_Fehler, 0);
    // The failure is held back for the first three polls and reported by the
    // fourth, which ends the wait: no poll follows the one that showed the box.
    QCOMPARE(Abfragen.Anzahl(), 4);
    Ende_Pruefen();
    QCOMPARE(Fehler, Code);
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));
    QCOMPARE(Scheibe(1, 5), QColor(Qt::black));
    QVERIFY(Spielstand.Feld == Eigenes_Feld);
    QVERIFY(!SpielEnde);
}

// The answer "Ja" given with the partner's move already read during the
// question.
void Ja_Nach_Uebernahme(const TFeld& Feld, const QStringList& Meldungen_Danach)
{
    Spiel_Starten(true);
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
    QCOMPARE(Scheibe(1, 5), QColor(Qt::red));
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));
}

}

void TNetzwerk_Test::Zug_Des_Partners()
{
    Spiel_Starten(true);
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
            std::filesystem::last_write_time(Gemeinsame_Datei(), Zeit + std::chrono::hours(1));
        },
        TFehler_Code::Geaendert, QStringLiteral("Die Spielstand-Datei wurde geändert!"));
}

void TNetzwerk_Test::Ja_Vor_Dem_Zug()
{
    Spiel_Starten(true);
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
    QCOMPARE(Scheibe(1, 5), QColor(Qt::white));
    QCOMPARE(Scheibe(4, 5), QColor(Qt::yellow));
    QVERIFY(Spielstand.Feld == Eigenes_Feld);
    QVERIFY(!SpielEnde);
    QCOMPARE(Gemeinsam_Lesen().AmZug, Rot);
    const int Abfragen_Bisher = Abfragen.Anzahl();
    QTest::qWait(700);
    QCOMPARE(Abfragen.Anzahl(), Abfragen_Bisher);
}

void TNetzwerk_Test::Nein_Ohne_Zug()
{
    Spiel_Starten(true);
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
    Spiel_Starten(true);
    TAbfragen Abfragen;
    TDialog_Helfer Helfer;
    bool Angekommen = false;
    bool Offen = false;
    bool Takt_Aus = false;
    Helfer.Aktion([](QWidget*) { Spaeter([] { Warten_Fenster->close(); }); }).Aktion([&](QWidget* Box) {
        Partner_Schreiben(Partner_Feld);
        Angekommen = QTest::qWaitFor([] { return Warten_Ende; }, 3000);
        QTest::qWait(700);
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
    Ja_Nach_Uebernahme(Partner_Feld, {});
    QVERIFY(!SpielEnde);
}

void TNetzwerk_Test::Gewinn_Waehrend_Frage_Ja()
{
    Ja_Nach_Uebernahme(Partner_Gewinnt, {QStringLiteral("Information|Spieler Rot hat gewonnen!")});
    QCOMPARE(Scheibe(1, 2), QColor(Qt::red));
    QVERIFY(SpielEnde);
}

void TNetzwerk_Test::Andere_SpielArt()
{
    Spiel_Starten(true);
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
    Spiel_Starten(true);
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

namespace {

// What a partner's write in progress, or a fault, leaves in the shared file.
enum class TStoerung { Falsche_Zeit, Leer, Verzeichnis };

void Stoeren(TStoerung Stoerung)
{
    const std::filesystem::path Datei = Gemeinsame_Datei();
    switch (Stoerung) {
    case TStoerung::Falsche_Zeit:
        std::filesystem::last_write_time(Datei, std::filesystem::last_write_time(Datei) + std::chrono::hours(1));
        break;
    case TStoerung::Leer: std::filesystem::resize_file(Datei, 0); break;
    case TStoerung::Verzeichnis:
        std::filesystem::remove(Datei);
        std::filesystem::create_directory(Datei);
        break;
    }
}

// A sound record in the shared file again, whatever was in its place.
void Ersetzen(const TFeld& Feld, char AmZug)
{
    std::filesystem::remove(Gemeinsame_Datei());
    Spielstand_Ablegen(Gemeinsame_Datei(), Feld, AmZug, SpielArt_Netzwerk);
}

QString Wartezustand()
{
    return QStringLiteral("offen %1, Kasten %2, Takt %3, Warten_Ende %4, Fehler %5")
        .arg(int(Warten_Fenster->isVisible()))
        .arg(int(QApplication::activeModalWidget() != Warten_Fenster))
        .arg(int(Warten_Fenster->Timer->isActive()))
        .arg(int(Warten_Ende))
        .arg(int(Fehler));
}

// Just after a poll that did not end the wait: the dialog open with nothing
// over it, the timer running again, no failure.
const QString Wartet_Weiter = QStringLiteral("offen 1, Kasten 0, Takt 1, Warten_Ende 0, Fehler 0");

void Stoerungen_Eintragen()
{
    QTest::addColumn<TStoerung>("Stoerung");
    QTest::addColumn<int>("Code");
    QTest::addColumn<QString>("Text");
    QTest::newRow("falsche_Zeit") << TStoerung::Falsche_Zeit << int(TFehler_Code::Geaendert)
                                  << QStringLiteral("Die Spielstand-Datei wurde geändert!");
    QTest::newRow("leer") << TStoerung::Leer << int(TFehler_Code::Lesen)
                          << QStringLiteral("Die Spielstand-Datei konnte nicht gelesen werden!");
    QTest::newRow("Verzeichnis") << TStoerung::Verzeichnis << int(TFehler_Code::Oeffnen)
                                 << QStringLiteral("Die Spielstand-Datei konnte nicht geöffnet werden!");
}

}

// Each row runs in a process of its own (Zeilen_Einzeln).
void TNetzwerk_Test::Lesefehler_Haelt_An_data()
{
    Stoerungen_Eintragen();
}

// The partner's move is in the file, but the file stays broken: the first
// three polls go on waiting without a word, the fourth, 1.5 s after the first,
// reports the failure and ends the wait.
void TNetzwerk_Test::Lesefehler_Haelt_An()
{
    QFETCH(TStoerung, Stoerung);
    QFETCH(int, Code);
    QFETCH(QString, Text);
    Spiel_Starten(true);
    TAbfragen Abfragen;
    TDialog_Helfer Helfer;
    QStringList Davor;
    QElapsedTimer Seit_Erster;
    qint64 Abstand = 0;
    QString Bei_Meldung;
    QObject::connect(Warten_Fenster->Timer, &QTimer::timeout, &Helfer, [&] {
        if (Abfragen.Anzahl() > 3)
            return;
        Davor << Wartezustand();
        if (Abfragen.Anzahl() == 1)
            Seit_Erster.start();
    });
    Helfer
        .Aktion([&](QWidget*) {
            Markieren();
            Partner_Schreiben(Partner_Feld);
            Stoeren(Stoerung);
        })
        .Aktion([&](QWidget* Box) {
            Abstand = Seit_Erster.nsecsElapsed();
            Bei_Meldung = QStringLiteral("Abfragen %1, offen %2, Takt %3, Fehler %4")
                              .arg(Abfragen.Anzahl())
                              .arg(int(Warten_Fenster->isVisible()))
                              .arg(int(Warten_Fenster->Timer->isActive()))
                              .arg(int(Fehler));
            Knopf_Druecken(Box, QStringLiteral("OK"));
        });
    Zug_Machen();

    QVERIFY(Helfer.Fertig());
    QCOMPARE(Davor, QStringList({Wartet_Weiter, Wartet_Weiter, Wartet_Weiter}));
    QCOMPARE(Helfer.Meldungen, QStringList{"Fehler|" + Text});
    // The fourth poll shows the box while it runs: three polls have finished
    // before it, the timer is off and Fehler already holds the code. Three
    // gaps of at least 500 ms lie between the first poll's end and the box;
    // the window counts from the first poll's start.
    QCOMPARE(Bei_Meldung, QStringLiteral("Abfragen 3, offen 1, Takt 0, Fehler %1").arg(Code));
    QVERIFY2(Abstand >= 1'498'500'000, qPrintable(QStringLiteral("Abstand %1 ms").arg(Abstand / 1e6)));
    QCOMPARE(Abfragen.Anzahl(), 4);
    Ende_Pruefen();
    QCOMPARE(int(Fehler), Code);
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));
    QCOMPARE(Scheibe(1, 5), QColor(Qt::black));
    QVERIFY(Spielstand.Feld == Eigenes_Feld);
    QVERIFY(!SpielEnde);
    QTest::qWait(700);
    QCOMPARE(Abfragen.Anzahl(), 4);
}

void TNetzwerk_Test::Erster_Lesefehler_Vergeht_data()
{
    Stoerungen_Eintragen();
}

// A read that succeeds after three failed ones clears them: the three failures
// that follow are held back again, although the last of them comes 3 s after
// the first failure, and the partner's move that follows is taken over.
void TNetzwerk_Test::Erster_Lesefehler_Vergeht()
{
    QFETCH(TStoerung, Stoerung);
    Spiel_Starten(true);
    TAbfragen Abfragen;
    TDialog_Helfer Helfer;
    QStringList Zustaende;
    QObject::connect(Warten_Fenster->Timer, &QTimer::timeout, &Helfer, [&] {
        if (Abfragen.Anzahl() > 7)
            return;
        Zustaende << Wartezustand();
        if (Abfragen.Anzahl() == 3)
            Ersetzen(Eigenes_Feld, Rot);
        else if (Abfragen.Anzahl() == 4)
            Stoeren(Stoerung);
        else if (Abfragen.Anzahl() == 7)
            Ersetzen(Partner_Feld, Gelb);
    });
    Helfer.Aktion([&](QWidget*) { Stoeren(Stoerung); });
    Zug_Machen();

    QVERIFY(Helfer.Fertig());
    QCOMPARE(Zustaende, QStringList(7, Wartet_Weiter));
    QCOMPARE(Helfer.Meldungen, QStringList());
    QCOMPARE(Abfragen.Anzahl(), 8);
    Abfragen.Abstaende_Pruefen();
    Uebernahme_Pruefen();
}

// Giving up right after a failure that was held back: no failure has been
// shown, so the wait ends as any "Ja" without the partner's move. The next
// wait holds its own first failure back again.
void TNetzwerk_Test::Ja_Nach_Erstem_Lesefehler()
{
    Spiel_Starten(true);
    TAbfragen Abfragen;
    TDialog_Helfer Helfer;
    QString Nach_Erster;
    QString Bei_Frage;
    QObject::connect(Warten_Fenster->Timer, &QTimer::timeout, &Helfer, [&] {
        if (Abfragen.Anzahl() != 1)
            return;
        Nach_Erster = Wartezustand();
        Spaeter([] { Warten_Fenster->Abbrechen_Button->click(); });
    });
    Helfer
        .Aktion([](QWidget*) {
            Markieren();
            Stoeren(TStoerung::Falsche_Zeit);
        })
        .Aktion([&](QWidget* Box) {
            Bei_Frage = QStringLiteral("Abfragen %1, Fehler %2").arg(Abfragen.Anzahl()).arg(int(Fehler));
            Knopf_Druecken(Box, QStringLiteral("&Ja"));
        });
    Zug_Machen();

    QVERIFY(Helfer.Fertig());
    QCOMPARE(Nach_Erster, Wartet_Weiter);
    QCOMPARE(Bei_Frage, QStringLiteral("Abfragen 1, Fehler 0"));
    QCOMPARE(Helfer.Meldungen, QStringList{Frage});
    Ende_Pruefen();
    QCOMPARE(Fehler, TFehler_Code::Kein);
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));
    QCOMPARE(Scheibe(1, 5), QColor(Qt::white));
    QVERIFY(Spielstand.Feld == Eigenes_Feld);
    QVERIFY(!SpielEnde);
    QTest::qWait(700);
    QCOMPARE(Abfragen.Anzahl(), 1);

    Ersetzen(Partner_Feld, Gelb);
    Spiel_Fenster->NetzwerkSpiel1->trigger();
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0111111"));
    TDialog_Helfer Naechste;
    int Abfragen_Vor_Meldung = -1;
    Naechste.Aktion([](QWidget*) { Stoeren(TStoerung::Falsche_Zeit); }).Aktion([&](QWidget* Box) {
        Abfragen_Vor_Meldung = Abfragen.Anzahl() - 1;
        Knopf_Druecken(Box, QStringLiteral("OK"));
    });
    Zug_Machen();

    QVERIFY(Naechste.Fertig());
    QCOMPARE(Naechste.Meldungen, QStringList{QStringLiteral("Fehler|Die Spielstand-Datei wurde geändert!")});
    QCOMPARE(Abfragen_Vor_Meldung, 3);
    QCOMPARE(Abfragen.Anzahl(), 5);
    QCOMPARE(Fehler, TFehler_Code::Geaendert);
}

// The question opens after a failure that was held back, and the partner's
// move arrives while it is open: "Nein" lets the dialog close with the move.
void TNetzwerk_Test::Zug_Waehrend_Frage_Nach_Lesefehler()
{
    Spiel_Starten(true);
    TAbfragen Abfragen;
    TDialog_Helfer Helfer;
    QString Nach_Erster;
    bool Angekommen = false;
    bool Offen = false;
    QObject::connect(Warten_Fenster->Timer, &QTimer::timeout, &Helfer, [&] {
        if (Abfragen.Anzahl() != 1)
            return;
        Nach_Erster = Wartezustand();
        Spaeter([] { Warten_Fenster->Abbrechen_Button->click(); });
    });
    Helfer.Aktion([](QWidget*) { Stoeren(TStoerung::Leer); }).Aktion([&](QWidget* Box) {
        Ersetzen(Partner_Feld, Gelb);
        Angekommen = QTest::qWaitFor([] { return Warten_Ende; }, 3000);
        Offen = Box->isVisible() && Warten_Fenster->isVisible();
        Knopf_Druecken(Box, QStringLiteral("&Nein"));
    });
    Zug_Machen();

    QVERIFY(Helfer.Fertig());
    QCOMPARE(Nach_Erster, Wartet_Weiter);
    QVERIFY(Angekommen);
    QVERIFY(Offen);
    QCOMPARE(Helfer.Meldungen, QStringList{Frage});
    QCOMPARE(Abfragen.Anzahl(), 2);
    Uebernahme_Pruefen();
}

KULLERREIHE_FENSTER_TEST(TNetzwerk_Test)
#include "Netzwerk_Test.moc"
