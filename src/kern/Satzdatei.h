#pragma once

#include "Dateidienste.h"
#include "Datensatz.h"

#include <string>

// The two record files, over Datensatz_Schreiben and Datensatz_Lesen.

// A read's outcome and, where its Code is TFehler_Code::Kein, the record;
// a record of its default values otherwise.
template <typename TSatz>
struct TGelesen : TDatei_Ergebnis {
    TSatz Satz{};
};

// Writes the record stamped with the time of now, whatever its own Zeit, and
// gives the file that time. Stempel: the stamp the file holds, which the
// caller's record takes, also after a failed write. Eigener_Schritt for the
// network save: a save in the two-second step of the record it replaces
// waits for the next (Datensatz_Schreiben).
TSchreib_Ergebnis Spielstand_Datei_Schreiben(const std::string& Pfad, const TSpielstand& Spielstand,
                                             bool Eigener_Schritt = false);
TSchreib_Ergebnis Optionen_Datei_Schreiben(const std::string& Pfad, const TOptionen_Datensatz& Optionen);

// The verified read (Datensatz_Lesen). A game record whose board or AmZug
// holds what no game can hold, or a board that no game in turn leaves
// (Stellung_Moeglich), was not written by this program: TFehler_Code::Lesen
// at TDatei_Schritt::Satz_Pruefen.
TGelesen<TSpielstand> Spielstand_Datei_Lesen(const std::string& Pfad);
TGelesen<TOptionen_Datensatz> Optionen_Datei_Lesen(const std::string& Pfad);
