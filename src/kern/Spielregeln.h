#pragma once

#include <array>
#include <cstdint>

// The board is stored column after column, column 0 first, each column from
// its top cell (row 0) down to its bottom cell (row 5).
constexpr int Spalten_Anzahl = 7;
constexpr int Zeilen_Anzahl = 6;

using TFeld = std::array<char, Spalten_Anzahl * Zeilen_Anzahl>;

constexpr char Gelb = 'X';
constexpr char Rot = 'O';
constexpr char Leer = ' ';

constexpr int Zelle(int Spalte, int Zeile)
{
    return Spalte * Zeilen_Anzahl + Zeile;
}

// Row that a disc dropped into the column lands in, or -1 when the column is full.
int Zielzeile_Finden(const TFeld& Feld, int Spalte);

// A column is full exactly when its top cell is occupied.
bool Spalte_Ist_Voll(const TFeld& Feld, int Spalte);
bool Feld_Ist_Voll(const TFeld& Feld);

// True when the mark has four cells in one unbroken line.
bool Reihe_Gefunden(const TFeld& Feld, char Zeichen);

char Gegenspieler(char Zeichen);

// What a line and draw test finds for the mark: its line first, so a line
// made with the last free cell wins; a full board without one is a draw,
// whatever line the other mark has.
enum class TAusgang : uint8_t { Offen, Gewonnen, Unentschieden };
TAusgang Ausgang_Bestimmen(const TFeld& Feld, char Zeichen);

// Whether a game of drops in turn can have left the board with AmZug to move:
// no disc above an empty cell; the mark that moved last has as many discs as
// AmZug or one more; AmZug has no line; a line of the mark that moved last is
// one that its last disc, on top of its column, made. A game of either
// colour's beginning passes; any other board was written by no game. (Some
// boards that pass can still not be reached: one column holding yellow,
// yellow, red, red from the bottom, for one.)
bool Stellung_Moeglich(const TFeld& Feld, char AmZug);

// How a board follows from the one before when the mark was to drop one disc:
// Ein_Stein, one disc of the mark in a cell empty before and nothing else
// changed; Kein_Stein, nothing added; Mehrere_Steine, more than one disc
// added; Falsche_Farbe, one disc of the other mark; Veraendert, a disc of the
// board before is gone or has another colour. Both boards are possible ones:
// a disc added to a possible board lies on top of its column.
enum class TFortsetzung : uint8_t { Ein_Stein, Kein_Stein, Mehrere_Steine, Falsche_Farbe, Veraendert };
TFortsetzung Fortsetzung_Pruefen(const TFeld& Vorher, const TFeld& Nachher, char Zeichen);

int Steine_Zaehlen(const TFeld& Feld);

// The mark whose line a loaded board is tested for: red when only red has a
// line, yellow otherwise. A red line on a full board is red's win, not a draw.
char Pruefzeichen_Bestimmen(const TFeld& Feld);
