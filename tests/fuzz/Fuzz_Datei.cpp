#include "Fuzz_Datei.h"

#include "Test_Dateien.h"

#include "kern/Zeitzone.h"

#include <ctime>

TFuzz_Datei::TFuzz_Datei()
{
    if (Ordner_.Pfad().empty())
        Fuzz_Fehler("kein temporäres Verzeichnis");
    Pfad_ = Ordner_.Datei("Datei");
}

void TFuzz_Datei::Fuellen(const uint8_t* Daten, std::size_t Groesse)
{
    Groesse_ = Groesse;
    Stempel_ = Groesse < Zeit_Groesse ? 0 : Zeit_Lesen(std::span(Daten, Groesse));
    const bool Zeit_Passend = Groesse == 0 || Daten[Groesse - 1] % 16 != 0;
    Dateizeit_ = Dateizeit_Fuer(Stempel_) + (Zeit_Passend ? 0 : 7 * 60);
    if (!Datei_Ablegen(Pfad_, Daten, Groesse, Dateizeit_))
        Fuzz_Fehler("Eingabe nicht geschrieben");
}

TFehler_Code TFuzz_Datei::Erwarteter_Code(std::size_t Satz_Groesse) const
{
    if (Groesse_ < Satz_Groesse)
        return TFehler_Code::Lesen;
    // The stamp of a writer in another zone fits too (Zeitzone.h): a stamp in
    // the hour that this zone skips in spring is one.
    std::tm Lokal{};
    const bool Gleich = (::localtime_r(&Dateizeit_, &Lokal) && Dos_Zeit_Aus(Lokal) == Stempel_)
                     || Stempel_In_Einer_Zone(Stempel_, Dateizeit_);
    return Gleich ? TFehler_Code::Kein : TFehler_Code::Geaendert;
}
