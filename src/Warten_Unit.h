#pragma once

#include "Fenster.h"
#include "ui_Warten_Fenster.h"

class QTimer;

class TWarten_Fenster : public TDialog<Ui_TWarten_Fenster> {
    Q_OBJECT

public:
    explicit TWarten_Fenster(QWidget* Eltern);

    void FormCloseQuery(QObject* Sender, bool& CanClose);
    void FormActivate(QObject* Sender) override;

    QTimer* const Timer;
    // Picks up a look at the shared file that outlasted its tick.
    QTimer* const Abholen;

public slots:
    void TimerTimer();
    // Every way of closing, the button, Esc, the close box and a poll, ends here.
    void done(int Ergebnis) override;

private:
    void Blick_Abholen();

    bool Schliessen_Laeuft = false;
};

extern TWarten_Fenster* Warten_Fenster;
extern bool Warten_Ende;
