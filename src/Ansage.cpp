#include "Ansage.h"

#include <QAccessibleWidget>
#include <QEvent>

namespace {

QAccessibleInterface* Ansage_Zugang(const QString& Klasse, QObject* Objekt)
{
    if (Klasse == QLatin1String("TAnsage") && Objekt && Objekt->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(Objekt), QAccessible::Notification);
    return nullptr;
}

}

TAnsage::TAnsage(QWidget* Eltern) : QWidget(Eltern)
{
    [[maybe_unused]] static const bool Zugang_Eingerichtet = (QAccessible::installFactory(Ansage_Zugang), true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();
    Frist.setSingleShot(true);
    Frist.setInterval(1000);
    connect(&Frist, &QTimer::timeout, this, &TAnsage::Zeigen);
    window()->installEventFilter(this);
}

void TAnsage::Sprechen(const QString& Text)
{
    Wartender_Text = Text;
    if (window()->isActiveWindow())
        Zeigen();
    else
        Frist.start();
}

// Queued, so that the screen reader has the window's activation before the text.
bool TAnsage::eventFilter(QObject*, QEvent* Ereignis)
{
    if (Ereignis->type() == QEvent::WindowActivate && Frist.isActive()) {
        Frist.stop();
        QMetaObject::invokeMethod(this, &TAnsage::Zeigen, Qt::QueuedConnection);
    }
    return false;
}

void TAnsage::Zeigen()
{
    if (Wartender_Text.isNull())
        return;
    hide();
    setAccessibleName(Wartender_Text);
    Wartender_Text.clear();
    show();
}
