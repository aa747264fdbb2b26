#pragma once

#include "Fenster.h"
#include "ui_Optionen_Fenster.h"

class QFileDialog;

class TOptionen_Fenster : public TDialog<Ui_TOptionen_Fenster> {
    Q_OBJECT

public:
    using TDialog::TDialog;

    void FormActivate(QObject* Sender) override;

    QFileDialog* Spielstand_Suchen_Dialog = nullptr;

public slots:
    void ButtonClick();

private:
    void Optionen_Uebernehmen();
    void Ort_Suchen(const QString& Titel, QLineEdit* Edit);

    // Shown in the file dialog's name field: the last name chosen with either
    // button.
    QString Letzter_Dateiname = QStringLiteral("Spielstand");
};

extern TOptionen_Fenster* Optionen_Fenster;
