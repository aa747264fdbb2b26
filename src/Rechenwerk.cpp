/*
 * Runs one job at a time on a worker thread and brings its results back to the object's thread
 * through queued calls. Starten decides whether a job waits or displaces the running one, Anhalten
 * ends and joins the thread, Ausfuehren launches the next, and Beendet tidies up and starts a
 * waiting adviser's job. Nummer ties them together: a queued call that carries an older number
 * does nothing.
 */
#include "Rechenwerk.h"

TRechenwerk::TRechenwerk(std::size_t Tabelle_Bytes, const TBuch* Buch, QObject* Eltern)
    : QObject(Eltern),
      Suche(Tabelle_Bytes)
{
    Suche.Buch_Setzen(Buch);
    Suche.Abbruch_Setzen(&Abbruch);
}

TRechenwerk::~TRechenwerk()
{
    Anhalten();
}

void TRechenwerk::Starten(TArbeit Arbeit, bool Vorrang)
{
    if (!Vorrang && Laufend.joinable() && Laufend_Vorrang) {
        Wartender_Rat = std::move(Arbeit);
        return;
    }
    // Saved before Anhalten, which clears Laufender_Rat.
    if (Vorrang && Laufend.joinable() && !Laufend_Vorrang)
        Wartender_Rat = std::move(Laufender_Rat);
    Anhalten();
    Ausfuehren(std::move(Arbeit), Vorrang);
}

void TRechenwerk::Abbrechen(bool Vorrang)
{
    if (!Vorrang)
        Wartender_Rat = nullptr;
    if (!Laufend.joinable() || Laufend_Vorrang != Vorrang)
        return;
    Anhalten();
    if (Wartender_Rat)
        Ausfuehren(std::exchange(Wartender_Rat, nullptr), false);
}

// The search looks at the flag every few thousand positions: the thread ends
// within milliseconds.
void TRechenwerk::Anhalten()
{
    ++Nummer;
    Laufender_Rat = nullptr;
    if (!Laufend.joinable())
        return;
    Abbruch = true;
    Laufend.join();
    // Reset only after the join; the next job would otherwise find the flag set.
    Abbruch = false;
}

void TRechenwerk::Ausfuehren(TArbeit Arbeit, bool Vorrang)
{
    const uint64_t Diese = ++Nummer;
    Laufend_Vorrang = Vorrang;
    if (!Vorrang)
        Laufender_Rat = Arbeit;
    TMelden Melden = [this, Diese](std::function<void()> Ergebnis) {
        QMetaObject::invokeMethod(
            this,
            [this, Diese, Ergebnis = std::move(Ergebnis)] {
                if (Diese == Nummer)
                    Ergebnis();
            },
            Qt::QueuedConnection);
    };
    Laufend = std::thread([this, Diese, Arbeit = std::move(Arbeit), Melden = std::move(Melden)] {
        Arbeit(Suche, Melden);
        const auto Ende = [this, Diese] { Beendet(Diese); };
        QMetaObject::invokeMethod(this, Ende, Qt::QueuedConnection);
    });
}

// A job's end arrives after its last result.
void TRechenwerk::Beendet(uint64_t Diese)
{
    // An end queued before a stop must not join the successor's thread, as that would block until
    // the new job is done.
    if (Diese != Nummer || !Laufend.joinable())
        return;
    Laufend.join();
    Laufender_Rat = nullptr;
    if (Wartender_Rat)
        Ausfuehren(std::exchange(Wartender_Rat, nullptr), false);
}
