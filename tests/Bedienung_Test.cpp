#include "Fenster_Test.h"

#include "DateiStrg_Unit.h"
#include "Info_Unit.h"
#include "Kullerreihe_Unit.h"
#include "NeuesSpiel_Unit.h"
#include "Optionen_Unit.h"
#include "Warten_Unit.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

// The windows as a user meets them: where they open.
class TBedienung_Test : public QObject {
    Q_OBJECT

private slots:
    void Platzierung_data();
    void Platzierung();
};

namespace {

enum class TFenster { Spiel, NeuesSpiel, Optionen, Info, Warten };

void Spaeter(std::function<void()> Schritt)
{
    QTimer::singleShot(0, qApp, std::move(Schritt));
}

// A program with a standard game; the first start is the main window's
// first showing.
void Programm_Bereit()
{
    if (!Spiel_Fenster)
        Spiel_Starten();
}

// Starts a network game through the new-game command, with the shared file
// in the current directory.
void Netzwerk_Spiel_Beginnen()
{
    TDialog_Helfer Helfer;
    Helfer.Knopf(QStringLiteral("&Ja")).Aktion([](QWidget* Dialog) { NeuesSpiel_Waehlen(Dialog, true, false); });
    Spiel_Fenster->NeuesSpiel_Button->click();
    QVERIFY(Helfer.Fertig());
    QCOMPARE(SpielArt, SpielArt_Netzwerk);
}

// Opens the dialog the way the program does and hands it to the step, which
// must close it; the wait dialog asks first. Returns once the dialog has
// closed.
void Dialog_Oeffnen(TFenster Fenster, TDialog_Helfer& Helfer, std::function<void(QWidget*)> Schritt)
{
    switch (Fenster) {
    case TFenster::Spiel:
        QFAIL("The main window is no dialog");
    case TFenster::NeuesSpiel:
        Helfer.Knopf(QStringLiteral("&Ja")).Aktion(std::move(Schritt));
        Spiel_Fenster->NeuesSpiel_Button->click();
        break;
    case TFenster::Optionen:
        Helfer.Aktion(std::move(Schritt));
        Spiel_Fenster->Optionen1->trigger();
        break;
    case TFenster::Info:
        Helfer.Aktion(std::move(Schritt));
        Spiel_Fenster->Info1->trigger();
        break;
    case TFenster::Warten:
        Netzwerk_Spiel_Beginnen();
        Helfer.Aktion(std::move(Schritt));
        Spiel_Fenster->Spalte4_Button->click();
        break;
    }
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

// Closes the dialog from its event loop; the wait dialog asks first, and the
// caller's next step answers.
void Spaeter_Schliessen(QWidget* Dialog)
{
    Spaeter([Dialog] { static_cast<QDialog*>(Dialog)->reject(); });
}

// How far the window's frame stands from the centre of its screen's
// available area, as "x,y" when more than a pixel off, else empty.
QString Abstand_Zur_Mitte(const QWidget* Fenster)
{
    const QPoint Abstand = Fenster->frameGeometry().center() - Fenster->screen()->availableGeometry().center();
    if (qAbs(Abstand.x()) <= 1 && qAbs(Abstand.y()) <= 1)
        return QString();
    return QStringLiteral("%1,%2").arg(Abstand.x()).arg(Abstand.y());
}

}

void TBedienung_Test::Platzierung_data()
{
    QTest::addColumn<TFenster>("Fenster");
    QTest::newRow("Spiel_Fenster") << TFenster::Spiel;
    QTest::newRow("NeuesSpiel_Fenster") << TFenster::NeuesSpiel;
    QTest::newRow("Optionen_Fenster") << TFenster::Optionen;
    QTest::newRow("Info_Fenster") << TFenster::Info;
    QTest::newRow("Warten_Fenster") << TFenster::Warten;
}

// The main window opens with its frame on the centre of the screen; each
// dialog does so every time it opens, wherever the main window stands and
// wherever the dialog was moved to when it was last open. The dialogs stay
// modal children of the main window.
void TBedienung_Test::Platzierung()
{
    QFETCH(TFenster, Fenster);
    const bool Erster_Start = !Spiel_Fenster;
    Programm_Bereit();
    if (Fenster == TFenster::Spiel) {
        QVERIFY2(Erster_Start, "The main window's row must come first");
        // The platform draws a frame, so a window centred by its contents
        // alone would be off.
        QVERIFY(Spiel_Fenster->frameGeometry().size() != Spiel_Fenster->size());
        QCOMPARE(Abstand_Zur_Mitte(Spiel_Fenster), QString());
        return;
    }

    const QRect Bereich = Spiel_Fenster->screen()->availableGeometry();
    const QSize Haupt_Rahmen = Spiel_Fenster->frameGeometry().size();
    const QPoint Ecken[] = {Bereich.topLeft(),
                            Bereich.bottomRight() - QPoint(Haupt_Rahmen.width(), Haupt_Rahmen.height())};
    for (const QPoint& Ecke : Ecken) {
        Spiel_Fenster->move(Ecke);
        QTRY_COMPARE(Spiel_Fenster->frameGeometry().topLeft(), Ecke);
        TDialog_Helfer Helfer;
        QString Abstand = QStringLiteral("nicht geöffnet");
        bool Kind = false;
        Dialog_Oeffnen(Fenster, Helfer, [&](QWidget* Dialog) {
            Abstand = Abstand_Zur_Mitte(Dialog);
            Kind = Dialog->parentWidget() == Spiel_Fenster && Dialog->isModal()
                && Dialog->windowHandle()->transientParent() == Spiel_Fenster->windowHandle();
            // As a user would drag it away before closing it.
            Dialog->move(Bereich.topLeft() + QPoint(5, 5));
            if (Fenster == TFenster::Warten)
                Helfer.Knopf(QStringLiteral("&Ja"));
            Spaeter_Schliessen(Dialog);
        });
        QCOMPARE(Abstand, QString());
        QVERIFY(Kind);
        QCOMPARE(Spiel_Fenster->frameGeometry().topLeft(), Ecke);
        Spiel_Fenster->Spalte_Button_Enabled(true);
    }
}

KULLERREIHE_FENSTER_TEST(TBedienung_Test)
#include "Bedienung_Test.moc"
