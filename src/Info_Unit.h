#pragma once

#include "Fenster.h"
#include "ui_Info_Fenster.h"

class TInfo_Fenster : public TDialog<Ui_TInfo_Fenster> {
    Q_OBJECT

public:
    using TDialog::TDialog;

    // Also tells a screen reader the dialog's text, read as it opens.
    void Erstellen();

    // OK has the focus whenever the dialog opens; Tab then reaches the links.
    void FormActivate(QObject* Sender) override;

public slots:
    void Mail_Homepage_LabelClick();
};

extern TInfo_Fenster* Info_Fenster;

// Hands an address to the desktop, which opens it with the user's browser or
// mail program. Whether that works is not reported.
void Programm_Starten(const QString& Datei);
