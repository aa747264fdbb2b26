// What a screen reader is told, read through Qt's accessibility interfaces:
// the names, roles, descriptions and actions of the main window. The events
// need a platform that carries them; tests/zugang/ checks them on the
// AT-SPI bus.
#include "Fenster_Hilfen.h"

#include "DateiStrg_Unit.h"
#include "Info_Unit.h"
#include "Kullerreihe_Unit.h"
#include "NeuesSpiel_Unit.h"
#include "Optionen_Unit.h"
#include "Steuerelemente.h"

#include <QAccessible>
#include <QDir>
#include <QElapsedTimer>

namespace {

const QString Sav_Normal = QStringLiteral("KR - Spielstand - Normal.sav");

QAccessibleInterface* Zugang(QObject* Objekt)
{
    return QAccessible::queryAccessibleInterface(Objekt);
}

QString Beschreibung(QObject* Objekt)
{
    return Zugang(Objekt)->text(QAccessible::Description);
}

QString Brett()
{
    return Beschreibung(Spiel_Fenster->Spielfeld);
}

// The description of each column button, "voll" as 'v', none as '-'.
QString Knopf_Beschreibungen()
{
    QString Text;
    for (int Spalte = 0; Spalte < 7; ++Spalte) {
        const QString Eine = Beschreibung(Spiel_Fenster->Spalte_Button(Spalte));
        Text += Eine.isEmpty() ? '-' : Eine == QStringLiteral("voll") ? 'v' : '?';
    }
    return Text;
}

const QString Leeres_Brett = QStringLiteral("Spalte 1: leer; Spalte 2: leer; Spalte 3: leer; Spalte 4: leer; "
                                            "Spalte 5: leer; Spalte 6: leer; Spalte 7: leer");

}

class TZugang_Test : public QObject {
    Q_OBJECT

private slots:
    void Namen_Und_Rollen();
    void Beschreibung_Nach_Zuegen();
    void Beschreibung_Folgt_Dem_Bild();
    void Druecken_Kehrt_Sofort_Zurueck();
    void Ansagen_Eines_Spiels();
    void Ansagen_Ohne_Spiel_Und_Nach_Dem_Laden();
    void Ansage_Wartet_Auf_Das_Aktive_Fenster();
    void Ansage_Bleibt_Fuenf_Sekunden();
    void Eine_Betaetigung_Ein_Stein();
    void Verteilte_Betaetigung_Ein_Stein();
    void Verweise_Mit_Der_Tastatur();
    void Optionen_Benannt();
};

