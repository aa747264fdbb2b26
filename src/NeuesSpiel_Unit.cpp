#include "NeuesSpiel_Unit.h"

#include "Fenster.h"
#include "kern/Spielregeln.h"

#include <QShowEvent>

TNeuesSpiel_Fenster* NeuesSpiel_Fenster = nullptr;
char StartSpieler = 0;
uint8_t SpielArt = SpielArt_Keine;

TNeuesSpiel_Fenster::TNeuesSpiel_Fenster(QWidget* Eltern) : QDialog(Eltern, Dialog_Rahmen) {}

void TNeuesSpiel_Fenster::Erstellen()
{
    setupUi(this);
    setFixedSize(size());
}

void TNeuesSpiel_Fenster::showEvent(QShowEvent* Ereignis)
{
    QDialog::showEvent(Ereignis);
    if (!Ereignis->spontaneous())
        FormActivate(this);
}

void TNeuesSpiel_Fenster::FormActivate(QObject*)
{
    StartSpieler = Leer;
    SpielArt = SpielArt_Keine;
}

void TNeuesSpiel_Fenster::OK_ButtonClick()
{
    SpielArt = SpielArt_RGroup->ItemIndex() == 0 ? SpielArt_Standard : SpielArt_Netzwerk;
    StartSpieler = SpielerXO_RGroup->ItemIndex() == 0 ? Gelb : Rot;
    accept();
}
