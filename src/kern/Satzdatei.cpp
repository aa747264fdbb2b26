#include "Satzdatei.h"

namespace {

template <typename TSatz, typename TBytes>
TFehler_Code Gestempelt_Schreiben(const std::string& Pfad, TSatz& Satz, TBytes (*Packen)(const TSatz&))
{
    const TZeitstempel Stempel = Zeitstempel_Jetzt();
    Satz.Zeit = Stempel.Dos;
    const TBytes Bytes = Packen(Satz);
    return Datensatz_Schreiben(Pfad, Bytes.data(), Bytes.size(), Stempel.Dateizeit, &Satz.Zeit);
}

}

TFehler_Code Spielstand_Datei_Schreiben(const std::string& Pfad, TSpielstand& Spielstand)
{
    return Gestempelt_Schreiben(Pfad, Spielstand, Spielstand_Packen);
}

TFehler_Code Spielstand_Datei_Lesen(const std::string& Pfad, TSpielstand& Spielstand)
{
    TSpielstand_Bytes Bytes;
    if (const auto Code = Datensatz_Lesen(Pfad, Bytes.data(), Bytes.size()); Code != TFehler_Code::Kein)
        return Code;
    const TSpielstand Gelesen = Spielstand_Entpacken(Bytes);
    if (!Spielstand_Gueltig(Gelesen) || !Stellung_Moeglich(Gelesen.Feld, Gelesen.AmZug))
        return TFehler_Code::Lesen;
    Spielstand = Gelesen;
    return TFehler_Code::Kein;
}

TFehler_Code Optionen_Datei_Schreiben(const std::string& Pfad, TOptionen_Datensatz& Optionen)
{
    return Gestempelt_Schreiben(Pfad, Optionen, Optionen_Packen);
}

TFehler_Code Optionen_Datei_Lesen(const std::string& Pfad, TOptionen_Datensatz& Optionen)
{
    TOptionen_Bytes Bytes;
    if (const auto Code = Datensatz_Lesen(Pfad, Bytes.data(), Bytes.size()); Code != TFehler_Code::Kein)
        return Code;
    Optionen = Optionen_Entpacken(Bytes);
    return TFehler_Code::Kein;
}
