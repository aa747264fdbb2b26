#include "Fenster_Hilfen.h"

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
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

// The windows as a user meets them: where they open, and what Enter, Space
// and Esc do on the control that has the focus.
class TBedienung_Test : public QObject {
    Q_OBJECT

private slots:
    void Platzierung_data();
    void Platzierung();
    void Knopf_Tasten_data();
    void Knopf_Tasten();
    void Thema_Im_Einsatz();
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
    case TFenster::Spiel: QFAIL("The main window is no dialog");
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

// How far the window's frame stands from where it belongs in the area, as
// "x,y" when more than a pixel off, else empty: its centre on the area's
// centre, or, along a side where the frame is larger than the area, its
// edge on the area's left or top edge, so that the title bar is on screen.
QString Abstand_Zur_Mitte(const QWidget* Fenster, const QRect& Bereich)
{
    const QRect Rahmen = Fenster->frameGeometry();
    const auto Abstand = [](int Anfang, int Laenge, int Mitte, int Bereich_Anfang, int Bereich_Laenge) {
        return Laenge > Bereich_Laenge ? Anfang - Bereich_Anfang : Mitte;
    };
    const QPoint Mitte = Rahmen.center() - Bereich.center();
    const int x = Abstand(Rahmen.left(), Rahmen.width(), Mitte.x(), Bereich.left(), Bereich.width());
    const int y = Abstand(Rahmen.top(), Rahmen.height(), Mitte.y(), Bereich.top(), Bereich.height());
    if (qAbs(x) <= 1 && qAbs(y) <= 1)
        return QString();
    return QStringLiteral("%1,%2").arg(x).arg(y);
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
// dialog does so every time it opens, on the screen of the main window,
// wherever the main window stands and wherever the dialog was moved to when
// it was last open. A window larger than its screen keeps its title bar on
// it. The dialogs stay modal children of the main window. Run on one screen
// and on three (Drei_Bildschirme.json), the last too small for any window.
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
        QCOMPARE(Spiel_Fenster->screen(), QGuiApplication::primaryScreen());
        QCOMPARE(Abstand_Zur_Mitte(Spiel_Fenster, Spiel_Fenster->screen()->availableGeometry()), QString());
        return;
    }

    const QList<QScreen*> Bildschirme = QGuiApplication::screens();
    for (qsizetype Nummer = 0; Nummer < Bildschirme.size(); ++Nummer) {
        QScreen* const Bildschirm = Bildschirme[Nummer];
        const QRect Bereich = Bildschirm->availableGeometry();
        // As a user would drag the dialog away before closing it: onto
        // another screen, where there is one.
        const QPoint Weggezogen = Bildschirme[(Nummer + 1) % Bildschirme.size()]->availableGeometry().topLeft()
                                + QPoint(5, 5);
        const QSize Haupt_Rahmen = Spiel_Fenster->frameGeometry().size();
        // Top left and bottom right; on a screen too small for the main
        // window both are its top left.
        const QPoint Ecken[] = {Bereich.topLeft(),
                                QPoint(qMax(Bereich.left(), Bereich.right() - Haupt_Rahmen.width()),
                                       qMax(Bereich.top(), Bereich.bottom() - Haupt_Rahmen.height()))};
        for (const QPoint& Ecke : Ecken) {
            const QString Ort
                = QStringLiteral("%1, Hauptfenster bei %2,%3").arg(Bildschirm->name()).arg(Ecke.x()).arg(Ecke.y());
            Spiel_Fenster->move(Ecke);
            QTRY_COMPARE(Spiel_Fenster->frameGeometry().topLeft(), Ecke);
            QVERIFY2(Spiel_Fenster->screen() == Bildschirm, qPrintable(Ort));
            TDialog_Helfer Helfer;
            QString Abstand = QStringLiteral("nicht geöffnet");
            bool Kind = false;
            Dialog_Oeffnen(Fenster, Helfer, [&](QWidget* Dialog) {
                Abstand = Abstand_Zur_Mitte(Dialog, Bereich);
                Kind = Dialog->parentWidget() == Spiel_Fenster && Dialog->isModal()
                    && Dialog->windowHandle()->transientParent() == Spiel_Fenster->windowHandle();
                Dialog->move(Weggezogen);
                if (Fenster == TFenster::Warten)
                    Helfer.Knopf(QStringLiteral("&Ja"));
                Spaeter_Schliessen(Dialog);
            });
            QVERIFY2(Abstand.isEmpty(), qPrintable(Ort + ": " + Abstand));
            QVERIFY(Kind);
            QCOMPARE(Spiel_Fenster->frameGeometry().topLeft(), Ecke);
            Spiel_Fenster->Spalte_Button_Enabled(true);
        }
    }
}

