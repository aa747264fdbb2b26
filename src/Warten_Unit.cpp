#include "Warten_Unit.h"

#include "Kullerreihe_Unit.h"
#include "kern/Auftrag.h"

#include <QTimer>

#include <optional>

TWarten_Fenster* Warten_Fenster = nullptr;
bool Warten_Ende = false;

namespace {

using namespace std::chrono_literals;

// The look at the shared file that is running, of this wait or of one
// before it: while one hangs on its share, no second one starts.
struct TLaufender_Blick {
    TAuftrag<TBlick> Auftrag;
    int Warten;
    std::chrono::steady_clock::time_point Beginn;
};
std::optional<TLaufender_Blick> Laufender_Blick;
int Warten_Nummer = 0;

// A look that ends within this time is taken at once, within the tick; one
// that takes longer is picked up by the next ticks of Abholen.
constexpr std::chrono::milliseconds Sofort{50};

}

TWarten_Fenster::TWarten_Fenster(QWidget* Eltern) : TDialog(Eltern), Timer(new QTimer(this)), Abholen(new QTimer(this))
{
    // A coarse timer may fire up to 5 % early; the shared file is read at most
    // once per 500 ms.
    Timer->setTimerType(Qt::PreciseTimer);
    Timer->setInterval(500);
    connect(Timer, &QTimer::timeout, this, &TWarten_Fenster::TimerTimer);
    Abholen->setInterval(10);
    Abholen->setSingleShot(true);
    connect(Abholen, &QTimer::timeout, this, &TWarten_Fenster::Blick_Abholen);
}

void TWarten_Fenster::FormActivate(QObject*)
{
    ++Warten_Nummer;
    Timer->start();
    Spiel_Fenster->Spielablauf.Warten_Beginnen();
}

// The timer is off while a poll runs, so polls never overlap, even while the
// poll's own message box is open; the next poll comes 500 ms after its end.
// The look at the file runs on a thread of its own: a share that hangs holds
// that thread, and the dialog, "Abbrechen" and Esc go on answering.
void TWarten_Fenster::TimerTimer()
{
    Timer->stop();
    if (!Laufender_Blick) {
        const bool Mit_Konfliktkopien = Spiel_Fenster->Spielablauf.Konfliktkopien_Suchen_Jetzt();
        Laufender_Blick.emplace(
            TLaufender_Blick{TAuftrag<TBlick>([Dateien = Spiel_Fenster->Dateien.Jetzt(), Mit_Konfliktkopien]() mutable {
                                 return Blick_Werfen(Dateien, Mit_Konfliktkopien);
                             }),
                             Warten_Nummer, Spiel_Fenster->Spielablauf.Abfrage_Beginnen()});
        Laufender_Blick->Auftrag.Warten(Sofort);
    }
    Blick_Abholen();
}

void TWarten_Fenster::Blick_Abholen()
{
    if (!Laufender_Blick->Auftrag.Fertig()) {
        Abholen->start();
        return;
    }
    const TLaufender_Blick Blick = std::move(*Laufender_Blick);
    Laufender_Blick.reset();
    // What an earlier wait's look found is no news for this one.
    if (Blick.Warten != Warten_Nummer) {
        TimerTimer();
        return;
    }
    if (Spiel_Fenster->Spielablauf.Abfrage_Auswerten(Blick.Beginn, Blick.Auftrag.Ergebnis())) {
        close();
        return;
    }
    Timer->start();
}

// A poll that ends the wait while the question is open only leaves its result
// in Warten_Ende; the question reads it once it is answered.
void TWarten_Fenster::done(int Ergebnis)
{
    if (Schliessen_Laeuft)
        return;
    Schliessen_Laeuft = true;
    bool CanClose = true;
    FormCloseQuery(this, CanClose);
    Schliessen_Laeuft = false;
    if (CanClose)
        QDialog::done(Ergebnis);
}

void TWarten_Fenster::FormCloseQuery(QObject*, bool& CanClose)
{
    CanClose = Spiel_Fenster->Spielablauf.Warten_Schliessen();
    if (CanClose) {
        Timer->stop();
        Abholen->stop();
    }
}
