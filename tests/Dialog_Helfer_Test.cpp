#include "Fenster_Hilfen.h"

#include "Kullerreihe_Unit.h"

#include <QPushButton>

// A box that no step answers ends the test process within seconds, naming the
// box; ctest expects that message (tests/dialog_helfer.cmake).
class TDialog_Helfer_Test : public QObject {
    Q_OBJECT

private slots:
    void Unerwartete_Meldung();
};

void TDialog_Helfer_Test::Unerwartete_Meldung()
{
    Spiel_Starten();
    Spiel_Fenster->Ende_Button->click();
    QFAIL("Die Frage vor dem Beenden wurde beantwortet, ohne dass ein Schritt sie erwartete.");
}

KULLERREIHE_FENSTER_TEST(TDialog_Helfer_Test)
#include "Dialog_Helfer_Test.moc"
