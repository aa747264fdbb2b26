/*
 * Puts typed records over the byte-level file routines: a write stamps and packs a record, a read
 * unpacks the bytes once they have been read without error. Two templates hold that order for both
 * record kinds, and only the game record is then also tested against the rules of play.
 */
#include "Satzdatei.h"

namespace {

template <typename TSatz, typename TBytes>
TSchreib_Ergebnis Gestempelt_Schreiben(const std::string& Pfad, TSatz Satz, TBytes (*Packen)(const TSatz&),
                                       bool Eigener_Schritt = false)
{
    // One clock reading supplies both times, so the record's Zeit and the file's time cannot come
    // from different moments.
    const TZeitstempel Stempel = Zeitstempel_Jetzt();
    // Must come before Packen, or the bytes would carry the old time; Satz is a copy, so the
    // caller's record keeps its own.
    Satz.Zeit = Stempel.Dos;
    return Datensatz_Schreiben(Pfad, Packen(Satz), Stempel.Dateizeit, Eigener_Schritt);
}

template <typename TSatz, typename TBytes>
TGelesen<TSatz> Geprueft_Lesen(const std::string& Pfad, TSatz (*Entpacken)(const TBytes&))
{
    TBytes Bytes;
    TGelesen<TSatz> Gelesen;
    // Assigns the base part alone, so Satz keeps its default values when the read fails.
    static_cast<TDatei_Ergebnis&>(Gelesen) = Datensatz_Lesen(Pfad, Bytes);
    if (Gelesen.Code == TFehler_Code::Kein)
        Gelesen.Satz = Entpacken(Bytes);
    return Gelesen;
}

}

TSchreib_Ergebnis Spielstand_Datei_Schreiben(const std::string& Pfad, const TSpielstand& Spielstand,
                                             bool Eigener_Schritt)
{
    return Gestempelt_Schreiben(Pfad, Spielstand, Spielstand_Packen, Eigener_Schritt);
}

TSchreib_Ergebnis Optionen_Datei_Schreiben(const std::string& Pfad, const TOptionen_Datensatz& Optionen)
{
    return Gestempelt_Schreiben(Pfad, Optionen, Optionen_Packen);
}

TGelesen<TSpielstand> Spielstand_Datei_Lesen(const std::string& Pfad)
{
    TGelesen<TSpielstand> Gelesen = Geprueft_Lesen(Pfad, Spielstand_Entpacken);
    // The order matters: Stellung_Moeglich sees only a record that Spielstand_Gueltig has
    // accepted. A refusal returns a fresh result, so the rejected board never reaches the caller.
    if (Gelesen.Code == TFehler_Code::Kein
        && (!Spielstand_Gueltig(Gelesen.Satz) || !Stellung_Moeglich(Gelesen.Satz.Feld, Gelesen.Satz.AmZug)))
        return {{TFehler_Code::Lesen, 0, TDatei_Schritt::Satz_Pruefen}, {}};
    return Gelesen;
}

TGelesen<TOptionen_Datensatz> Optionen_Datei_Lesen(const std::string& Pfad)
{
    return Geprueft_Lesen(Pfad, Optionen_Entpacken);
}
