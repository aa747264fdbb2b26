#pragma once

#include "Dialog_Helfer.h"
#include "Test_Feld.h"
#include "Test_Prozesse.h"

#include "kern/Datensatz.h"
#include "kern/Spielregeln.h"

#include <QApplication>
#include <QColor>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <ctime>
#include <string>

// Every window test runs in a process of its own, which creates the program's
// windows and globals afresh (see Test_Prozesse.h), and in a fresh, empty
// current directory of its own, so "Optionen.cfg" and the save files it makes
// are its own.
int Fenster_Test_Ausfuehren(int argc, char** argv, QObject* Test);

#define KULLERREIHE_FENSTER_TEST(Klasse)                                                                               \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        Plattform_Vorgeben();                                                                                          \
        QApplication Anwendung(argc, argv);                                                                            \
        Klasse Test;                                                                                                   \
        return Fenster_Test_Ausfuehren(argc, argv, &Test);                                                             \
    }

// Creates the program's five windows as main() does. The test process owns
// them and destroys them after its last test, before the application; a
// second call replaces them.
void Fenster_Anlegen();

// Creates the five windows, shows the main window and, at its first paint,
// confirms the new-game dialog with the given choice.
void Spiel_Starten(bool Netzwerk = false, bool Rot_Beginnt = false);

// Chooses in the new-game dialog and presses OK.
void NeuesSpiel_Waehlen(QWidget* Dialog, bool Netzwerk, bool Rot_Beginnt);

// Types the digit of the column (1 to 7) into the widget of the main window
// that has the focus, as a user would.
void Taste_Druecken(int Spalte);

// A move by a click on the button of the column (0 to 6) that must open no
// message box; one that does is answered, so that it shows.
void Klicken(int Spalte);

// The colours of the board image: the board, an empty cell, the two marks.
inline const QColor Blau(0, 0, 255);
inline const QColor Weiss(255, 255, 255);
inline const QColor Rot_Farbe(255, 0, 0);
inline const QColor Gelb_Farbe(255, 255, 0);

// The board image, at the device pixel ratio of its screen.
const QImage& Bild();

// Four drops from the start of a game with yellow, each with the cell it
// fills and its colour: a disc on a disc and both bottom corners.
struct TZug {
    int Spalte, Zeile;
    QColor Farbe;
};
inline const TZug Erste_Zuege[] = {{3, 5, Gelb_Farbe}, {3, 4, Rot_Farbe}, {0, 5, Gelb_Farbe}, {6, 5, Rot_Farbe}};

// The colour at the centre of the disc in the cell of the board image, at any
// device pixel ratio.
QColor Mitte(int Spalte, int Zeile);

// The board as the image shows it: the colour at the centre of each disc,
// column after column, as the marks they stand for.
QByteArray Bild_Lesen();

QByteArray Bild_Hash();

QByteArray Feld_Text(const TFeld& Feld);

// '1' for each column button that is enabled, '0' for one that is not.
QString Knoepfe_Frei();

// Everything that makes up the running game, for "nothing has changed": the
// board first, the last-move label sixth.
QStringList Zustand();

// A save file as the program writes it, stamped now, with its file time.
TSpielstand Spielstand_Jetzt(const TFeld& Feld, char AmZug, uint8_t Art);
void Spielstand_Ablegen(const std::string& Pfad, const TFeld& Feld, char AmZug, uint8_t Art);

// The bytes of the file, none when it cannot be read.
QByteArray Datei_Inhalt(const QString& Pfad);

// The DOS date-time of a moment in local time, worked out from the bit layout
// by hand; and that of the file's last-modified time, the stamp the file must
// carry. 0 when the file is not there.
int32_t Dos_Zeit(std::time_t Zeit);
int32_t Dos_Zeit_Der_Datei(const QString& Pfad);

// The texts of the notifications that the program shows for a screen reader,
// in the order they appear, from its creation to its end. A notification is
// read as it is shown; on a platform without a screen reader Qt sends no
// accessibility events, so the showing itself is heard.
class TAnsagen_Hoerer : public QObject {
public:
    TAnsagen_Hoerer();

    QStringList Texte;

protected:
    bool eventFilter(QObject* Objekt, QEvent* Ereignis) override;
};
