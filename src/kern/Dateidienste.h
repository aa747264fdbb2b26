#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>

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

// Where a file routine failed: the steps of the write in their order (those
// the test seam is asked for named as in Schreib_Schritte.h, and the checks
// between them), then those of the read.
enum class TDatei_Schritt : uint8_t {
    Keiner,
    Ordner_Oeffnen,
    Ziel_Pruefen,
    Erstellen,
    Besitzer_Setzen,
    Zugriffsliste_Setzen,
    Schreiben,
    Schliessen,
    Oeffnen,
    Zeit_Setzen,
    Schliessen_Gestempelt,
    Zeit_Pruefen,
    Umbenennen,
    Umbenannt_Pruefen,
    Vor_Ort_Leeren,
    Vor_Ort_Schreiben,
    Vor_Ort_Schliessen,
    Vor_Ort_Oeffnen,
    Vor_Ort_Zeit_Setzen,
    Vor_Ort_Stempel_Nachziehen,
    Vor_Ort_Schliessen_Gestempelt,
    Vor_Ort_Zeit_Pruefen,
    Lese_Oeffnen,
    Lesen,
    Lese_Schliessen,
    Zeit_Vergleichen,
    Satz_Pruefen,
};

// The step's name as the enumerator spells it, for tests and measurements.
std::string_view Schritt_Name(TDatei_Schritt Schritt);

// The outcome of a file routine: the code the user is told, and for tests
// and measurements the errno of the system call that failed (0 where a check
// failed, not a call) and the step. TFehler_Code::Kein with Keiner and 0.
struct TDatei_Ergebnis {
    TFehler_Code Code = TFehler_Code::Kein;
    int Fehlernummer = 0;
    TDatei_Schritt Schritt = TDatei_Schritt::Keiner;
    friend bool operator==(const TDatei_Ergebnis&, const TDatei_Ergebnis&) = default;
};

// A write's outcome and the stamp the file holds (or would have held) in the
// end, which may differ from the record's own (Datensatz_Schreiben).
struct TSchreib_Ergebnis : TDatei_Ergebnis {
    int32_t Stempel = 0;
};

// The file services of every platform (Dateidienste.cpp), over a thin layer
// of file calls with one implementation per platform (Dateisystem.h).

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

// Writes the record (at least the four bytes of its stamp) to the file at
// Pfad and gives the file the time Dateizeit, which stands for that stamp:
// into a new file renamed over the old one, or in place where that is refused
// (docs/Dateien.md#how-a-save-is-written), each step on the folder and file
// found at the start (docs/Dateien.md#a-folder-that-others-may-write).
// TFehler_Code::Erstellen: nothing may be written at Pfad; Schreiben,
// Schliessen, Oeffnen, Zeit_Setzen: that step failed, met another file, or the
// time was not kept. Stempel: the record's, the file's own step where the
// writer may not choose the time, or the next where the server stamps the
// upload or, with Eigener_Schritt, where the file replaced has the step of now
// (docs/Netzwerk.md#a-save-stamped-by-the-server). Asks
// Schreib_Schritt_Pruefen (Schreib_Schritte.h) before each step.
TSchreib_Ergebnis Datensatz_Schreiben(const std::string& Pfad, std::span<const uint8_t> Daten, std::time_t Dateizeit,
                                      bool Eigener_Schritt = false);

// Reads Puffer's size from the start of the file at Pfad (at least the four
// bytes of the stamp) and checks the stamp against the time of the file that
// was read, as the local time of this machine or of a writer in another zone
// (Stempel_In_Einer_Zone, Zeitzone.h). TFehler_Code::Oeffnen: no file, or
// none that is a plain file; Lesen: a shorter file; Schliessen; Geaendert:
// the stamp is not its time.
TDatei_Ergebnis Datensatz_Lesen(const std::string& Pfad, std::span<uint8_t> Puffer);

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

// Forgets what the file services keep between calls in this process: where
// each folder's search for leftovers goes on, the file of the last save to a
// share that sends it later, and the layer's own (Dateisystem_Vergessen). A
// test starts from there as a new process would.
void Dateidienste_Vergessen();
