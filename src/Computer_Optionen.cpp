/*
 * Reads the options file anew on each call and picks the network or the standard folder from that
 * one record.
 */
#include "Computer_Optionen.h"

#include "DateiStrg_Unit.h"
#include "kern/Satzdatei.h"

namespace {

QString Ordner_Der_Optionen(bool Netzwerk)
{
    const auto Gelesen = Optionen_Datei_Lesen(Pfad_Kodieren(Optionen_Dateiname));
    // Satz is used only after a read without failure.
    if (Gelesen.Code != TFehler_Code::Kein)
        return Standard_Verzeichnis();
    const QString Ort = Ort_Dekodieren(Netzwerk ? Gelesen.Satz.Spielstand_Ort_Netzwerk : Gelesen.Satz.Spielstand_Ort);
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
