#include "Satzdatei.h"

TFehler_Code Spielstand_Datei_Schreiben(const std::string& Pfad, TSpielstand& Spielstand)
{
    const TZeitstempel Stempel = Zeitstempel_Jetzt();
    Spielstand.Zeit = Stempel.Dos;
    const TSpielstand_Bytes Bytes = Spielstand_Packen(Spielstand);
    return Datensatz_Schreiben(Pfad, Bytes.data(), Bytes.size(), Stempel.Dateizeit);
}

TFehler_Code Spielstand_Datei_Lesen(const std::string& Pfad, TSpielstand& Spielstand)
{
    TSpielstand_Bytes Bytes;
    if (const auto Code = Datensatz_Lesen(Pfad, Bytes.data(), Bytes.size()))
        return Code;
    const TSpielstand Gelesen = Spielstand_Entpacken(Bytes);
    if (!Spielstand_Gueltig(Gelesen))
        return Fehler_Lesen;
    Spielstand = Gelesen;
    return Kein_Fehler;
}

TFehler_Code Optionen_Datei_Schreiben(const std::string& Pfad, TOptionen_Datensatz& Optionen)
{
    const TZeitstempel Stempel = Zeitstempel_Jetzt();
    Optionen.Zeit = Stempel.Dos;
    const TOptionen_Bytes Bytes = Optionen_Packen(Optionen);
    return Datensatz_Schreiben(Pfad, Bytes.data(), Bytes.size(), Stempel.Dateizeit);
}

TFehler_Code Optionen_Datei_Lesen(const std::string& Pfad, TOptionen_Datensatz& Optionen)
{
    TOptionen_Bytes Bytes;
    if (const auto Code = Datensatz_Lesen(Pfad, Bytes.data(), Bytes.size()))
        return Code;
    Optionen = Optionen_Entpacken(Bytes);
    return Kein_Fehler;
}
