/*
 * Each operation on the network file moves a fresh TPfad_Dateien into a lambda and has Abwarten
 * run it and return its result. The lambdas work on their own copies, and what the caller needs is
 * copied back after the wait. Other kinds of file are answered before any work starts.
 */
#include "Computer_Dateien.h"

#include "DateiStrg_Unit.h"
#include "kern/Auftrag.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>

namespace {

using namespace std::chrono_literals;

// Work that ends within this time is taken at once, without a loop.
constexpr std::chrono::milliseconds Sofort{50};

// Timers and other events that are not user input still run inside the loop, so code they trigger
// may call in here again before this returns.
template <class TErgebnis>
TErgebnis Abwarten(std::function<TErgebnis()> Arbeit)
{
    TAuftrag<TErgebnis> Auftrag(std::move(Arbeit));
    if (!Auftrag.Warten(Sofort)) {
        QEventLoop Schleife;
        QTimer Takt;
        QObject::connect(&Takt, &QTimer::timeout, &Schleife, [&] {
            if (Auftrag.Fertig())
                Schleife.quit();
        });
        // The loop learns of the end only by asking, every 5 ms.
        Takt.start(5);
        // A loop that the program's end leaves is entered again: the move
        // being written is written before the program ends.
        while (!Auftrag.Fertig())
            Schleife.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return Auftrag.Ergebnis();
}

}

void TComputer_Dateien::Ordner_Setzen(const QString& Ordner)
{
    Ordner_ = Ordner;
}

std::string TComputer_Dateien::Netzwerk_Pfad() const
{
    QString Pfad = Ordner_;
    // An empty folder stays empty, which leaves the file name relative to the current folder; a
    // separator would point it at the root.
    if (!Pfad.isEmpty() && !Pfad.endsWith('/') && !Pfad.endsWith(QDir::separator()))
        Pfad += QDir::separator();
    return Pfad_Kodieren(Pfad + Spielstand_Netzwerk);
}

// Built anew for each call, so a later Ordner_Setzen does not redirect work already running.
TPfad_Dateien TComputer_Dateien::Jetzt() const
{
    return TPfad_Dateien(std::string(), Netzwerk_Pfad());
}

TFehler_Code TComputer_Dateien::Schreiben(TSpielstand_Datei Datei, TSpielstand& Spielstand)
{
    if (Datei != TSpielstand_Datei::Netzwerk)
        return TFehler_Code::Erstellen;
    const auto [Code, Geschrieben] = Abwarten<std::pair<TFehler_Code, TSpielstand>>(
        [Dateien = Jetzt(), Stand = Spielstand]() mutable {
            const TFehler_Code Code = Dateien.Schreiben(TSpielstand_Datei::Netzwerk, Stand);
            return std::pair{Code, Stand};
        });
    // Only Zeit is taken back from the worker's copy, whatever Code says.
    Spielstand.Zeit = Geschrieben.Zeit;
    return Code;
}

TFehler_Code TComputer_Dateien::Lesen(TSpielstand_Datei Datei, TSpielstand& Gelesen)
{
    if (Datei != TSpielstand_Datei::Netzwerk)
        return TFehler_Code::Oeffnen;
    const auto [Code, Stand] = Abwarten<std::pair<TFehler_Code, TSpielstand>>([Dateien = Jetzt()]() mutable {
        TSpielstand Stand;
        const TFehler_Code Code = Dateien.Lesen(TSpielstand_Datei::Netzwerk, Stand);
        return std::pair{Code, Stand};
    });
    // After a failed read the caller's record stays as it was.
    if (Code == TFehler_Code::Kein)
        Gelesen = Stand;
    return Code;
}

bool TComputer_Dateien::Vorhanden(TSpielstand_Datei Datei)
{
    return Datei == TSpielstand_Datei::Netzwerk
        && Abwarten<bool>([Dateien = Jetzt()]() mutable { return Dateien.Vorhanden(TSpielstand_Datei::Netzwerk); });
}

bool TComputer_Dateien::Zurueckgehalten(TSpielstand_Datei Datei)
{
    return Datei == TSpielstand_Datei::Netzwerk && Abwarten<bool>([Dateien = Jetzt()]() mutable {
               return Dateien.Zurueckgehalten(TSpielstand_Datei::Netzwerk);
           });
}
