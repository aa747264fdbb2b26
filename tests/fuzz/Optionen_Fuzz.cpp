// The verified read of "Optionen.cfg" and the decoding of its two
// directories, as the start-up runs them.
#include "Fuzz_Datei.h"

#include "kern/Satzdatei.h"
#include "kern/Windows1252.h"

#include <string>

namespace {

// A directory as the file holds it: a length byte and that many characters.
std::string Verzeichnis_In(const uint8_t* Feld)
{
    return std::string(reinterpret_cast<const char*>(Feld + 1), Feld[0]);
}

// A directory this program could have written: one character per byte, and
// it encodes back to exactly the bytes it came from.
void Verzeichnis_Pruefen(const std::string& Bytes)
{
    const std::u16string Text = Verzeichnis_Dekodieren(Bytes);
    if (Text.size() != Bytes.size())
        Fuzz_Fehler("ein Zeichen je Byte");
    const auto Zurueck = Verzeichnis_Kodieren(Text);
    if (!Zurueck)
        Fuzz_Fehler("geladenes Verzeichnis lässt sich nicht speichern");
    if (*Zurueck != Bytes)
        Fuzz_Fehler("Verzeichnis ändert sich beim Speichern");
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Daten, std::size_t Groesse)
{
    static TFuzz_Datei Datei;
    Datei.Fuellen(Daten, Groesse);

    const TGelesen<TOptionen_Datensatz> Ergebnis = Optionen_Datei_Lesen(Datei.Pfad());
    const TOptionen_Datensatz& Gelesen = Ergebnis.Satz;
    const TFehler_Code Code = Ergebnis.Code;
    if (Code != TFehler_Code::Kein && Code != TFehler_Code::Oeffnen && Code != TFehler_Code::Lesen
        && Code != TFehler_Code::Schliessen && Code != TFehler_Code::Geaendert)
        Fuzz_Fehler("Code außerhalb von 2, 4, 5, 7");
    if (Code != Datei.Erwarteter_Code(Optionen_Groesse))
        Fuzz_Code_Fehler(Code, Datei.Erwarteter_Code(Optionen_Groesse));
    if (Code != TFehler_Code::Kein) {
        if (Gelesen.Zeit != 0 || !Gelesen.Spielstand_Ort.empty() || !Gelesen.Spielstand_Ort_Netzwerk.empty())
            Fuzz_Fehler("ein misslungenes Lesen gibt Optionen");
        return 0;
    }

    if (Gelesen.Zeit != Zeit_Lesen(std::span(Daten, Groesse)) || Gelesen.Spielstand_Ort != Verzeichnis_In(Daten + 4)
        || Gelesen.Spielstand_Ort_Netzwerk != Verzeichnis_In(Daten + 260))
        Fuzz_Fehler("geladen ist nicht, was die Datei hält");
    Verzeichnis_Pruefen(Gelesen.Spielstand_Ort);
    Verzeichnis_Pruefen(Gelesen.Spielstand_Ort_Netzwerk);
    return 0;
}