void TZugang_Test::Namen_Und_Rollen()
{
    Spiel_Starten();
    for (int Spalte = 0; Spalte < 7; ++Spalte) {
        QAccessibleInterface* const Knopf = Zugang(Spiel_Fenster->Spalte_Button(Spalte));
        QCOMPARE(Knopf->role(), QAccessible::Button);
        QCOMPARE(Knopf->text(QAccessible::Name), QStringLiteral("Spalte %1").arg(Spalte + 1));
        QCOMPARE(Knopf->text(QAccessible::Description), QString());
        QCOMPARE(Knopf->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        QVERIFY(!Knopf->state().disabled);
    }
    QAccessibleInterface* const Feld = Zugang(Spiel_Fenster->Spielfeld);
    QCOMPARE(Feld->role(), QAccessible::Graphic);
    QCOMPARE(Feld->text(QAccessible::Name), QStringLiteral("Spielfeld"));
    QCOMPARE(Feld->text(QAccessible::Description), Leeres_Brett);
    // The labels say what they show.
    QCOMPARE(Zugang(Spiel_Fenster->LetzterZug_Label)->text(QAccessible::Name), QStringLiteral("Letzter Zug: Spalte -"));
    QCOMPARE(Zugang(Spiel_Fenster->Spieler_Label)->text(QAccessible::Name), QStringLiteral("Spieler: Gelb"));
}

// Full columns say "voll", also once the game is over; a column closed only
// because the game is over does not.
void TZugang_Test::Beschreibung_Nach_Zuegen()
{
    Spiel_Starten();
    QCOMPARE(Brett(), Leeres_Brett);
    QCOMPARE(Knopf_Beschreibungen(), QStringLiteral("-------"));

    for (int Wurf = 0; Wurf < 6; ++Wurf)
        Klicken(6);
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("1111110"));
    QCOMPARE(Knopf_Beschreibungen(), QStringLiteral("------v"));
    Klicken(2);
    QCOMPARE(Brett(), QStringLiteral("Spalte 1: leer; Spalte 2: leer; Spalte 3: Gelb; Spalte 4: leer; Spalte 5: leer; "
                                     "Spalte 6: leer; Spalte 7: Gelb, Rot, Gelb, Rot, Gelb, Rot"));

    // Rot 4, Gelb 3, Rot 4, Gelb 3, Rot 4, Gelb 3: four yellow in column 3.
    TDialog_Helfer Helfer;
    Helfer.Knopf(QStringLiteral("OK"));
    for (const int Spalte : {3, 2, 3, 2, 3, 2})
        Spiel_Fenster->Spalte_Button(Spalte)->click();
    QVERIFY(Helfer.Warten_Bis_Fertig());
    QCOMPARE(Helfer.Meldungen, QStringList{"Information|Spieler Gelb hat gewonnen!"});
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));
    QCOMPARE(Knopf_Beschreibungen(), QStringLiteral("------v"));
    QCOMPARE(Brett(), QStringLiteral("Spalte 1: leer; Spalte 2: leer; Spalte 3: Gelb, Gelb, Gelb, Gelb; "
                                     "Spalte 4: Rot, Rot, Rot; Spalte 5: leer; Spalte 6: leer; "
                                     "Spalte 7: Gelb, Rot, Gelb, Rot, Gelb, Rot"));

    // A new game empties the board and its description.
    TDialog_Helfer Neu;
    Neu.Knopf(QStringLiteral("&Ja")).Aktion([](QWidget* Dialog) { NeuesSpiel_Waehlen(Dialog, false, false); });
    Spiel_Fenster->NeuesSpiel_Button->click();
    QVERIFY(Neu.Warten_Bis_Fertig());
    QCOMPARE(Brett(), Leeres_Brett);
    QCOMPARE(Knopf_Beschreibungen(), QStringLiteral("-------"));
}

