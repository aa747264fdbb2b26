#pragma once

#include "Dateidienste.h"
#include "Datensatz.h"

#include <string>

// The two record files. A write stamps the caller's record with the time of
// now before any step on the file, so a failed write leaves the new stamp in
// it, and sets the file's time to that stamp (or, where the writer may not
// choose the file's time, gives the record the stamp the file's time stands
// for). A read checks the stamp against
// the file's time and changes the caller's record only when all of it
// succeeds; otherwise it gives the code of the step that failed.

TFehler_Code Spielstand_Datei_Schreiben(const std::string& Pfad, TSpielstand& Spielstand);

// A record whose board or AmZug holds what no game can hold, or a board that
// no game in turn leaves (Stellung_Moeglich), was not written by this
// program: TFehler_Code::Lesen, as for a record that could not be read.
TFehler_Code Spielstand_Datei_Lesen(const std::string& Pfad, TSpielstand& Spielstand);

TFehler_Code Optionen_Datei_Schreiben(const std::string& Pfad, TOptionen_Datensatz& Optionen);
TFehler_Code Optionen_Datei_Lesen(const std::string& Pfad, TOptionen_Datensatz& Optionen);
