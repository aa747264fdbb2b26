#include "Steuerelemente.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>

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

// The font of a style sheet is in place once the label is polished.
bool TKlick_Label::event(QEvent* Ereignis)
{
    const bool Ergebnis = QLabel::event(Ereignis);
    if (Ereignis->type() == QEvent::Polish || Ereignis->type() == QEvent::FontChange)
        adjustSize();
    return Ergebnis;
}

void TKlick_Label::mousePressEvent(QMouseEvent* Ereignis)
{
    if (Ereignis->button() == Qt::LeftButton)
        Gedrueckt = true;
    QLabel::mousePressEvent(Ereignis);
}

// The second press of a double click starts no click of its own.
void TKlick_Label::mouseDoubleClickEvent(QMouseEvent* Ereignis)
{
    Gedrueckt = false;
    Ereignis->accept();
}

void TKlick_Label::mouseReleaseEvent(QMouseEvent* Ereignis)
{
    const bool Klick = Gedrueckt && Ereignis->button() == Qt::LeftButton
                    && rect().contains(Ereignis->position().toPoint());
    if (Ereignis->button() == Qt::LeftButton)
        Gedrueckt = false;
    if (Klick)
        emit clicked();
    QLabel::mouseReleaseEvent(Ereignis);
}

QStringList TSpalten_Label::Woerter() const
{
    return text().split(' ', Qt::SkipEmptyParts);
}

QSize TSpalten_Label::sizeHint() const
{
    const QStringList Liste = Woerter();
    int Breitestes = 0;
    for (const QString& Wort : Liste)
        Breitestes = qMax(Breitestes, fontMetrics().horizontalAdvance(Wort));
    return {qMax(0, int(Liste.size()) - 1) * Spaltenabstand + Breitestes, fontMetrics().height()};
}

QSize TSpalten_Label::minimumSizeHint() const
{
    return sizeHint();
}

void TSpalten_Label::paintEvent(QPaintEvent*)
{
    QPainter Maler(this);
    const QStringList Liste = Woerter();
    const int Spaltenbreite = width() - (int(Liste.size()) - 1) * Spaltenabstand;
    for (int i = 0; i < Liste.size(); ++i) {
        const QRect Spalte(i * Spaltenabstand, 0, Spaltenbreite, height());
        style()->drawItemText(&Maler, Spalte, Qt::AlignHCenter | Qt::AlignTop, palette(), isEnabled(), Liste[i],
                              foregroundRole());
    }
}

TSpeedButton::TSpeedButton(QWidget* Eltern) : QToolButton(Eltern)
{
    [[maybe_unused]] static const bool Zugang_Eingerichtet = (QAccessible::installFactory(SpeedButton_Zugang), true);
}