// The description tells the picture: a loaded game once it is drawn, a board
// that a failed load left as it was, a cell changed without a redraw as it
// still shows, and a mark that is no colour as the colour it is drawn in.
void TZugang_Test::Beschreibung_Folgt_Dem_Bild()
{
    Spiel_Starten();
    Optionen.Spielstand_Ort = QDir::currentPath() + '/';
    const TFeld Gespeichert = Feld_Aus({
        "X......",
        "O......",
        "X......",
        "O......",
        "X...O..",
        "O..XX..",
    });
    Spielstand_Ablegen(Pfad_Kodieren(Optionen.Spielstand_Ort + Sav_Normal), Gespeichert, Rot, SpielArt_Standard);
    const QString Geladen = QStringLiteral("Spalte 1: Rot, Gelb, Rot, Gelb, Rot, Gelb; Spalte 2: leer; Spalte 3: leer; "
                                           "Spalte 4: Gelb; Spalte 5: Gelb, Rot; Spalte 6: leer; Spalte 7: leer");
    Spiel_Fenster->StandardSpiel1->trigger();
    QCOMPARE(Brett(), Geladen);
    QCOMPARE(Knopf_Beschreibungen(), QStringLiteral("v------"));

    // A file that is too short is refused and nothing is drawn.
    QFile Datei(Optionen.Spielstand_Ort + Sav_Normal);
    QVERIFY(Datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Datei.close();
    TDialog_Helfer Helfer;
    Helfer.Knopf(QStringLiteral("OK"));
    Spiel_Fenster->StandardSpiel1->trigger();
    QVERIFY(Helfer.Warten_Bis_Fertig());
    QCOMPARE(Helfer.Meldungen.size(), 1);
    QCOMPARE(Brett(), Geladen);

    // Changed in the data only: the screen still shows the empty cell.
    Spielstand.Feld[Zelle(6, 5)] = Gelb;
    Spiel_Fenster->Spielfeld_Aktualisieren(5, 5);
    QCOMPARE(Brett(), Geladen);

    // Drawn after a red disc, '?' shows red.
    Spielstand.Feld[Zelle(4, 3)] = '?';
    Spiel_Fenster->Spielfeld_Aktualisieren(4, 4);
    Spiel_Fenster->Spielfeld_Aktualisieren(4, 3);
    QCOMPARE(Mitte(4, 3), QColor(Qt::red));
    QCOMPARE(Brett(), QStringLiteral("Spalte 1: Rot, Gelb, Rot, Gelb, Rot, Gelb; Spalte 2: leer; Spalte 3: leer; "
                                     "Spalte 4: Gelb; Spalte 5: Gelb, Rot, Rot; Spalte 6: leer; Spalte 7: leer"));
}

// The press action only queues the click: a message box that the move opens
// does not hold up the screen reader's call.
void TZugang_Test::Druecken_Kehrt_Sofort_Zurueck()
{
    Spiel_Starten();
    for (int Zeile = 3; Zeile < 6; ++Zeile)
        Spielstand.Feld[Zelle(2, Zeile)] = Gelb;
    Spiel_Fenster->Spielfeld_Aktualisieren(10, 0);
    QAccessibleActionInterface* const Aktion = Zugang(Spiel_Fenster->Spalte_Button(2))->actionInterface();
    TDialog_Helfer Helfer;
    Helfer.Knopf(QStringLiteral("OK"));
    Aktion->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(Helfer.Meldungen.isEmpty());
    QCOMPARE(Spielstand.Feld[Zelle(2, 2)], Leer);
    QVERIFY(Helfer.Warten_Bis_Fertig());
    QCOMPARE(Helfer.Meldungen, QStringList{"Information|Spieler Gelb hat gewonnen!"});
    QCOMPARE(Spielstand.Feld[Zelle(2, 2)], Gelb);

    // A disabled button does nothing.
    Aktion->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(50);
    QCOMPARE(Spielstand.Feld[Zelle(2, 1)], Leer);
}

const QString Start_Gelb = QStringLiteral(
    "Gelb beginnt. Mit den Tasten 1 bis 7 werfen Sie einen Stein in die Spalte mit dieser Nummer.");

// Each drop is told with its row from the bottom and who is next, a full
// column and the end of the game too; a key that drops nothing says why.
void TZugang_Test::Ansagen_Eines_Spiels()
{
    TAnsagen_Hoerer Hoerer;
    Spiel_Starten();
    QTRY_COMPARE(Hoerer.Texte, QStringList{Start_Gelb});
    QStringList Soll{Start_Gelb};
    // In the active window each text is shown at once.
    Spiel_Fenster->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Spiel_Fenster));

    Taste_Druecken(4);
    Soll << "Gelb in Spalte 4, Reihe 1. Rot ist am Zug.";
    QTRY_COMPARE(Hoerer.Texte, Soll);
    // Column 7 filled by clicks: red, yellow, ... from the bottom.
    const char* Farben[] = {"Rot", "Gelb"};
    for (int Reihe = 1; Reihe <= 6; ++Reihe) {
        Klicken(6);
        Soll << QStringLiteral("%1 in Spalte 7, Reihe %2.%3 %4 ist am Zug.")
                    .arg(Farben[(Reihe + 1) % 2], QString::number(Reihe),
                         Reihe == 6 ? QStringLiteral(" Spalte 7 ist voll.") : QString(), Farben[Reihe % 2]);
    }
    QTRY_COMPARE(Hoerer.Texte, Soll);
    Taste_Druecken(7);
    Soll << "Spalte 7 ist voll.";
    QTRY_COMPARE(Hoerer.Texte, Soll);

    // Red 3, yellow 4 three times: four yellow in column 4. The win is told
    // before its message box opens.
    QStringList Bei_Der_Meldung;
    TDialog_Helfer Helfer;
    Helfer.Aktion([&](QWidget* Box) {
        Bei_Der_Meldung = Hoerer.Texte;
        Knopf_Druecken(Box, QStringLiteral("OK"));
    });
    for (const int Spalte : {3, 4, 3, 4, 3, 4})
        Taste_Druecken(Spalte);
    QVERIFY(Helfer.Warten_Bis_Fertig());
    Soll << "Rot in Spalte 3, Reihe 1. Gelb ist am Zug."
         << "Gelb in Spalte 4, Reihe 2. Rot ist am Zug."
         << "Rot in Spalte 3, Reihe 2. Gelb ist am Zug."
         << "Gelb in Spalte 4, Reihe 3. Rot ist am Zug."
         << "Rot in Spalte 3, Reihe 3. Gelb ist am Zug."
         << "Gelb in Spalte 4, Reihe 4. Gelb hat gewonnen.";
    QTRY_COMPARE(Hoerer.Texte, Soll);
    QCOMPARE(Bei_Der_Meldung.value(Bei_Der_Meldung.size() - 1), Soll.constLast());
    Taste_Druecken(1);
    Soll << "Das Spiel ist zu Ende.";
    QTRY_COMPARE(Hoerer.Texte, Soll);
    // Other keys say nothing.
    QTest::keyClick(Spiel_Fenster, 'a');
    QTest::keyClick(Spiel_Fenster, '8');
    QTest::qWait(50);
    QCOMPARE(Hoerer.Texte, Soll);
}

