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

TDialog_Helfer& TDialog_Helfer::Knopf(const QString& Beschriftung)
{
    return Aktion([Beschriftung](QWidget* Fenster) { Knopf_Druecken(Fenster, Beschriftung); });
}

TDialog_Helfer& TDialog_Helfer::Aktion(std::function<void(QWidget*)> Schritt)
{
    Schritte.push_back(std::move(Schritt));
    return *this;
}

bool TDialog_Helfer::Warten_Bis_Fertig(int Millisekunden)
{
    return QTest::qWaitFor([this] { return Fertig(); }, Millisekunden);
}

void TDialog_Helfer::Pruefen()
{
    QWidget* const Fenster = QApplication::activeModalWidget();
    if (Schritte.empty() || !Fenster || !Fenster->isVisible() || (Fenster == Letzter && Letzter->isVisible()))
        return;
    Letzter = Fenster;
    if (auto* Box = qobject_cast<QMessageBox*>(Fenster))
        Meldungen << Box->windowTitle() + "|" + Box->text();
    auto Schritt = std::move(Schritte.front());
    Schritte.pop_front();
    Schritt(Fenster);
}

void Knopf_Druecken(QWidget* Fenster, const QString& Beschriftung)
{
    for (QAbstractButton* Knopf : Fenster->findChildren<QAbstractButton*>())
        if (Knopf->text() == Beschriftung && Knopf->isVisible()) {
            Knopf->click();
            return;
        }
    qFatal("Kein Knopf \"%s\" in \"%s\"", qPrintable(Beschriftung), qPrintable(Fenster->windowTitle()));
}
