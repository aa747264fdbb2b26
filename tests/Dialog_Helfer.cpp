/*
 * Answers modal windows while the code that opened them is still blocked in their event loop. A
 * timer polls for the active modal widget and hands it to the front step of a queue. Knopf and
 * Aktion fill that queue and Warten_Bis_Fertig runs events until it is empty, so steps belong in
 * it before the window opens.
 */
#include "Dialog_Helfer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>

TDialog_Helfer::TDialog_Helfer()
{
    Takt.setInterval(5);
    connect(&Takt, &QTimer::timeout, this, &TDialog_Helfer::Pruefen);
    Takt.start();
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
    Schritte.push_back({[Beschriftung](QWidget* Fenster) { Knopf_Druecken(Fenster, Beschriftung); }, Beschriftung});
    return *this;
}

TDialog_Helfer& TDialog_Helfer::Aktion(std::function<void(QWidget*)> Schritt)
{
    Schritte.push_back({std::move(Schritt), QString()});
    return *this;
}

bool TDialog_Helfer::Warten_Bis_Fertig(int Millisekunden)
{
    return QTest::qWaitFor([this] { return Fertig(); }, Millisekunden);
}

void TDialog_Helfer::Pruefen()
{
    QWidget* const Fenster = QApplication::activeModalWidget();
    // A window just answered is skipped, so one box cannot use up two steps. Letzter becomes null
    // when its window is destroyed, so a new window at the same address still counts.
    if (Schritte.empty() || !Fenster || !Fenster->isVisible() || (Fenster == Letzter && Letzter->isVisible()))
        return;
    if (!Schritte.front().Knopf.isEmpty() && !Knopf_Von(Fenster, Schritte.front().Knopf))
        return;
    Letzter = Fenster;
    if (auto* Box = qobject_cast<QMessageBox*>(Fenster))
        Meldungen << Box->windowTitle() + "|" + Box->text();
    // Dequeued before it runs, so Fertig is already true while the last step is working.
    auto Schritt = std::move(Schritte.front().Tun);
    Schritte.pop_front();
    Schritt(Fenster);
}

void Knopf_Druecken(QWidget* Fenster, const QString& Beschriftung)
{
    if (QAbstractButton* Knopf = Knopf_Von(Fenster, Beschriftung)) {
        Knopf->click();
        return;
    }
    qFatal("Kein Knopf \"%s\" in \"%s\"", qPrintable(Beschriftung), qPrintable(Fenster->windowTitle()));
}
