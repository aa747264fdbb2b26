#pragma once

#include <memory>

class TSpiel_Fenster;

// Application-wide settings: name, icon, the window font, Qt in German.
void Programm_Einrichten();

// Adds the scalable program icon to the 32 x 32 bitmap; called once the main
// window has been painted.
void Programm_Symbol_Vervollstaendigen();

// Creates the five windows in their order and hands the main window to the
// caller, who owns it; the four dialogs are its children. Each global names
// its window from before the window is built until the window is destroyed.
// The main window is centred on the screen, to be shown next.
[[nodiscard]] std::unique_ptr<TSpiel_Fenster> Fenster_Erzeugen();
