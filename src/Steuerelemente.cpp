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

void TKlick_Label::mouseReleaseEvent(QMouseEvent* Ereignis)
{
    if (Ereignis->button() == Qt::LeftButton && rect().contains(Ereignis->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(Ereignis);
}
