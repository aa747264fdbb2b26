#include "Warten_Unit.h"

#include "DateiStrg_Unit.h"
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
    Warten_Ende = false;
    Lesefehler_Offen = false;
}

// The timer is off while a poll runs, so polls never overlap, even while the
// poll's own error box is open.
//
// A partner that writes in place leaves the file empty, or holding the new
// record before its time is set, for a moment on every move; a poll that meets
// that moment fails. Such a write takes far less than the 500 ms to the next
// poll, so only a read that fails twice in a row is reported. Until then
// Fehler stays 0: a user who gives up in between ends the wait as if this poll
// had found nothing, since no failure has been shown.
void TWarten_Fenster::TimerTimer()
{
    Timer->stop();
    Fehler = Kein_Fehler;
    const TFehler_Code Code = Spielstand_Lesen(Optionen.Spielstand_Ort_Netzwerk, Spielstand_Netzwerk);
    if (Code != Kein_Fehler && !Lesefehler_Offen) {
        Lesefehler_Offen = true;
        Warten_Ende = false;
        Timer->start();
        return;
    }
    Lesefehler_Offen = false;
    if (Code != Kein_Fehler)
        DateiFehler(Datei_Spielstand, Code);
    if (Fehler != Kein_Fehler || Partnerzug_Angekommen(Spielstand, Spieler)) {
        Warten_Ende = true;
        close();
        return;
    }
    Warten_Ende = false;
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
    if (Warten_Ende) {
        CanClose = true;
    } else if (Bestaetigung_Erfragen(QStringLiteral("Der Mitspieler hat noch nicht reagiert!\n"
                                                    "Möchten Sie das Spiel jetzt abbrechen?"))) {
        CanClose = true;
        Spiel_Fenster->Spalte_Button_Enabled(false);
    } else {
        CanClose = Warten_Ende;
    }
    if (CanClose)
        Timer->stop();
}
