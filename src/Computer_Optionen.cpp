#include "Computer_Optionen.h"

#include "DateiStrg_Unit.h"
#include "kern/Satzdatei.h"

namespace {

QString Ordner_Der_Optionen(bool Netzwerk)
{
    TOptionen_Datensatz Datensatz;
    if (Optionen_Datei_Lesen(Pfad_Kodieren(Optionen_Dateiname), Datensatz) != TFehler_Code::Kein)
        return Standard_Verzeichnis();
    const QString Ort = Ort_Dekodieren(Netzwerk ? Datensatz.Spielstand_Ort_Netzwerk : Datensatz.Spielstand_Ort);
    return Ort.isEmpty() ? Standard_Verzeichnis() : Ort;
}

}

QString Optionen_Netzwerk_Ordner()
{
    return Ordner_Der_Optionen(true);
}

QString Optionen_Standard_Ordner()
{
    return Ordner_Der_Optionen(false);
}
