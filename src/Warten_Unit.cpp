#include "Warten_Unit.h"

#include "Kullerreihe_Unit.h"

#include <QTimer>

TWarten_Fenster* Warten_Fenster = nullptr;
bool Warten_Ende = false;

TWarten_Fenster::TWarten_Fenster(QWidget* Eltern) : TDialog(Eltern), Timer(new QTimer(this))
{
    // A coarse timer may fire up to 5 % early; the shared file is read at most
    // once per 500 ms.
    Timer->setTimerType(Qt::PreciseTimer);
    Timer->setInterval(500);
    connect(Timer, &QTimer::timeout, this, &TWarten_Fenster::TimerTimer);
}

void TWarten_Fenster::FormActivate(QObject*)
{
    Timer->start();
    Spiel_Fenster->Spielablauf.Warten_Beginnen();
}

// The timer is off while a poll runs, so polls never overlap, even while the
// poll's own message box is open; the next poll comes 500 ms after its end.
void TWarten_Fenster::TimerTimer()
{
    Timer->stop();
    if (Spiel_Fenster->Spielablauf.Abfrage()) {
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
    if (CanClose)
        Timer->stop();
}