void TZugang_Test::Ansagen_Ohne_Spiel_Und_Nach_Dem_Laden()
{
    TAnsagen_Hoerer Hoerer;
    Fenster_Anlegen();
    TDialog_Helfer Helfer;
    Helfer.Knopf(QStringLiteral("&Abbrechen")).Knopf(QStringLiteral("&Nein"));
    Spiel_Fenster->show();
    QVERIFY(Helfer.Warten_Bis_Fertig());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    Taste_Druecken(1);
    QTRY_COMPARE(Hoerer.Texte, QStringList{"Es läuft kein Spiel."});

    Optionen.Spielstand_Ort = QDir::currentPath() + '/';
    Spielstand_Ablegen(Pfad_Kodieren(Optionen.Spielstand_Ort + Sav_Normal),
                       Feld_Aus({
                           ".......",
                           ".......",
                           ".......",
                           "X......",
                           "O......",
                           "X..O...",
                       }),
                       Gelb, SpielArt_Standard);
    Spiel_Fenster->StandardSpiel1->trigger();
    QTRY_COMPARE(Hoerer.Texte,
                 (QStringList{"Es läuft kein Spiel.", "Spiel geladen: Spalte 1: Gelb, Rot, Gelb; Spalte 4: Rot; "
                                                      "die anderen Spalten sind leer. Gelb ist am Zug."}));
    // A load that fails says nothing more than its message.
    QFile::remove(Optionen.Spielstand_Ort + Sav_Normal);
    TDialog_Helfer Fehlt;
    Fehlt.Knopf(QStringLiteral("OK"));
    Spiel_Fenster->StandardSpiel1->trigger();
    QVERIFY(Fehlt.Warten_Bis_Fertig());
    QTest::qWait(50);
    QCOMPARE(Hoerer.Texte.size(), 2);
}

namespace {

// The main window's activation and its notifications, in order, each with its
// time since the record began: "aktiviert" once the window has its
// activation, "Fokus" when the activation gives its control the focus,
// "gezeigt <Text>" and "verborgen <Text>" for a notification.
class TAnsage_Protokoll : public QObject {
public:
    TAnsage_Protokoll()
    {
        Uhr.start();
        QCoreApplication::instance()->installEventFilter(this);
    }

    QStringList Folge() const
    {
        QStringList Folge;
        for (const TEintrag& Eintrag : Eintraege)
            Folge << Eintrag.Was;
        return Folge;
    }
    // The time of the first entry so named, -1 for none.
    qint64 Zeit(const QString& Was) const
    {
        for (const TEintrag& Eintrag : Eintraege)
            if (Eintrag.Was == Was)
                return Eintrag.Zeit;
        return -1;
    }
    qint64 Jetzt() const { return Uhr.elapsed(); }
    void Leeren() { Eintraege.clear(); }

protected:
    bool eventFilter(QObject* Objekt, QEvent* Ereignis) override
    {
        if (!Objekt->isWidgetType())
            return false;
        auto* const Widget = static_cast<QWidget*>(Objekt);
        switch (Ereignis->type()) {
        case QEvent::ActivationChange:
            if (Widget == Spiel_Fenster && Spiel_Fenster->isActiveWindow())
                Notieren(QStringLiteral("aktiviert"));
            break;
        case QEvent::FocusIn:
            if (Widget->window() == Spiel_Fenster
                && static_cast<QFocusEvent*>(Ereignis)->reason() == Qt::ActiveWindowFocusReason)
                Notieren(QStringLiteral("Fokus"));
            break;
        case QEvent::Show:
        case QEvent::Hide:
            if (QAccessibleInterface* const Zugang = QAccessible::queryAccessibleInterface(Objekt);
                Zugang && Zugang->role() == QAccessible::Notification)
                Notieren((Ereignis->type() == QEvent::Show ? QStringLiteral("gezeigt ") : QStringLiteral("verborgen "))
                         + Zugang->text(QAccessible::Name));
            break;
        default: break;
        }
        return false;
    }

private:
    void Notieren(const QString& Was) { Eintraege.append({Was, Uhr.elapsed()}); }

