#pragma once

#include "kern/Rechner/Suche.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

class TBuch;

// The engine of the partner program on a thread of its own: one search (its
// table kept from job to job) that runs one job at a time, so that the
// window keeps answering. A job of the computer's own move (Vorrang) stops
// any other, and the adviser's job that it stopped runs again after it; an
// adviser's job waits while a move is searched and replaces the one of its
// kind that runs or waits. The results of a job that was stopped or
// replaced are dropped.
class TRechenwerk : public QObject {
    Q_OBJECT

public:
    // Hands a result of the job to the window's thread, where it runs unless
    // the job has been stopped or replaced by then.
    using TMelden = std::function<void(std::function<void()>)>;
    using TArbeit = std::function<void(TSuche& Suche, const TMelden& Melden)>;

    TRechenwerk(std::size_t Tabelle_Bytes, const TBuch* Buch, QObject* Eltern = nullptr);
    ~TRechenwerk() override;

    void Starten(TArbeit Arbeit, bool Vorrang);
    // Stops the jobs of that kind, running or waiting.
    void Abbrechen(bool Vorrang);

private:
    void Ausfuehren(TArbeit Arbeit, bool Vorrang);
    void Anhalten();
    void Beendet(uint64_t Diese);

    TSuche Suche;
    std::atomic<bool> Abbruch{false};
    std::thread Laufend;
    bool Laufend_Vorrang = false;
    // The adviser's job while it runs, to run again after a move that stops it.
    TArbeit Laufender_Rat;
    TArbeit Wartender_Rat;
    // The job that runs, or ran last; the results of others are dropped.
    uint64_t Nummer = 0;
};
