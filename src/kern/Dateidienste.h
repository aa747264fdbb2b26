#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

// Outcome of a file routine, the value of Fehler: which step of it failed,
// as the user is told (DateiFehler_Text). Nicht_Gefunden is the load's own:
// the saved game to load does not exist; Aufgegeben a save's that hung on its
// share until the player gave it up, whose end is not known.
enum class TFehler_Code : uint8_t {
    Kein = 0,
    Erstellen = 1,
    Oeffnen = 2,
    Schreiben = 3,
    Lesen = 4,
    Schliessen = 5,
    Zeit_Setzen = 6,
    Geaendert = 7,
    Nicht_Gefunden = 8,
    Aufgegeben = 9,
};

// The file services of every platform (Dateidienste.cpp), over a thin layer
// of system calls with one implementation per platform (Dateisystem.h).

// The moment of a write: the stamp that goes into the record and the file
// time it stands for, both from one time_t, so that no conversion back from
// the local time has to guess which of the two offsets of a repeated hour was
// meant.
struct TZeitstempel {
    int32_t Dos;
    std::time_t Dateizeit;
};

// Zeit rounded down to an even second, with the DOS stamp of its local time.
// Outside 1980-2099 the stamp is 0 and the file gets the time all the same:
// read back, a time outside those years is stamp 0 again.
TZeitstempel Zeitstempel_Aus(std::time_t Zeit);
TZeitstempel Zeitstempel_Jetzt();
int32_t Dos_Zeit_Jetzt();

// Writes the record, whose first four bytes are its stamp, to the file at
// Pfad and sets both of the file's times to Dateizeit, which must stand for
// that stamp. Afterwards the file's last-modified time is looked up again: a
// file system that did not keep it gives TFehler_Code::Zeit_Setzen.
//
// Two ways, chosen per write. Where the folder allows it and the new file can
// be given the owner, group and rights of the one it replaces, the record
// goes into a new file beside the target that is renamed over it only when it
// is complete and stamped, so the old record survives every failure and every
// crash. Otherwise (the target is someone else's, or the folder refuses the
// new file or the rename for lack of rights while the target itself may be
// written, or a share still refuses the rename over a file its partner holds
// open) the target is emptied and written in place, which keeps its owner,
// group and rights but may leave it empty or unstamped when the write fails.
// Only the owner may set a file's time: a writer who is not gives the file the
// time of its write, and where that is not the stamp's two-second step, the
// stamp in the file is moved to the file's own step; Neuer_Stempel, where
// given, receives the stamp the file holds in the end. A server that gives a
// file the time its upload reached it (Laedt_Spaeter_Hoch, Dateisystem.h)
// stamps it a moment after the writer did, which late in a step is a time of
// the next step, rejected as changed by every reader: there a save of the
// stamp of now in the last half second of its step waits for the next step
// and takes the stamp of that.
//
// Whoever else may write the folder may put anything at the name at any
// moment. A link, a pipe or a file that has a second name is no file whose
// owner, group and rights a save takes over, nor one it writes in place: the
// save replaces it with a file of the writer's, or fails with code 1. Every
// step works on the folder opened at the start and on the file checked there,
// never on what took its name since: the write then fails (code 1 before
// anything is written in place, 2 or 6 where the file to be stamped is not
// the one written, 3 where the rename has put something else at the name).
//
// Each write that makes a temporary file also removes those of the same
// target that a killed writer of this machine left behind, reading a part of
// the folder each time, so that no folder makes a write slow. Before each
// step it asks Schreib_Schritt_Pruefen (Schreib_Schritte.h).
TFehler_Code Datensatz_Schreiben(const std::string& Pfad, const uint8_t* Daten, std::size_t Groesse,
                                 std::time_t Dateizeit, int32_t* Neuer_Stempel = nullptr);

// Reads the first Groesse bytes of the file and checks the stamp in them
// against the last-modified time of the file that was read.
TFehler_Code Datensatz_Lesen(const std::string& Pfad, uint8_t* Puffer, std::size_t Groesse);

// The check after each write: the last-modified time of the file at Pfad,
// taken as a local DOS date-time, is the stamp. Some file systems report
// success for a time they did not keep, or keep another one; the reader would
// then reject the file as changed.
bool Stempel_Gehalten(const std::string& Pfad, int32_t Stempel);

// Whether the file at Pfad, looked up afresh, is still the very file of this
// process's last successful save there, on a share whose client sends a save
// to its server only later (Laedt_Spaeter_Hoch): then the server, and every
// other machine, has not got it yet. False on every other share, and once the
// client shows the server's copy or someone else's save.
bool Eigene_Kopie_Zurueckgehalten(const std::string& Pfad);

bool Datei_Existiert(const std::string& Pfad);
bool Verzeichnis_Existiert(const std::string& Pfad);