    struct TEintrag {
        QString Was;
        qint64 Zeit;
    };
    QList<TEintrag> Eintraege;
    QElapsedTimer Uhr;
};

// Another window of the desktop takes the activation from the main window.
void Anderes_Fenster_Aktivieren(QWidget& Anderes)
{
    Anderes.show();
    Anderes.activateWindow();
    QTRY_VERIFY(Anderes.isActiveWindow());
    // What the main window's last activation queued has been shown.
    QTest::qWait(50);
}

// The offscreen platform leaves the new-game dialog active once it is hidden.
void Hauptfenster_Aktivieren()
{
    Spiel_Fenster->activateWindow();
    QTRY_VERIFY(Spiel_Fenster->isActiveWindow());
}

}

// A move made while the main window is not active (the partner's move after
// the wait dialog has closed, say) is told only once the window is active
// again, and after the activation with the focus it brings, which the
// screen reader announces and would cut the text short with; without the
// activation, a second later. Faults held: the wait for the active window
// dropped or cut short, the texts shown inside the activation instead of
// after it, and a wait without end.
void TZugang_Test::Ansage_Wartet_Auf_Das_Aktive_Fenster()
{
    Spiel_Starten();
    Hauptfenster_Aktivieren();
    QWidget Anderes;
    Anderes.resize(100, 100);
    TAnsage_Protokoll Protokoll;
    Anderes_Fenster_Aktivieren(Anderes);
    Protokoll.Leeren();
    const QString Erster = QStringLiteral("gezeigt Gelb in Spalte 4, Reihe 1. Rot ist am Zug.");
    const QString Zweiter = QStringLiteral("gezeigt Rot in Spalte 4, Reihe 2. Gelb ist am Zug.");
    const qint64 Zug = Protokoll.Jetzt();
    Klicken(3);
    Klicken(3);
    QTest::qWait(300);
    // Shown by now only where the machine took a second for the 300 ms.
    if (Protokoll.Zeit(Erster) >= 0) {
        QVERIFY2(Protokoll.Zeit(Erster) - Zug >= 950, qPrintable(Protokoll.Folge().join('\n')));
        QSKIP("Die Maschine brauchte für 300 ms eine Sekunde");
    }
    QCOMPARE(Protokoll.Folge(), QStringList());
    Hauptfenster_Aktivieren();
    QTRY_COMPARE(Protokoll.Folge().filter(QStringLiteral("gezeigt ")), (QStringList{Erster, Zweiter}));
    QCOMPARE(Protokoll.Folge(), (QStringList{"aktiviert", "Fokus", Erster, Zweiter}));

    // Still inactive after a second: the text comes all the same.
    Anderes_Fenster_Aktivieren(Anderes);
    Protokoll.Leeren();
    const qint64 Dritter_Zug = Protokoll.Jetzt();
    Klicken(3);
    const QString Dritter = QStringLiteral("gezeigt Gelb in Spalte 4, Reihe 3. Rot ist am Zug.");
    QTRY_VERIFY_WITH_TIMEOUT(Protokoll.Zeit(Dritter) >= 0, 5000);
    QVERIFY2(Protokoll.Zeit(Dritter) - Dritter_Zug >= 950, qPrintable(QString::number(Protokoll.Zeit(Dritter))));
    QVERIFY(!Spiel_Fenster->isActiveWindow());
}

// A notification stays for five seconds, time for a screen reader that comes
// to the event late to find it, then hides, so that a review of the window
// does not find old texts. Faults held: hidden too soon, never hidden.
void TZugang_Test::Ansage_Bleibt_Fuenf_Sekunden()
{
    Spiel_Starten();
    Hauptfenster_Aktivieren();
    TAnsage_Protokoll Protokoll;
    const QString Text = QStringLiteral("Gelb in Spalte 4, Reihe 1. Rot ist am Zug.");
    Klicken(3);
    QTRY_VERIFY(Protokoll.Zeit("gezeigt " + Text) >= 0);
    QTRY_VERIFY_WITH_TIMEOUT(Protokoll.Zeit("verborgen " + Text) >= 0, 10000);
    // A coarse timer may fire 5 % early, and both times are whole
    // milliseconds.
    const qint64 Gezeigt = Protokoll.Zeit("verborgen " + Text) - Protokoll.Zeit("gezeigt " + Text);
    QVERIFY2(Gezeigt >= 4740, qPrintable(QString::number(Gezeigt)));
}

