#pragma once

#include <cstdint>

// The steps of Datensatz_Schreiben in their order. Besitzer_Setzen comes
// only when the new file's owner or group differs from the target's,
// Zugriffsliste_Setzen only when the target has an access list beyond its
// rights, the Vor_Ort steps only on the in-place way.
enum class TSchreib_Schritt : uint8_t {
    Erstellen,
    Besitzer_Setzen,
    Zugriffsliste_Setzen,
    Schreiben,
    Schliessen,
    Oeffnen,
    Zeit_Setzen,
    Schliessen_Gestempelt,
    Umbenennen,
    Vor_Ort_Leeren,
    Vor_Ort_Schreiben,
    Vor_Ort_Schliessen,
    Vor_Ort_Oeffnen,
    Vor_Ort_Zeit_Setzen,
    Vor_Ort_Schliessen_Gestempelt,
};

// Asked before each step: a non-zero errno makes that step fail as if the
// system had refused it. A seam for the tests: every executable links either
// the program's version (Schreib_Schritte.cpp), which refuses nothing, or the
// tests' own (the object libraries schreib_schritte and schreib_pruefer).
int Schreib_Schritt_Pruefen(TSchreib_Schritt Schritt);
