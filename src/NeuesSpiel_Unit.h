#pragma once

#include "Fenster.h"
#include "ui_NeuesSpiel_Fenster.h"

class TNeuesSpiel_Fenster : public TDialog<Ui_TNeuesSpiel_Fenster> {
    Q_OBJECT

public:
    using TDialog::TDialog;

    void FormActivate(QObject* Sender) override;

public slots:
    void OK_ButtonClick();
};

constexpr uint8_t SpielArt_Keine = 0;
constexpr uint8_t SpielArt_Standard = 1;
constexpr uint8_t SpielArt_Netzwerk = 2;

extern TNeuesSpiel_Fenster* NeuesSpiel_Fenster;
extern char StartSpieler;
extern uint8_t SpielArt;
