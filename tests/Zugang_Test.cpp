// What a screen reader is told, read through Qt's accessibility interfaces:
// the names, roles, descriptions and actions of the main window. The events
// need a platform that carries them; tests/zugang/ checks them on the
// AT-SPI bus.
#include "Fenster_Test.h"

#include "DateiStrg_Unit.h"
#include "Kullerreihe_Unit.h"
#include "NeuesSpiel_Unit.h"

#include <QAccessible>
#include <QDir>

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

KULLERREIHE_FENSTER_TEST(TZugang_Test)
#include "Zugang_Test.moc"
