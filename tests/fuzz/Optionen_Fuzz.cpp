// The verified read of "Optionen.cfg" and the decoding of its two
// directories, as the start-up runs them.
#include "Fuzz_Datei.h"

#include "DateiStrg_Unit.h"

#include <algorithm>

namespace {

// A directory this program could have written: it encodes back to exactly
// the bytes it came from.
void Ort_Pruefen(const uint8_t* Feld, const QString& Ort)
{
    const auto Bytes = Ort_Kodieren(Ort);
    if (!Bytes)
        Fuzz_Fehler("geladenes Verzeichnis lässt sich nicht speichern");
    const std::string Original(reinterpret_cast<const char*>(Feld + 1), Feld[0]);
    if (*Bytes != Original)
        Fuzz_Fehler("Verzeichnis ändert sich beim Speichern");
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Daten, std::size_t Groesse)
{
    static TFuzz_Datei Datei;
    Datei.Fuellen(Daten, Groesse);

    TOptionen_Bytes Bytes;
    const TFehler_Code Code = Datensatz_Lesen(Datei.Pfad(), Bytes.data(), Bytes.size());
    if (Code != Kein_Fehler && Code != Fehler_Oeffnen && Code != Fehler_Lesen && Code != Fehler_Schliessen
        && Code != Fehler_Geaendert)
        Fuzz_Fehler("Code außerhalb von 2, 4, 5, 7");
    if (Code != Datei.Erwarteter_Code(Bytes.size()))
        Fuzz_Code_Fehler(Code, Datei.Erwarteter_Code(Bytes.size()));
    if (Code != Kein_Fehler)
        return 0;

    if (!std::equal(Bytes.begin(), Bytes.end(), Daten))
        Fuzz_Fehler("gelesen ist nicht der Anfang der Datei");
    const TOptionen_Datensatz Datensatz = Optionen_Entpacken(Bytes);
    TOptionen Geladen;
    Geladen.Zeit = Datensatz.Zeit;
    Geladen.Spielstand_Ort = Ort_Dekodieren(Datensatz.Spielstand_Ort);
    Geladen.Spielstand_Ort_Netzwerk = Ort_Dekodieren(Datensatz.Spielstand_Ort_Netzwerk);
    Ort_Pruefen(Bytes.data() + 4, Geladen.Spielstand_Ort);
    Ort_Pruefen(Bytes.data() + 260, Geladen.Spielstand_Ort_Netzwerk);
    return 0;
}