void TBedienung_Test::Knopf_Tasten_data()
{
    QTest::addColumn<TFenster>("Fenster");
    QTest::addColumn<QString>("Fokus");
    QTest::addColumn<int>("Taste");
    QTest::addColumn<QString>("Ergebnis");

    const QString Neu = QStringLiteral("Bestätigen|Möchten Sie wirklich ein neues Spiel beginnen?");
    const QString Ende = QStringLiteral("Bestätigen|Möchten Sie dieses Spiel wirklich beenden?");
    const QString Suchen = QStringLiteral("Speicherort für Spielstände suchen...");
    const QString Suchen_Netz = QStringLiteral("Speicherort für Spielstände im Netzwerk suchen...");
    const QString Frage = QStringLiteral("Bestätigen|Der Mitspieler hat noch nicht reagiert!\n"
                                         "Möchten Sie das Spiel jetzt abbrechen?");
    const int Return = Qt::Key_Return, Enter = Qt::Key_Enter, Leer = Qt::Key_Space, Esc = Qt::Key_Escape;
    const int Strg = Qt::ControlModifier, Alt = Qt::AltModifier, Umschalt = Qt::ShiftModifier;
    using F = TFenster;

    // A focused push button takes Enter and Space itself.
    QTest::newRow("Spiel, Neues Spiel, Return") << F::Spiel << "NeuesSpiel_Button" << Return << Neu;
    QTest::newRow("Spiel, Neues Spiel, Enter") << F::Spiel << "NeuesSpiel_Button" << Enter << Neu;
    QTest::newRow("Spiel, Neues Spiel, Leertaste") << F::Spiel << "NeuesSpiel_Button" << Leer << Neu;
    QTest::newRow("Spiel, Ende, Return") << F::Spiel << "Ende_Button" << Return << Ende;
    QTest::newRow("Spiel, Ende, Leertaste") << F::Spiel << "Ende_Button" << Leer << Ende;

    QTest::newRow("Neues Spiel, Abbrechen, Return") << F::NeuesSpiel << "Cancel_Button" << Return << "abgebrochen";
    QTest::newRow("Neues Spiel, Abbrechen, Enter") << F::NeuesSpiel << "Cancel_Button" << Enter << "abgebrochen";
    QTest::newRow("Neues Spiel, Abbrechen, Leertaste") << F::NeuesSpiel << "Cancel_Button" << Leer << "abgebrochen";
    QTest::newRow("Neues Spiel, OK, Return") << F::NeuesSpiel << "OK_Button" << Return << "bestätigt";
    // Radio buttons do not use Enter: the default button takes it.
    QTest::newRow("Neues Spiel, Netzwerk-Spiel, Return")
        << F::NeuesSpiel << "NetzwerkSpiel_Radio" << Return << "bestätigt";
    QTest::newRow("Neues Spiel, Spieler Rot, Enter") << F::NeuesSpiel << "SpielerRot_Radio" << Enter << "bestätigt";
    QTest::newRow("Neues Spiel, Spieler Gelb, Esc") << F::NeuesSpiel << "SpielerGelb_Radio" << Esc << "abgebrochen";
    QTest::newRow("Neues Spiel, Abbrechen, Esc") << F::NeuesSpiel << "Cancel_Button" << Esc << "abgebrochen";
    QTest::newRow("Neues Spiel, ohne Fokus, Enter") << F::NeuesSpiel << "" << Enter << "bestätigt";

    QTest::newRow("Optionen, Abbrechen, Return") << F::Optionen << "Cancel_Button" << Return << "abgebrochen";
    QTest::newRow("Optionen, Abbrechen, Leertaste") << F::Optionen << "Cancel_Button" << Leer << "abgebrochen";
    QTest::newRow("Optionen, Durchsuchen, Return") << F::Optionen << "Spielstand_Suchen_Button" << Return << Suchen;
    QTest::newRow("Optionen, Durchsuchen, Leertaste") << F::Optionen << "Spielstand_Suchen_Button" << Leer << Suchen;
    QTest::newRow("Optionen, Durchsuchen im Netzwerk, Enter")
        << F::Optionen << "Spielstand_Suchen_Netzwerk_Button" << Enter << Suchen_Netz;
    QTest::newRow("Optionen, OK, Return") << F::Optionen << "OK_Button" << Return << "gespeichert";
    // Edits do not use Enter either.
    QTest::newRow("Optionen, Ort, Return") << F::Optionen << "Spielstand_Ort_Edit" << Return << "gespeichert";
    QTest::newRow("Optionen, Ort im Netzwerk, Enter")
        << F::Optionen << "Spielstand_Ort_Netzwerk_Edit" << Enter << "gespeichert";
    QTest::newRow("Optionen, Ort, Esc") << F::Optionen << "Spielstand_Ort_Edit" << Esc << "abgebrochen";

    // "Abbrechen" is the cancel button, and takes Enter as the focused one.
    QTest::newRow("Warten, Abbrechen, Return") << F::Warten << "Abbrechen_Button" << Return << Frage;
    QTest::newRow("Warten, Abbrechen, Leertaste") << F::Warten << "Abbrechen_Button" << Leer << Frage;
    QTest::newRow("Warten, ohne Fokus, Esc") << F::Warten << "" << Esc << Frage;

    QTest::newRow("Info, OK, Leertaste") << F::Info << "OKButton" << Leer << "geschlossen";
    QTest::newRow("Info, OK, Esc") << F::Info << "OKButton" << Esc << "geschlossen";

    // With Ctrl, Alt or Shift neither key presses the default or the cancel
    // button (fault held: the check of the modifiers dropped or cut short).
    QTest::newRow("Neues Spiel, Netzwerk-Spiel, Strg+Return")
        << F::NeuesSpiel << "NetzwerkSpiel_Radio" << (Return | Strg) << "offen";
    QTest::newRow("Neues Spiel, ohne Fokus, Alt+Return") << F::NeuesSpiel << "" << (Return | Alt) << "offen";
    QTest::newRow("Optionen, Ort, Umschalt+Return")
        << F::Optionen << "Spielstand_Ort_Edit" << (Return | Umschalt) << "offen";
    QTest::newRow("Neues Spiel, Spieler Gelb, Strg+Esc")
        << F::NeuesSpiel << "SpielerGelb_Radio" << (Esc | Strg) << "offen";
    QTest::newRow("Optionen, Ort, Alt+Esc") << F::Optionen << "Spielstand_Ort_Edit" << (Esc | Alt) << "offen";
    QTest::newRow("Warten, ohne Fokus, Umschalt+Esc") << F::Warten << "" << (Esc | Umschalt) << "wartet";
}

