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

// The mark whose line a loaded board is tested for: red when only red has a
// line, yellow otherwise. A red line on a full board is red's win, not a draw.
char Pruefzeichen_Bestimmen(const TFeld& Feld);
