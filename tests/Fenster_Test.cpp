/*
 * Runs a window test in a temporary current directory and starts games for it by answering the
 * new-game dialog through a queued step.
 */
#include "Fenster_Test.h"

#include "Kullerreihe_Unit.h"
#include "NeuesSpiel_Unit.h"
#include "Programm.h"

#include <QDir>
#include <QRadioButton>

int Fenster_Test_Ausfuehren(int argc, char** argv, QObject* Test)
{
    Programm_Einrichten();
    // Must outlive qExec, since its destructor deletes the directory with whatever the test wrote
    // there.
    QTemporaryDir Verzeichnis;
    QDir::setCurrent(Verzeichnis.path());
    return QTest::qExec(Test, argc, argv);
}

void NeuesSpiel_Waehlen(QWidget* Dialog, bool Netzwerk, bool Rot_Beginnt)
{
    auto* Fenster = static_cast<TNeuesSpiel_Fenster*>(Dialog);
    (Netzwerk ? Fenster->NetzwerkSpiel_Radio : Fenster->StandardSpiel_Radio)->setChecked(true);
    (Rot_Beginnt ? Fenster->SpielerRot_Radio : Fenster->SpielerGelb_Radio)->setChecked(true);
    Fenster->OK_Button->click();
}

void Spiel_Starten(bool Netzwerk, bool Rot_Beginnt)
{
    TDialog_Helfer Helfer;
    // Queued before show(), because the dialog opens at the first paint and needs its answer
    // waiting.
    Helfer.Aktion([=](QWidget* Dialog) { NeuesSpiel_Waehlen(Dialog, Netzwerk, Rot_Beginnt); });
    Fenster_Erzeugen();
    Spiel_Fenster->show();
    // On failure this returns from the helper only; the calling test runs on.
    QVERIFY(Helfer.Warten_Bis_Fertig());
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void Taste_Druecken(int Spalte)
{
    QWidget* const Fokus = Spiel_Fenster->focusWidget();
    // Column 3 gives '0' + 3 = '3'; without a focus widget the window itself gets the key.
    QTest::keyClick(Fokus ? Fokus : Spiel_Fenster, char('0' + Spalte));
}
