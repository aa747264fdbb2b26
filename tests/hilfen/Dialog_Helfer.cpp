/*
 * A timer looks every 5 ms at the active modal widget and hands it to the next queued step, so a
 * test can answer a dialog whose own event loop holds up the test's code. Pruefen runs at most one
 * step per tick, in the order they were added. All helpers count their open steps in one shared
 * number, by which the watchdog tells an unexpected box from one still to be answered.
 */
#include "Dialog_Helfer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>

namespace {

// The steps that the helpers alive now still have to run.
int Offene_Schritte = 0;

}

TDialog_Helfer::TDialog_Helfer()
{
    Takt.setInterval(5);
    connect(&Takt, &QTimer::timeout, this, &TDialog_Helfer::Pruefen);
    Takt.start();
}

TDialog_Helfer::~TDialog_Helfer()
{
    // Steps that never ran leave the shared count here; otherwise the watchdog would stay quiet
    // for the rest of the process.
    Offene_Schritte -= int(Schritte.size());
}

namespace {

QAbstractButton* Knopf_Von(QWidget* Fenster, const QString& Beschriftung)
{
    for (QAbstractButton* Knopf : Fenster->findChildren<QAbstractButton*>())
        if (Knopf->text() == Beschriftung && Knopf->isVisible())
            return Knopf;
    return nullptr;
}

}

TDialog_Helfer& TDialog_Helfer::Knopf(const QString& Beschriftung)
{
    return Anhaengen({[Beschriftung](QWidget* Fenster) { Knopf_Druecken(Fenster, Beschriftung); }, Beschriftung});
}

TDialog_Helfer& TDialog_Helfer::Aktion(std::function<void(QWidget*)> Schritt)
{
    return Anhaengen({std::move(Schritt), QString()});
}

TDialog_Helfer& TDialog_Helfer::Anhaengen(TSchritt Schritt)
{
    Schritte.push_back(std::move(Schritt));
    ++Offene_Schritte;
    return *this;
}

bool TDialog_Helfer::Warten_Bis_Fertig(int Millisekunden)
{
    return QTest::qWaitFor([this] { return Fertig(); }, Millisekunden);
}

void TDialog_Helfer::Pruefen()
{
    QWidget* const Fenster = QApplication::activeModalWidget();
    // While the window answered last stays visible, it must not use up a second step. Letzter
    // turns null when its window is destroyed, so a new window at the same address still counts as
    // new.
    if (Schritte.empty() || !Fenster || !Fenster->isVisible() || (Fenster == Letzter && Letzter->isVisible()))
        return;
    if (!Schritte.front().Knopf.isEmpty() && !Knopf_Von(Fenster, Schritte.front().Knopf))
        return;
    Letzter = Fenster;
    if (auto* Box = qobject_cast<QMessageBox*>(Fenster))
        Meldungen << Box->windowTitle() + "|" + Box->text();
    // The step leaves the queue and the count before it runs: Fertig may be true while the last
    // step is still at work, and a box which that step opens is already under the watchdog's eye.
    auto Schritt = std::move(Schritte.front().Tun);
    Schritte.pop_front();
    --Offene_Schritte;
    Schritt(Fenster);
}

void Meldungs_Waechter_Starten(int Sekunden)
{
    auto* Takt = new QTimer(qApp);
    // Any tick without a box, or with a step pending, sets the clock back, so only an unbroken
    // wait counts.
    QObject::connect(Takt, &QTimer::timeout, [Sekunden, Offen = QElapsedTimer()]() mutable {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Box || !Box->isVisible() || Offene_Schritte > 0)
            Offen.invalidate();
        else if (!Offen.isValid())
            Offen.start();
        else if (Offen.hasExpired(Sekunden * 1000LL))
            qFatal("Unerwartete Meldung seit %d s offen: \"%s\": %s", Sekunden, qPrintable(Box->windowTitle()),
                   qPrintable(Box->text()));
    });
    Takt->start(100);
}

void Knopf_Druecken(QWidget* Fenster, const QString& Beschriftung)
{
    if (QAbstractButton* Knopf = Knopf_Von(Fenster, Beschriftung)) {
        Knopf->click();
        return;
    }
    qFatal("Kein Knopf \"%s\" in \"%s\"", qPrintable(Beschriftung), qPrintable(Fenster->windowTitle()));
}
