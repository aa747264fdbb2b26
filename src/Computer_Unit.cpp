/*
 * Runs the window of a computer player. Its slots pass the folder, the level and the starting
 * colour on to Spiel, which is given the window as its display and reports through the status, log
 * and colour overrides. Erstellen has to run before the slots, because it creates the widgets,
 * Ansage and Ratgeber_Fenster that they use. A new folder goes through Ordner_Uebernehmen, so that
 * the game and Ratgeber_Fenster are given the same one.
 */
#include "Computer_Unit.h"

#include "Ansage.h"
#include "DateiStrg_Unit.h"
#include "Fenster.h"
#include "Ratgeber_Unit.h"
#include "Suchen_Dialog.h"
#include "kern/Rechner/Stufen.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>

#include <cstdio>

TComputer_Fenster::TComputer_Fenster(const TBuch* Buch)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      Buch(Buch),
      Rechenwerk(Spiel_Tabelle_Bytes, Buch),
      Spiel(*this, Rechenwerk)
{
}

TComputer_Fenster::~TComputer_Fenster() = default;

void TComputer_Fenster::Erstellen(const TComputer_Start& Start)
{
    setupUi(this);
    setFixedSize(size());
    Ansage = new TAnsage(this);
    for (int Stufe = 1; Stufe <= Stufen_Anzahl; ++Stufe)
        Stufe_Combo->addItem(Stufe == 1               ? QStringLiteral("Stufe 1 (die schwächste)")
                             : Stufe == Stufen_Anzahl ? QStringLiteral("Stufe %1 (die stärkste)").arg(Stufe)
                                                      : QStringLiteral("Stufe %1").arg(Stufe));
    // The list index is the level less one. A level out of range is pulled to the nearest end: 0
    // becomes level 1, index 0.
    Stufe_Combo->setCurrentIndex(std::clamp(Start.Stufe, 1, Stufen_Anzahl) - 1);
    // Set directly, because the combo box reports no change when the index was already current, as
    // it is for level 1.
    Spiel.Stufe_Setzen(Stufe_Combo->currentIndex() + 1);
    Farbe_Zeigen(Leer);
    if (!Buch)
        Verlauf_Ergaenzen(QStringLiteral("Das Eröffnungsbuch „rechner.buch“ fehlt: Auf der stärksten Stufe braucht "
                                         "der Computer für die ersten Züge lange."));
    // Has to exist before Ordner_Uebernehmen below, which hands it the folder.
    Ratgeber_Fenster = new TRatgeber_Fenster(Rechenwerk, this);
    Ratgeber_Fenster->Erstellen();
    Ordner_Edit->setText(QDir::toNativeSeparators(Start.Ordner));
    Ordner_Uebernehmen(Ordner_Edit->text());
    if (Start.Beginnt) {
        (*Start.Beginnt == Rot ? Rot_Radio : Gelb_Radio)->setChecked(true);
        Spiel.Beginnen(*Start.Beginnt);
    }
    Bildschirm_Mitte(this);
}

void TComputer_Fenster::ButtonClick()
{
    QObject* const Sender = sender();
    if (Sender == Ordner_Suchen_Button)
        Ordner_Suchen();
    if (Sender == Beginnen_Button) {
        // A click need not take the focus from the edit, so a folder just typed is taken here
        // before the game begins in it.
        Ordner_Uebernehmen(Ordner_Edit->text());
        Spiel.Beginnen(Rot_Radio->isChecked() ? Rot : Gelb);
    }
    if (Sender == Ratgeber_Button) {
        Ratgeber_Fenster->show();
        Ratgeber_Fenster->raise();
        Ratgeber_Fenster->activateWindow();
    }
}

// A folder typed in is taken when the edit is left or Enter is pressed; the
// same folder again changes nothing, so that a game goes on.
void TComputer_Fenster::Ordner_EditExit()
{
    Ordner_Uebernehmen(Ordner_Edit->text());
}

void TComputer_Fenster::Ordner_Uebernehmen(const QString& Ordner)
{
    // Without a usable folder the same text is tried again, since the folder may have appeared
    // meanwhile.
    if (Ordner == Spiel.Ordner() && Spiel.Zustand() != TComputer_Spiel::TZustand::Kein_Ordner)
        return;
    Spiel.Ordner_Setzen(Ordner);
    Ratgeber_Fenster->Netzwerk_Ordner_Setzen(Ordner);
    // Read only after Ordner_Setzen, whose outcome decides the state.
    Beginnen_Button->setEnabled(Spiel.Zustand() != TComputer_Spiel::TZustand::Kein_Ordner);
}

void TComputer_Fenster::Ordner_Suchen()
{
    // Built at the first use and then kept; the window owns it as its parent.
    if (!Ordner_Suchen_Dialog) {
        Ordner_Suchen_Dialog = Suchen_Dialog_Erzeugen(this);
        Ordner_Suchen_Dialog->setWindowTitle(QStringLiteral("Netzwerk-Ordner suchen..."));
    }
    Ordner_Suchen_Dialog->setDirectory(Ordner_Edit->text());
    Ordner_Suchen_Dialog->selectFile(Letzter_Dateiname.isEmpty() ? Spielstand_Netzwerk : Letzter_Dateiname);
    if (Ordner_Suchen_Dialog->exec() != QDialog::Accepted || Ordner_Suchen_Dialog->selectedFiles().isEmpty())
        return;
    const QString Gewaehlt = Ordner_Suchen_Dialog->selectedFiles().constFirst();
    Letzter_Dateiname = QFileInfo(Gewaehlt).fileName();
    // Only the directory of the chosen file counts; its name merely preselects a file next time.
    Ordner_Edit->setText(Verzeichnis_Teil(Gewaehlt));
    Ordner_Uebernehmen(Ordner_Edit->text());
}

void TComputer_Fenster::Stufe_ComboChange()
{
    Spiel.Stufe_Setzen(Stufe_Combo->currentIndex() + 1);
}

// A status that stays the same is not told again.
void TComputer_Fenster::Status_Zeigen(const QString& Text)
{
    if (Status_Label->text() == Text)
        return;
    Status_Label->setText(Text);
    Ansage->Sprechen(Text);
}

void TComputer_Fenster::Verlauf_Ergaenzen(const QString& Zeile)
{
    Verlauf_Liste->addItem(Zeile);
    Verlauf_Liste->scrollToBottom();
    // UTF-8 on Windows too, whose local code page is another.
    std::fputs((Zeile + '\n').toUtf8().constData(), stdout);
    // Output to a pipe is buffered in blocks, so without the flush a reading script would get the
    // line late.
    std::fflush(stdout);
}

// Any mark other than Gelb or Rot, such as Leer, reads as no game.
void TComputer_Fenster::Farbe_Zeigen(char Zeichen)
{
    Farbe_Label->setText(Zeichen == Gelb  ? QStringLiteral("Der Computer spielt Gelb.")
                         : Zeichen == Rot ? QStringLiteral("Der Computer spielt Rot.")
                                          : QStringLiteral("Der Computer spielt in keinem Spiel."));
}
