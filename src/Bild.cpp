#include "Bild.h"

#include <QPaintEvent>
#include <QPainter>

TBild::TBild(QWidget* Eltern) : QWidget(Eltern)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBild::Bitmap_Anlegen()
{
    if (Bild.size() != size()) {
        Bild = QImage(size(), QImage::Format_RGB32);
        Bild.fill(Qt::white);
    }
}

void TBild::FillRect(int Links, int Oben, int Rechts, int Unten)
{
    Bitmap_Anlegen();
    QPainter Maler(&Bild);
    Maler.fillRect(QRect(QPoint(Links, Oben), QPoint(Rechts - 1, Unten - 1)), Pinsel);
    update(Links, Oben, Rechts - Links, Unten - Oben);
}

// A one-pixel pen strokes the outline half a pixel inside the box, so the
// stroked ellipse covers exactly the pixels Links .. Rechts - 1.
void TBild::Ellipse(int Links, int Oben, int Rechts, int Unten)
{
    Bitmap_Anlegen();
    QPainter Maler(&Bild);
    Maler.setPen(QPen(Stift, 1));
    Maler.setBrush(Pinsel);
    Maler.drawEllipse(QRect(QPoint(Links, Oben), QPoint(Rechts - 2, Unten - 2)));
    update(Links, Oben, Rechts - Links, Unten - Oben);
}

void TBild::paintEvent(QPaintEvent* Ereignis)
{
    QPainter Maler(this);
    Maler.drawImage(Ereignis->rect(), Bild, Ereignis->rect());
}