void TBedienung_Test::Knopf_Tasten()
{
    QFETCH(TFenster, Fenster);
    QFETCH(QString, Fokus);
    QFETCH(int, Taste);
    QFETCH(QString, Ergebnis);
    Programm_Bereit();
    QVERIFY(QDir().mkpath(QStringLiteral("anders")));
    const QString Anders = QDir::currentPath() + "/anders/";
    // The key with the modifiers held down, the keypad's for its Enter.
    const QKeyCombination Kombination = QKeyCombination::fromCombined(Taste);
    const Qt::Key Taste_Allein = Kombination.key();
    const Qt::KeyboardModifiers Umschalter = Kombination.keyboardModifiers()
                                           | (Taste_Allein == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

    // Gives the control the focus and presses the key from the window's own
    // event loop; a window that neither closed nor opened another is then
    // closed by Schliessen and the outcome is "offen".
    QString Ist;
    auto Druecken = [&](QWidget* Dialog, std::function<void()> Schliessen) {
        QWidget* const Ziel = Fokus.isEmpty() ? Dialog : Dialog->findChild<QWidget*>(Fokus);
        QVERIFY(Ziel);
        QVERIFY(QTest::qWaitFor([Dialog] { return QApplication::activeWindow() == Dialog; }));
        if (Fokus.isEmpty() && Dialog->focusWidget())
            Dialog->focusWidget()->clearFocus();
        else if (!Fokus.isEmpty())
            Ziel->setFocus(Qt::TabFocusReason);
        if (QApplication::focusWidget() != (Fokus.isEmpty() ? nullptr : Ziel)) {
            Ist = QStringLiteral("Fokus nicht gesetzt");
            Schliessen();
            return;
        }
        Spaeter([=, &Ist] {
            QPointer<QWidget> Offen(Dialog);
            QTest::keyClick(Ziel, Taste_Allein, Umschalter);
            if (Offen && Offen->isVisible()) {
                if (Ist.isEmpty())
                    Ist = QStringLiteral("offen");
                Schliessen();
            }
        });
    };

    switch (Fenster) {
    case TFenster::Spiel: {
        // The offscreen platform leaves a hidden dialog active.
        Spiel_Fenster->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), Spiel_Fenster);
        QWidget* const Knopf = Spiel_Fenster->findChild<QWidget*>(Fokus);
        Knopf->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), Knopf);
        TDialog_Helfer Helfer;
        Helfer.Knopf(QStringLiteral("&Nein"));
        QTest::keyClick(Knopf, Taste_Allein, Umschalter);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        Ist = Helfer.Meldungen.value(0, QStringLiteral("nichts"));
        QVERIFY(Spiel_Fenster->isVisible());
        break;
    }
    case TFenster::NeuesSpiel: {
        TDialog_Helfer Helfer;
        Dialog_Oeffnen(Fenster, Helfer,
                       [&](QWidget* Dialog) { Druecken(Dialog, [Dialog] { Spaeter_Schliessen(Dialog); }); });
        if (Ist.isEmpty())
            Ist = StartSpieler == Leer ? QStringLiteral("abgebrochen") : QStringLiteral("bestätigt");
        break;
    }
    case TFenster::Optionen: {
        const TOptionen Vorher = Optionen;
        TDialog_Helfer Helfer;
        Dialog_Oeffnen(Fenster, Helfer, [&](QWidget* Dialog) {
            Optionen_Fenster->Spielstand_Ort_Edit->setText(Anders);
            Druecken(Dialog, [Dialog] { Spaeter_Schliessen(Dialog); });
            // A file dialog that opens is named by its title.
            Helfer.Aktion([&](QWidget* Datei_Dialog) {
                Ist = Datei_Dialog->windowTitle();
                Spaeter_Schliessen(Datei_Dialog);
            });
        });
        if (Ist.isEmpty())
            Ist = Optionen.Spielstand_Ort == Anders ? QStringLiteral("gespeichert") : QStringLiteral("abgebrochen");
        Optionen = Vorher;
        break;
    }
    case TFenster::Info: {
        TDialog_Helfer Helfer;
        Dialog_Oeffnen(Fenster, Helfer, [&](QWidget* Dialog) { Druecken(Dialog, [Dialog] { Dialog->close(); }); });
        if (Ist.isEmpty())
            Ist = QStringLiteral("geschlossen");
        break;
    }
    case TFenster::Warten: {
        // The question the key brings is answered "Nein"; the one of closing
        // the dialog afterwards "Ja". Other windows are left alone.
        bool Nach_Taste = false;
        QString Frage_Gezeigt;
        TDialog_Helfer Helfer;
        auto Beantworten = [&](QWidget* Box) {
            if (!qobject_cast<QMessageBox*>(Box))
                return;
            if (Nach_Taste) {
                Knopf_Druecken(Box, QStringLiteral("&Ja"));
                return;
            }
            Frage_Gezeigt = Helfer.Meldungen.value(0);
            Knopf_Druecken(Box, QStringLiteral("&Nein"));
        };
        Dialog_Oeffnen(Fenster, Helfer, [&](QWidget* Dialog) {
            Druecken(Dialog, [Dialog, &Nach_Taste] {
                Nach_Taste = true;
                Spaeter_Schliessen(Dialog);
            });
            Helfer.Aktion(Beantworten).Aktion(Beantworten).Aktion(Beantworten);
        });
        if (Ist == QStringLiteral("offen"))
            Ist = Frage_Gezeigt.isEmpty() ? QStringLiteral("wartet") : Frage_Gezeigt;
        Spiel_Fenster->Spalte_Button_Enabled(true);
        break;
    }
    }
    QCOMPARE(Ist, Ergebnis);
}

// The runs under the desktops' platform themes (tests/bedienung.cmake) name
// in KR_RADIO_NIMMT_RETURN whether their theme lets a radio button take
// Return itself, as those of GNOME and Xfce do: a plain radio button outside
// the dialogs shows that the theme is in effect, so that Knopf_Tasten meets
// it.
void TBedienung_Test::Thema_Im_Einsatz()
{
    if (!qEnvironmentVariableIsSet("KR_RADIO_NIMMT_RETURN"))
        QSKIP("nur in den Läufen unter den Plattformthemen der Desktops");
    QRadioButton Knopf(QStringLiteral("Knopf"));
    Knopf.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Knopf));
    bool Gedrueckt = false;
    connect(&Knopf, &QAbstractButton::pressed, [&Gedrueckt] { Gedrueckt = true; });
    QTest::keyClick(&Knopf, Qt::Key_Return);
    QCOMPARE(Gedrueckt, qEnvironmentVariableIntValue("KR_RADIO_NIMMT_RETURN") != 0);
}

KULLERREIHE_FENSTER_TEST(TBedienung_Test)
#include "Bedienung_Test.moc"