// Two pointer clicks and the press action, as a screen reader sends them for
// one click, drop one disc; single clicks and keys in a row each drop one.
void TZugang_Test::Eine_Betaetigung_Ein_Stein()
{
    Spiel_Starten();
    QToolButton* const Knopf = Spiel_Fenster->Spalte_Button(2);
    const auto Steine = [] {
        int Anzahl = 0;
        for (const char Zeichen : Spielstand.Feld)
            Anzahl += Zeichen != Leer;
        return Anzahl;
    };
    // A double click through the window, where Qt tells it from two clicks.
    const QPoint Mitte_Im_Fenster = Knopf->mapTo(Spiel_Fenster, Knopf->rect().center());
    QTest::mouseDClick(Spiel_Fenster->windowHandle(), Qt::LeftButton, {}, Mitte_Im_Fenster);
    QTRY_COMPARE(Steine(), 1);
    Zugang(Knopf)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(50);
    QCOMPARE(Steine(), 1);

    // A press action, then a click within the interval: one disc.
    QTest::qWait(TSpeedButton::Betaetigung_Abstand + 50);
    Zugang(Knopf)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(Steine(), 2);
    QTest::mouseClick(Knopf, Qt::LeftButton);
    QCOMPARE(Steine(), 2);

    // After the interval each way takes again.
    QTest::qWait(TSpeedButton::Betaetigung_Abstand + 50);
    Zugang(Knopf)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(Steine(), 3);
    QTest::qWait(TSpeedButton::Betaetigung_Abstand + 50);
    QTest::mouseClick(Knopf, Qt::LeftButton);
    QCOMPARE(Steine(), 4);

    // Single clicks and keys in a row: each one a disc.
    QTest::mouseClick(Knopf, Qt::LeftButton);
    QTest::mouseClick(Knopf, Qt::LeftButton);
    QCOMPARE(Steine(), 6);
    QToolButton* const Anderer = Spiel_Fenster->Spalte_Button(5);
    for (int Mal = 0; Mal < 3; ++Mal)
        Taste_Druecken(6);
    QCOMPARE(Steine(), 9);
    QTest::mouseClick(Anderer, Qt::LeftButton);
    QCOMPARE(Steine(), 10);
}

