#pragma once

#include "ui_Optionen_Fenster.h"

#include <QDialog>

class QFileDialog;

class TOptionen_Fenster : public QDialog, public Ui_TOptionen_Fenster {
    Q_OBJECT

public:
    explicit TOptionen_Fenster(QWidget* Eltern);
    void Erstellen();

    void FormActivate(QObject* Sender);

    QFileDialog* Spielstand_Suchen_Dialog = nullptr;

public slots:
    void ButtonClick();

protected:
    void showEvent(QShowEvent* Ereignis) override;

private:
    void Optionen_Uebernehmen();
    void Ort_Suchen(const QString& Titel, QLineEdit* Edit);
};

extern TOptionen_Fenster* Optionen_Fenster;
