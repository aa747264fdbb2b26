/*
 * Hands the choices for a new game to the globals StartSpieler and SpielArt.
 */
#include "NeuesSpiel_Unit.h"

#include "kern/Spielregeln.h"

TNeuesSpiel_Fenster* NeuesSpiel_Fenster = nullptr;
char StartSpieler = 0;
uint8_t SpielArt = SpielArt_Keine;

void TNeuesSpiel_Fenster::FormActivate(QObject*)
{
    // Stays Leer unless OK is pressed, which callers read as cancelled.
    StartSpieler = Leer;
    SpielArt = SpielArt_Keine;
}

void TNeuesSpiel_Fenster::OK_ButtonClick()
{
    SpielArt = SpielArt_RGroup->ItemIndex() == 0 ? SpielArt_Standard : SpielArt_Netzwerk;
    StartSpieler = SpielerXO_RGroup->ItemIndex() == 0 ? Gelb : Rot;
    accept();
}