// A screen reader's pointer clicks and press action for one activation may
// come spread over a quarter of a second, not back to back: still one disc.
// Fault held: the interval cut short (to 50 ms, say). A machine too slow to
// keep the spread within the interval repeats the pair.
void TZugang_Test::Verteilte_Betaetigung_Ein_Stein()
{
    Spiel_Starten();
    const auto Steine = [] {
        int Anzahl = 0;
        for (const char Zeichen : Spielstand.Feld)
            Anzahl += Zeichen != Leer;
        return Anzahl;
    };
    const auto Drucken = [](QToolButton* Knopf) {
        Zugang(Knopf)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    const auto Zeiger = [](QToolButton* Knopf) { QTest::mouseClick(Knopf, Qt::LeftButton); };
    const struct {
        const char* Name;
        int Spalte;
        std::function<void(QToolButton*)> Erst, Dann;
    } Paare[] = {{"Druck, dann Zeiger", 2, Drucken, Zeiger}, {"Zeiger, dann Druck", 4, Zeiger, Drucken}};
    for (const auto& Paar : Paare) {
        QToolButton* const Knopf = Spiel_Fenster->Spalte_Button(Paar.Spalte);
        bool Geprueft = false;
        for (int Versuch = 0; Versuch < 5 && !Geprueft; ++Versuch) {
            QTest::qWait(TSpeedButton::Betaetigung_Abstand + 50);
            const int Vorher = Steine();
            QElapsedTimer Abstand;
            Abstand.start();
            Paar.Erst(Knopf);
            QTRY_COMPARE(Steine(), Vorher + 1);
            QTest::qWait(std::max(0, 250 - int(Abstand.elapsed())));
            Paar.Dann(Knopf);
            Geprueft = Abstand.elapsed() < 450;
            QTest::qWait(50);
            if (Geprueft)
                QVERIFY2(Steine() == Vorher + 1, Paar.Name);
        }
        QVERIFY2(Geprueft, Paar.Name);
    }
}

// The two links of "Info" are reached with Tab after OK, show the focus and
// open with Enter or Space; to a screen reader they are links with a press
// action. The dialog's description is its whole text.
void TZugang_Test::Verweise_Mit_Der_Tastatur()
{
    Spiel_Starten();
    QStringList Geoeffnet;
    QObject::connect(Info_Fenster->Homepage_Label, &TKlick_Label::clicked, [&] { Geoeffnet << "Homepage"; });
    QObject::connect(Info_Fenster->Mail_Label, &TKlick_Label::clicked, [&] { Geoeffnet << "Mail"; });

    TDialog_Helfer Helfer;
    Helfer.Aktion([&](QWidget* Dialog) {
        QCOMPARE(Dialog, Info_Fenster);
        TInfo_Fenster* const F = Info_Fenster;
        QCOMPARE(Zugang(F)->text(QAccessible::Description),
                 QStringLiteral("Kullerreihe, %1. Download: %2. Kontakt: %3. %4")
                     .arg(F->Version->text(), F->Homepage_Label->text(), F->Mail_Label->text(), F->Copyright->text()));
        QTRY_COMPARE(QApplication::focusWidget(), F->OKButton);
        const QImage Ohne_Fokus = F->Homepage_Label->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), F->Homepage_Label);
        QVERIFY(F->Homepage_Label->grab().toImage() != Ohne_Fokus);
        QTest::keyClick(F->Homepage_Label, Qt::Key_Return);
        QTest::keyClick(F->Homepage_Label, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), F->Mail_Label);
        QTest::keyClick(F->Mail_Label, Qt::Key_Space);
        QTest::keyClick(F->Mail_Label, Qt::Key_A);
        QCOMPARE(Geoeffnet, (QStringList{"Homepage", "Mail"}));
        QVERIFY(F->isVisible());
        QTest::keyClick(F->Mail_Label, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), F->OKButton);

        QAccessibleInterface* const Verweis = Zugang(F->Mail_Label);
        QCOMPARE(Verweis->role(), QAccessible::Link);
        QCOMPARE(Verweis->text(QAccessible::Name), F->Mail_Label->text());
        QVERIFY(Verweis->state().focusable);
        Verweis->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(Geoeffnet.size(), 3);
        QCOMPARE(Geoeffnet.constLast(), QStringLiteral("Mail"));
        // Opened again, OK has the focus again.
        F->Mail_Label->setFocus();
        Dialog->close();
    });
    Spiel_Fenster->Info1->trigger();
    QVERIFY(Helfer.Warten_Bis_Fertig());
    TDialog_Helfer Wieder;
    Wieder.Aktion([](QWidget* Dialog) {
        QTRY_COMPARE(QApplication::focusWidget(), Info_Fenster->OKButton);
        Dialog->close();
    });
    Spiel_Fenster->Info1->trigger();
    QVERIFY(Wieder.Warten_Bis_Fertig());
}

// Each edit has the name of the label above it; the two "Durchsuchen..."
// buttons tell which folder they choose.
void TZugang_Test::Optionen_Benannt()
{
    Spiel_Starten();
    TDialog_Helfer Helfer;
    Helfer.Aktion([](QWidget* Dialog) {
        TOptionen_Fenster* const F = Optionen_Fenster;
        QCOMPARE(Dialog, F);
        QCOMPARE(Zugang(F->Spielstand_Ort_Edit)->text(QAccessible::Name),
                 QStringLiteral("Speicherort für Spielstände:"));
        QCOMPARE(Zugang(F->Spielstand_Ort_Netzwerk_Edit)->text(QAccessible::Name),
                 QStringLiteral("Speicherort für Spielstände im Netzwerk:"));
        QCOMPARE(Zugang(F->Spielstand_Suchen_Button)->text(QAccessible::Name), QStringLiteral("Durchsuchen..."));
        QCOMPARE(Zugang(F->Spielstand_Suchen_Button)->text(QAccessible::Description),
                 QStringLiteral("Speicherort für Spielstände"));
        QCOMPARE(Zugang(F->Spielstand_Suchen_Netzwerk_Button)->text(QAccessible::Description),
                 QStringLiteral("Speicherort für Spielstände im Netzwerk"));
        Dialog->close();
    });
    Spiel_Fenster->Optionen1->trigger();
    QVERIFY(Helfer.Warten_Bis_Fertig());
}

KULLERREIHE_FENSTER_TEST(TZugang_Test)
#include "Zugang_Test.moc"
