#include "Steuerelemente.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>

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
