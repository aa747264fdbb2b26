/*
 * Queues texts and hands them in order to a small ring of notification widgets. Sprechen empties
 * the queue at once when the window is active and no wait is running; otherwise the single-shot
 * timer Frist or the window's activation, whichever comes first, leads to Wartende_Zeigen.
 */
#include "Ansage.h"

#include <QAccessibleWidget>
#include <QEvent>

namespace {

QAccessibleInterface* Ansage_Zugang(const QString& Klasse, QObject* Objekt)
{
    if (Klasse == QLatin1String("TAnsage_Feld") && Objekt && Objekt->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(Objekt), QAccessible::Notification);
    return nullptr;
}

}

TAnsage_Feld::TAnsage_Feld(QWidget* Eltern) : QWidget(Eltern)
{
    // The static runs the installation for the first instance only.
    [[maybe_unused]] static const bool Zugang_Eingerichtet = (QAccessible::installFactory(Ansage_Zugang), true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();
    Verbergen.setSingleShot(true);
    Verbergen.setInterval(5000);
    connect(&Verbergen, &QTimer::timeout, this, &QWidget::hide);
}

void TAnsage_Feld::Zeigen(const QString& Text)
{
    // Hiding first makes show() a new appearance even if an earlier text is still up.
    hide();
    setAccessibleName(Text);
    show();
    Verbergen.start();
}

TAnsage::TAnsage(QWidget* Eltern) : QObject(Eltern), Fenster(Eltern->window())
{
    for (TAnsage_Feld*& Feld : Felder)
        Feld = new TAnsage_Feld(Eltern);
    Frist.setSingleShot(true);
    Frist.setInterval(1000);
    connect(&Frist, &QTimer::timeout, this, &TAnsage::Wartende_Zeigen);
    Fenster->installEventFilter(this);
}

void TAnsage::Sprechen(const QString& Text)
{
    Wartende << Text;
    if (Fenster->isActiveWindow() && !Frist.isActive())
        Wartende_Zeigen();
    else if (!Frist.isActive())
        Frist.start();
}

// Queued, so that the screen reader has the window's activation before the texts.
bool TAnsage::eventFilter(QObject*, QEvent* Ereignis)
{
    if (Ereignis->type() == QEvent::WindowActivate && Frist.isActive()) {
        // If Sprechen empties the queue before the queued call runs, that call finds no texts and
        // does nothing.
        Frist.stop();
        QMetaObject::invokeMethod(this, &TAnsage::Wartende_Zeigen, Qt::QueuedConnection);
    }
    return false;
}

void TAnsage::Wartende_Zeigen()
{
    for (const QString& Text : std::as_const(Wartende)) {
        Felder[Naechstes]->Zeigen(Text);
        // After index 3 comes 0, so a fifth text reuses the first widget.
        Naechstes = (Naechstes + 1) % Felder.size();
    }
    Wartende.clear();
}
