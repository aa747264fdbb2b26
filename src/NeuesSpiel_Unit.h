#pragma once

#include "ui_NeuesSpiel_Fenster.h"

#include "kern/Datensatz.h"

#include <QDialog>

class TNeuesSpiel_Fenster : public QDialog, public Ui_TNeuesSpiel_Fenster {
    Q_OBJECT

public:
    explicit TNeuesSpiel_Fenster(QWidget* Eltern);
    void Erstellen();

    void FormActivate(QObject* Sender);

public slots:
    void OK_ButtonClick();

protected:
    void showEvent(QShowEvent* Ereignis) override;
};

extern TNeuesSpiel_Fenster* NeuesSpiel_Fenster;
extern char StartSpieler;
extern uint8_t SpielArt;
