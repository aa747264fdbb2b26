#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Outcome of a file routine, the value of Fehler.
enum TFehler_Code : uint8_t {
    Kein_Fehler = 0,
    Fehler_Erstellen = 1,
    Fehler_Oeffnen = 2,
    Fehler_Schreiben = 3,
    Fehler_Lesen = 4,
    Fehler_Schliessen = 5,
    Fehler_Zeit_Setzen = 6,
    Fehler_Geaendert = 7,
    Fehler_Nicht_Gefunden = 8,
};

// The one place that talks to the operating system; a port swaps only the
// file that implements this header.

// Replaces the file at Pfad with the record, whose first four bytes are its
// stamp, and sets the file's last-modified time to that stamp. The record goes
// into a new file beside the target that is renamed over it only when it is
// complete, so the old record survives every failure.
TFehler_Code Datensatz_Schreiben(const std::string& Pfad, const uint8_t* Daten, std::size_t Groesse);

// Test seam: the steps of Datensatz_Schreiben in their order. A hook that is
// set is asked before each step; a non-zero errno it returns makes that step
// fail as if the system had refused it. The program never sets one.
enum class TSchreib_Schritt : uint8_t {
    Erstellen,
    Schreiben,
    Schliessen,
    Oeffnen,
    Zeit_Setzen,
    Schliessen_Gestempelt,
    Umbenennen,
};
using TSchreib_Pruefer = int (*)(TSchreib_Schritt Schritt);
void Schreib_Pruefer_Setzen(TSchreib_Pruefer Pruefer);

// Reads the first Groesse bytes of the file and checks the stamp in them
// against the last-modified time of the file that was read.
TFehler_Code Datensatz_Lesen(const std::string& Pfad, uint8_t* Puffer, std::size_t Groesse);

int32_t Dos_Zeit_Jetzt();

bool Datei_Existiert(const std::string& Pfad);
bool Verzeichnis_Existiert(const std::string& Pfad);
