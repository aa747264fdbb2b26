/*
 * Turns the argument list into one TComputer_Aufruf in a single pass from left to right, and holds
 * the usage text. The first argument that can't be accepted ends the pass with a message in
 * Fehler; the other fields then keep what was read before it, so Fehler has to be looked at first.
 * That --bewerten and --zug stand alone is tested after the pass, so the order of the arguments
 * does not matter.
 */
#include "Computer_Aufruf.h"

#include "kern/Rechner/Stufen.h"

TComputer_Aufruf Aufruf_Lesen(const QStringList& Argumente)
{
    TComputer_Aufruf Aufruf;
    // The deduced return type is a value, so a return of this call hands back a copy of Aufruf
    // with the message set.
    auto Fehler = [&Aufruf](const QString& Text) {
        Aufruf.Fehler = Text;
        return Aufruf;
    };
    for (qsizetype i = 0; i < Argumente.size(); ++i) {
        const QString& Name = Argumente[i];
        // An option that takes a value must be named here too: the branches below step to the
        // value with ++i and rely on the test that follows for the range.
        const bool Mit_Wert = Name == QLatin1String("--ordner") || Name == QLatin1String("--stufe")
                           || Name == QLatin1String("--beginnt");
        if (Mit_Wert && i + 1 == Argumente.size())
            return Fehler(QStringLiteral("Nach %1 fehlt der Wert.").arg(Name));
        if (Name == QLatin1String("--ordner")) {
            Aufruf.Ordner = Argumente[++i];
        } else if (Name == QLatin1String("--stufe")) {
            bool Zahl = false;
            const qlonglong Stufe = Argumente[++i].toLongLong(&Zahl);
            // Text that is no number, or one too large for 64 bits, leaves Zahl false.
            if (!Zahl || Stufe < 1)
                return Fehler(QStringLiteral("--stufe braucht eine ganze Zahl ab 1, nicht „%1“.").arg(Argumente[i]));
            // Capped before the cast, so 5000000000 becomes Stufen_Anzahl and is not cut to fit an
            // int.
            Aufruf.Stufe = int(std::min<qlonglong>(Stufe, Stufen_Anzahl));
        } else if (Name == QLatin1String("--beginnt")) {
            const QString Farbe = Argumente[++i].toLower();
            if (Farbe != QLatin1String("gelb") && Farbe != QLatin1String("rot"))
                return Fehler(QStringLiteral("--beginnt braucht „gelb“ oder „rot“, nicht „%1“.").arg(Argumente[i]));
            Aufruf.Beginnt = Farbe == QLatin1String("gelb") ? Gelb : Rot;
        } else if (Name == QLatin1String("--bewerten") || Name == QLatin1String("--zug")) {
            const TBewerten_Art Art = Name == QLatin1String("--zug") ? TBewerten_Art::Zug : TBewerten_Art::Wert;
            // The same switch given twice passes; only the other one is refused.
            if (Aufruf.Bewerten && *Aufruf.Bewerten != Art)
                return Fehler(QStringLiteral("--bewerten und --zug schließen einander aus."));
            Aufruf.Bewerten = Art;
        } else if (Name == QLatin1String("--hilfe") || Name == QLatin1String("--help") || Name == QLatin1String("-h")) {
            Aufruf.Hilfe = true;
        } else {
            return Fehler(QStringLiteral("Unbekannte Angabe „%1“.").arg(Name));
        }
    }
    // The optionals are tested for presence, so even an empty folder name counts as given. --hilfe
    // may stand beside either switch.
    if (Aufruf.Bewerten && (Aufruf.Ordner || Aufruf.Stufe || Aufruf.Beginnt))
        return Fehler(QStringLiteral("%1 steht allein, ohne --ordner, --stufe und --beginnt.")
                          .arg(*Aufruf.Bewerten == TBewerten_Art::Zug ? "--zug" : "--bewerten"));
    return Aufruf;
}

QString Aufruf_Hilfe()
{
    // %1 is filled with the limit that Aufruf_Lesen caps --stufe at, so usage and parsing agree.
    return QStringLiteral("Aufruf: kullerreihe-computer [--ordner ORDNER] [--stufe N] [--beginnt gelb|rot]\n"
                          "        kullerreihe-computer --bewerten | --zug\n"
                          "\n"
                          "Der Computer spielt ein Netzwerk-Spiel von Kullerreihe mit: Er beobachtet die Datei\n"
                          "„KR - Spielstand - Netzwerk.sav“ im Netzwerk-Ordner und antwortet auf jeden Zug.\n"
                          "\n"
                          "  --ordner ORDNER    beobachtet diesen Ordner (sonst den Netzwerk-Ordner aus\n"
                          "                     „Optionen.cfg“ im aktuellen Ordner)\n"
                          "  --stufe N          spielt auf Stufe N, 1 die schwächste, %1 und mehr die stärkste\n"
                          "  --beginnt FARBE    beginnt ein neues Netzwerk-Spiel in dieser Farbe mit seinem Zug\n"
                          "  --bewerten         liest Stellungen von der Standardeingabe, eine je Zeile als Spalten\n"
                          "                     1 bis 7 vom leeren Brett aus, und schreibt je Stellung den Wert,\n"
                          "                     die Zahl der untersuchten Stellungen und die Zeit in µs\n"
                          "  --zug              schreibt statt des Werts die beste Spalte (1 bis 7)\n"
                          "  --hilfe            zeigt diese Hilfe\n")
        .arg(Stufen_Anzahl);
}
