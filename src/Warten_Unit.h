#pragma once

#include "Fenster.h"
#include "ui_Warten_Fenster.h"

#include <QElapsedTimer>

#include <chrono>
#include <optional>
#include <set>
#include <string>

class QTimer;

class TWarten_Fenster : public TDialog<Ui_TWarten_Fenster> {
    Q_OBJECT

public:
    explicit TWarten_Fenster(QWidget* Eltern);

    void FormCloseQuery(QObject* Sender, bool& CanClose);
    void FormActivate(QObject* Sender) override;

    QTimer* const Timer;

public slots:
    void TimerTimer();
    // Every way of closing, the button, Esc, the close box and a poll, ends here.
    void done(int Ergebnis) override;

private:
    void Zurueckhaltung_Melden();
    void Konfliktkopien_Melden();

    bool Schliessen_Laeuft = false;
    // Since the start of the first of the failed reads in a row that have not
    // been reported; invalid while the last read succeeded.
    QElapsedTimer Lesefehler_Seit;
    QElapsedTimer Wartezeit;
    bool Zurueckhaltung_Gemeldet = false;
    // The conflict copies of the shared file already seen in the folder, each
    // told once (Konfliktkopien_Melden); polls since the last look for them.
    std::optional<QString> Konfliktkopien_Ordner;
    std::set<std::string> Konfliktkopien_Bekannt;
    int Abfragen_Seit_Konfliktsuche = 0;
};

extern TWarten_Fenster* Warten_Fenster;
extern bool Warten_Ende;
// How long reads must fail in a row before the wait reports it (TimerTimer).
extern const std::chrono::milliseconds Lesefehler_Frist;
// How long the wait lets a share hold this machine's move back before it
// tells the user (TimerTimer).
extern const std::chrono::milliseconds Hochlade_Frist;
// Every how many polls the wait looks for conflict copies of the shared file.
extern const int Konfliktsuche_Abfragen;
