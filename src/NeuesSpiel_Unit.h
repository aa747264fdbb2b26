/*
 * Declares the dialog for a new game, whose result callers read from two globals after exec
 * returns.
 */
#pragma once

#include "Fenster.h"
#include "ui_NeuesSpiel_Fenster.h"

#include "kern/Datensatz.h"

class TNeuesSpiel_Fenster : public TDialog<Ui_TNeuesSpiel_Fenster> {
    Q_OBJECT

public:
    using TDialog::TDialog;

    void FormActivate(QObject* Sender) override;

public slots:
    void OK_ButtonClick();
};

extern TNeuesSpiel_Fenster* NeuesSpiel_Fenster;
extern char StartSpieler;
extern uint8_t SpielArt;
