/*
 * Runs the game while Qt's translation folder is missing and checks that every column can be
 * played and that the file dialog reached from the options shows Qt's English label.
 */
#include "Fenster_Hilfen.h"

#include "Kullerreihe_Unit.h"
#include "Optionen_Unit.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>

// This test's qt.conf points Qt's translations at a folder that does not
// exist: the program starts and works, only Qt's own texts stay English.
class TOhne_Uebersetzung_Test : public QObject {
    Q_OBJECT

private slots:
    void Programm_Startet();
};

void TOhne_Uebersetzung_Test::Programm_Startet()
{
    const QString Ordner = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Proves the redirected path is in force before anything is concluded from an English label.
    QCOMPARE(Ordner, QStringLiteral(KEINE_UEBERSETZUNG));
    QVERIFY(!QDir(Ordner).exists());

    Spiel_Starten();
    QVERIFY(Spiel_Fenster->isVisible());
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("1111111"));

    QString Beschriftung;
    TDialog_Helfer Helfer;
    // The click is queued so that this step returns before the file dialog opens, which the next
    // step then receives.
    Helfer.Aktion(
        [](QWidget*) { QTimer::singleShot(0, Optionen_Fenster->Spielstand_Suchen_Button, &QPushButton::click); });
    Helfer.Aktion([&](QWidget* Fenster) {
        // Any other window leaves the text empty, so the final comparison fails instead of a null
        // pointer being used.
        if (auto* const Dialog = qobject_cast<QFileDialog*>(Fenster))
            Beschriftung = Dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
        Fenster->close();
    });
    Helfer.Aktion([](QWidget* Fenster) { Fenster->close(); });
    Spiel_Fenster->Optionen1->trigger();
    QVERIFY(Helfer.Fertig());
    QCOMPARE(Beschriftung, QStringLiteral("Look in:"));
}

KULLERREIHE_FENSTER_TEST(TOhne_Uebersetzung_Test)
#include "Ohne_Uebersetzung_Test.moc"
