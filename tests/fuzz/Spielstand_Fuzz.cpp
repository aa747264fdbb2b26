// The verified read of a game file, as loading from the menu and the wait
// dialog's poll run it.
#include "Fuzz_Datei.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Daten, std::size_t Groesse)
{
    static TFuzz_Datei Datei;
    Datei.Fuellen(Daten, Groesse);

    TSpielstand_Bytes Bytes;
    TFehler_Code Code = Datensatz_Lesen(Datei.Pfad(), Bytes.data(), Bytes.size());
    TFehler_Code Erwartet = Datei.Erwarteter_Code(Bytes.size());
    TSpielstand Gelesen;
    if (Code == Kein_Fehler) {
        Gelesen = Spielstand_Entpacken(Bytes);
        if (!Spielstand_Gueltig(Gelesen))
            Code = Fehler_Lesen;
    }
    if (Erwartet == Kein_Fehler) {
        TSpielstand_Bytes Vorlage{};
        std::copy_n(Daten, Vorlage.size(), Vorlage.begin());
        if (!Spielstand_Gueltig(Spielstand_Entpacken(Vorlage)))
            Erwartet = Fehler_Lesen;
    }

    if (Code != Kein_Fehler && Code != Fehler_Oeffnen && Code != Fehler_Lesen && Code != Fehler_Schliessen
        && Code != Fehler_Geaendert)
        Fuzz_Fehler("Code außerhalb von 2, 4, 5, 7");
    if (Code != Erwartet)
        Fuzz_Code_Fehler(Code, Erwartet);
    if (Code != Kein_Fehler)
        return 0;

    if (!std::equal(Bytes.begin(), Bytes.end(), Daten))
        Fuzz_Fehler("gelesen ist nicht der Anfang der Datei");
    for (const char Zelle : Gelesen.Feld)
        if (Zelle != Gelb && Zelle != Rot && Zelle != Leer)
            Fuzz_Fehler("Zeichen auf dem Feld");
    if (Gelesen.AmZug != Gelb && Gelesen.AmZug != Rot)
        Fuzz_Fehler("AmZug");
    if (Spielstand_Packen(Gelesen) != Bytes)
        Fuzz_Fehler("neu gepackt ergibt andere Bytes");
    return 0;
}
