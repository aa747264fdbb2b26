// The verified read of a game file, as loading from the menu and the wait
// dialog's poll run it.
#include "Fuzz_Datei.h"

#include "kern/Satzdatei.h"

#include <algorithm>

namespace {

// What a game can hold, from the file's own bytes: the three marks on the
// board and a player to move.
bool Nur_Spielzeichen(const uint8_t* Satz)
{
    const auto Marke = [](uint8_t Byte) { return Byte == 'X' || Byte == 'O' || Byte == ' '; };
    return std::all_of(Satz + 4, Satz + 46, Marke) && (Satz[46] == 'X' || Satz[46] == 'O');
}

TSpielstand_Bytes Bytes_Von(const uint8_t* Daten)
{
    TSpielstand_Bytes Bytes;
    std::copy_n(Daten, Bytes.size(), Bytes.begin());
    return Bytes;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Daten, std::size_t Groesse)
{
    static TFuzz_Datei Datei;
    Datei.Fuellen(Daten, Groesse);

    const TGelesen<TSpielstand> Gelesen = Spielstand_Datei_Lesen(Datei.Pfad());
    const TFehler_Code Code = Gelesen.Code;
    TFehler_Code Erwartet = Datei.Erwarteter_Code(Spielstand_Groesse);
    // Which boards a game leaves, the rules' own tests show; here only that
    // the read refuses each that they refuse.
    if (Erwartet == TFehler_Code::Kein
        && (!Nur_Spielzeichen(Daten)
            || !Stellung_Moeglich(Spielstand_Entpacken(Bytes_Von(Daten)).Feld, char(Daten[46]))))
        Erwartet = TFehler_Code::Lesen;

    if (Code != TFehler_Code::Kein && Code != TFehler_Code::Oeffnen && Code != TFehler_Code::Lesen
        && Code != TFehler_Code::Schliessen && Code != TFehler_Code::Geaendert)
        Fuzz_Fehler("Code außerhalb von 2, 4, 5, 7");
    if (Code != Erwartet)
        Fuzz_Code_Fehler(Code, Erwartet);
    const TSpielstand_Bytes Bytes = Spielstand_Packen(Gelesen.Satz);
    if (Code != TFehler_Code::Kein) {
        if (Bytes != Spielstand_Packen(TSpielstand()))
            Fuzz_Fehler("ein misslungenes Lesen gibt einen Spielstand");
        return 0;
    }
    if (!std::equal(Bytes.begin(), Bytes.end(), Daten))
        Fuzz_Fehler("geladen ist nicht der Anfang der Datei");
    return 0;
}
