#include "Bild.h"

#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>

namespace {

// A screen reader presents the control as a picture, with its name and
// description.
QAccessibleInterface* Bild_Zugang(const QString& Klasse, QObject* Objekt)
{
    if (Klasse == QLatin1String("TBild") && Objekt && Objekt->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(Objekt), QAccessible::Graphic);
    return nullptr;
}

}

TBild::TBild(QWidget* Eltern) : QWidget(Eltern)
{
    [[maybe_unused]] static const bool Zugang_Eingerichtet = (QAccessible::installFactory(Bild_Zugang), true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Made at the first drawing, and again, with everything drawn so far, when the
// control's size or its device pixel ratio is not the bitmap's.
void TBild::Bitmap_Anlegen()
{
    const qreal Verhaeltnis = devicePixelRatioF();
    const QSize Groesse = size() * Verhaeltnis;
    if (Bild.size() == Groesse && Bild.devicePixelRatio() == Verhaeltnis)
        return;
    Bild = QImage(Groesse, QImage::Format_RGB32);
    Bild.setDevicePixelRatio(Verhaeltnis);
    Bild.fill(Qt::white);
    for (const TZeichnung& Zeichnung : std::as_const(Zeichnungen))
        Zeichnung_Ausfuehren(Zeichnung);
}

// A fill hides what lies inside its rectangle, an ellipse an ellipse of the
// same rectangle: those are not needed to draw the picture again.
void TBild::Zeichnung_Merken(const TZeichnung& Zeichnung)
{
    Zeichnungen.removeIf([&](const TZeichnung& Frueher) {
        return Zeichnung.Ist_Ellipse ? Frueher.Ist_Ellipse && Frueher.Rechteck == Zeichnung.Rechteck
                                     : Zeichnung.Rechteck.contains(Frueher.Rechteck);
    });
    Zeichnungen.append(Zeichnung);
}

// At a ratio of 1 a one-pixel pen strokes the outline half a pixel inside the
// box, so the stroked ellipse covers exactly the pixels Links .. Rechts - 1.
// At other ratios the ellipse is two antialiased discs, the pen's colour out
// to the box and the brush's colour one logical pixel inside it: the first
// covers whatever was drawn there before, so no earlier colour shows at the
// soft edges. A fill covers every device pixel it touches, so no seam of
// half-covered pixels stays at its edge.
void TBild::Zeichnung_Ausfuehren(const TZeichnung& Zeichnung)
{
    const QRect& Rechteck = Zeichnung.Rechteck;
    const qreal Verhaeltnis = Bild.devicePixelRatio();
    QPainter Maler(&Bild);
    if (!Zeichnung.Ist_Ellipse) {
        if (Verhaeltnis == 1) {
            Maler.fillRect(Rechteck, Zeichnung.Pinsel);
            return;
        }
        const QRect Geraet
            = QRectF(QPointF(Rechteck.topLeft()) * Verhaeltnis, QSizeF(Rechteck.size()) * Verhaeltnis).toAlignedRect();
        Maler.fillRect(QRectF(QPointF(Geraet.topLeft()) / Verhaeltnis, QSizeF(Geraet.size()) / Verhaeltnis),
                       Zeichnung.Pinsel);
        return;
    }
    if (Verhaeltnis == 1) {
        Maler.setPen(QPen(Zeichnung.Stift, 1));
        Maler.setBrush(Zeichnung.Pinsel);
        Maler.drawEllipse(Rechteck.adjusted(0, 0, -1, -1));
        return;
    }
    Maler.setRenderHint(QPainter::Antialiasing);
    Maler.setPen(Qt::NoPen);
    Maler.setBrush(Zeichnung.Stift);
    Maler.drawEllipse(QRectF(Rechteck));
    Maler.setBrush(Zeichnung.Pinsel);
    Maler.drawEllipse(QRectF(Rechteck).adjusted(1, 1, -1, -1));
}

void TBild::Zeichnen(bool Ist_Ellipse, int Links, int Oben, int Rechts, int Unten)
{
    const TZeichnung Zeichnung{Ist_Ellipse, QRect(QPoint(Links, Oben), QPoint(Rechts - 1, Unten - 1)), Pinsel, Stift};
    Bitmap_Anlegen();
    Zeichnung_Merken(Zeichnung);
    Zeichnung_Ausfuehren(Zeichnung);
    update(Zeichnung.Rechteck);
}

void TBild::FillRect(int Links, int Oben, int Rechts, int Unten)
{
    Zeichnen(false, Links, Oben, Rechts, Unten);
}

void TBild::Ellipse(int Links, int Oben, int Rechts, int Unten)
{
    Zeichnen(true, Links, Oben, Rechts, Unten);
}

// Qt repaints the whole window when its device pixel ratio changes; that is
// when the bitmap is made again at the new resolution.
void TBild::paintEvent(QPaintEvent*)
{
    Bitmap_Anlegen();
    QPainter Maler(this);
    Maler.drawImage(QPoint(0, 0), Bild);
}
