#pragma once

#include "Dialog_Helfer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

// Every window test runs in a fresh, empty current directory of its own, so
// "Optionen.cfg" and the save files it makes are its own.
int Fenster_Test_Ausfuehren(int argc, char** argv, QObject* Test);

#define KULLERREIHE_FENSTER_TEST(Klasse)                                                                               \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        QApplication Anwendung(argc, argv);                                                                            \
        Klasse Test;                                                                                                   \
        return Fenster_Test_Ausfuehren(argc, argv, &Test);                                                             \
    }

// Creates the five windows, shows the main window and, at its first paint,
// confirms the new-game dialog with the given choice.
void Spiel_Starten(bool Netzwerk = false, bool Rot_Beginnt = false);

// Chooses in the new-game dialog and presses OK.
void NeuesSpiel_Waehlen(QWidget* Dialog, bool Netzwerk, bool Rot_Beginnt);

// Types the digit of the column (1 to 7) into the widget of the main window
// that has the focus, as a user would.
void Taste_Druecken(int Spalte);
