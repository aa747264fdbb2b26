#pragma once

// Application-wide settings: name, icon, the window font, Qt in German.
void Programm_Einrichten();

// Adds the scalable program icon to the 32 x 32 bitmap; called once the main
// window has been painted.
void Programm_Symbol_Vervollstaendigen();

// Creates the five windows in their order; each global names its window
// before the window is built. The main window is centred on the screen, to
// be shown next.
void Fenster_Erzeugen();
