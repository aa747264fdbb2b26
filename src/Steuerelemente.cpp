#include "Steuerelemente.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QRadioButton>

namespace {

class TSpeedButton_Zugang : public QAccessibleWidget {
public:
    explicit TSpeedButton_Zugang(QWidget* Knopf) : QAccessibleWidget(Knopf, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& Aktion) override
    {
        if (Aktion == pressAction() && widget()->isEnabled())
            QMetaObject::invokeMethod(static_cast<QAbstractButton*>(widget()), &QAbstractButton::click,
                                      Qt::QueuedConnection);
    }
};

QAccessibleInterface* SpeedButton_Zugang(const QString& Klasse, QObject* Objekt)
{
    if (Klasse == QLatin1String("TSpeedButton") && Objekt && Objekt->isWidgetType())
        return new TSpeedButton_Zugang(static_cast<QWidget*>(Objekt));
    return nullptr;
}

}

int TRadioGroup::ItemIndex() const
{
    const auto Knoepfe = findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < Knoepfe.size(); ++i)
        if (Knoepfe[i]->isChecked())
            return i;
    return -1;
}

void TKlick_Label::mouseReleaseEvent(QMouseEvent* Ereignis)
{
    if (Ereignis->button() == Qt::LeftButton && rect().contains(Ereignis->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(Ereignis);
}

TSpeedButton::TSpeedButton(QWidget* Eltern) : QToolButton(Eltern)
{
    [[maybe_unused]] static const bool Zugang_Eingerichtet = (QAccessible::installFactory(SpeedButton_Zugang), true);
}
