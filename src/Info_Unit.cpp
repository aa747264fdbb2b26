/*
 * Builds the info dialog's accessible text from its labels and turns clicks on the mail and
 * homepage labels into addresses for the desktop.
 */
#include "Info_Unit.h"

#include <QDesktopServices>
#include <QUrl>

TInfo_Fenster* Info_Fenster = nullptr;

void TInfo_Fenster::Erstellen()
{
    // setupUi runs in here and creates the labels read below.
    TDialog::Erstellen();
    setAccessibleDescription(QStringLiteral("%1, %2. %3 %4. %5 %6. %7")
                                 .arg(ProductName->text(), Version->text(), Download_Label->text(),
                                      Homepage_Label->text(), Kontakt_Label->text(), Mail_Label->text(),
                                      Copyright->text()));
}

void TInfo_Fenster::FormActivate(QObject*)
{
    OKButton->setFocus();
}

void TInfo_Fenster::Mail_Homepage_LabelClick()
{
    // Both labels share this slot, and sender() tells them apart.
    if (sender() == Mail_Label)
        Programm_Starten(QStringLiteral("mailto:") + Mail_Label->text());
    if (sender() == Homepage_Label)
        Programm_Starten(QStringLiteral("http://") + Homepage_Label->text());
}

void Programm_Starten(const QString& Datei)
{
    QDesktopServices::openUrl(QUrl(Datei));
}
