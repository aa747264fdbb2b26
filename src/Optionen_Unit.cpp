#include "Optionen_Unit.h"

#include "DateiStrg_Unit.h"
#include "Suchen_Dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

TOptionen_Fenster* Optionen_Fenster = nullptr;

namespace {

QString Verzeichnis_Oder_Standard(const QString& Verzeichnis)
{
    return Verzeichnis.isEmpty() ? Standard_Verzeichnis() : Verzeichnis;
}

// The default directory that the dialog proposes stands for the current
// directory, also where the options file cannot hold its name; it is then
// stored empty, which means the same.
bool Ort_Gueltig(const QString& Ort)
{
    return (Ort_Passt(Ort) || Ort == Standard_Verzeichnis()) && Verzeichnis_Existiert(Pfad_Kodieren(Ort));
}

QString Ort_Speicherform(const QString& Ort)
{
    return Ort_Passt(Ort) ? Ort : QString();
}

}

void TOptionen_Fenster::FormActivate(QObject*)
{
    Spielstand_Ort_Edit->setText(Verzeichnis_Oder_Standard(Optionen.Spielstand_Ort));
    Spielstand_Ort_Netzwerk_Edit->setText(Verzeichnis_Oder_Standard(Optionen.Spielstand_Ort_Netzwerk));
}

void TOptionen_Fenster::ButtonClick()
{
    QObject* const Sender = sender();
    if (Sender == OK_Button)
        Optionen_Uebernehmen();
    if (Sender == Spielstand_Suchen_Button)
        Ort_Suchen(QStringLiteral("Speicherort für Spielstände suchen..."), Spielstand_Ort_Edit);
    if (Sender == Spielstand_Suchen_Netzwerk_Button)
        Ort_Suchen(QStringLiteral("Speicherort für Spielstände im Netzwerk suchen..."), Spielstand_Ort_Netzwerk_Edit);
}

void TOptionen_Fenster::Optionen_Uebernehmen()
{
    if (Spielstand_Ort_Edit->text().isEmpty() || Spielstand_Ort_Netzwerk_Edit->text().isEmpty()) {
        Meldung(QStringLiteral("Sie müssen einen Pfad für Netzwerkspiele\n"
                               "und einen Pfad für normale Spiele angeben,\n"
                               "um dort die Spielstände abzuspeichern!"));
        return;
    }
    // On Windows a folder may end with either separator.
    for (QLineEdit* Edit : {Spielstand_Ort_Edit, Spielstand_Ort_Netzwerk_Edit})
        if (!Edit->text().endsWith('/') && !Edit->text().endsWith(QDir::separator()))
            Edit->setText(Edit->text() + QDir::separator());

    // A directory the options file cannot hold whole is refused, not cut;
    // only the proposed default is taken as the current directory.
    if (!Ort_Gueltig(Spielstand_Ort_Edit->text()) || !Ort_Gueltig(Spielstand_Ort_Netzwerk_Edit->text())) {
        Meldung(QStringLiteral("Eine oder beide Pfadangaben zum Speichern sind nicht korrekt!\n"
                               "Überprüfen Sie die Angaben!"));
        return;
    }
    Optionen.Spielstand_Ort = Ort_Speicherform(Spielstand_Ort_Edit->text());
    Optionen.Spielstand_Ort_Netzwerk = Ort_Speicherform(Spielstand_Ort_Netzwerk_Edit->text());
    Optionen_Speichern();
    accept();
}

void TOptionen_Fenster::Ort_Suchen(const QString& Titel, QLineEdit* Edit)
{
    // Made at the first search, not at start: Qt's file dialog reads the
    // folder it shows as soon as it exists.
    if (!Spielstand_Suchen_Dialog)
        Spielstand_Suchen_Dialog = Suchen_Dialog_Erzeugen(this);
    Spielstand_Suchen_Dialog->setWindowTitle(Titel);
    Spielstand_Suchen_Dialog->setDirectory(Edit->text());
    // What was typed and then cancelled does not come back; a name typed
    // with a folder in front would take that folder instead of the one shown.
    Spielstand_Suchen_Dialog->selectFile(Letzter_Dateiname);
    if (Spielstand_Suchen_Dialog->exec() != QDialog::Accepted || Spielstand_Suchen_Dialog->selectedFiles().isEmpty())
        return;
    const QString Gewaehlt = Spielstand_Suchen_Dialog->selectedFiles().constFirst();
    Edit->setText(Verzeichnis_Teil(Gewaehlt));
    Letzter_Dateiname = QFileInfo(Gewaehlt).fileName();
}
