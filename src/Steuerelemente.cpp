#include "Steuerelemente.h"

#include <QMouseEvent>
#include <QRadioButton>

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
