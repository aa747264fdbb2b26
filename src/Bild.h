#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

// An image control: it keeps a bitmap of its own size, draws into it only when
// told to, and repaints itself from it. Rectangles are given as left, top,
// right, bottom with the right and bottom edges outside.
//
// The bitmap has the device's resolution: its logical size is the control's,
// and at a device pixel ratio of 1 nothing is antialiased, so every pixel is
// where the rectangles put it. At other ratios the same shapes are drawn
// antialiased at the finer resolution. When the ratio changes (the window
// moved to another screen), the picture is drawn again from what was drawn
// into it, so it shows the same thing, whatever the program's data say now.
class TBild : public QWidget {
    Q_OBJECT

public:
    explicit TBild(QWidget* Eltern = nullptr);

    void Brush_Color(const QColor& Farbe) { Pinsel = Farbe; }
    const QColor& Brush_Color() const { return Pinsel; }
    void Pen_Color(const QColor& Farbe) { Stift = Farbe; }
    void FillRect(int Links, int Oben, int Rechts, int Unten);
    void Ellipse(int Links, int Oben, int Rechts, int Unten);

    const QImage& Bitmap() const { return Bild; }

protected:
    void paintEvent(QPaintEvent* Ereignis) override;

private:
    struct TZeichnung {
        bool Ist_Ellipse;
        QRect Rechteck;
        QColor Pinsel;
        QColor Stift;
    };

    void Bitmap_Anlegen();
    void Zeichnung_Merken(const TZeichnung& Zeichnung);
    void Zeichnung_Ausfuehren(const TZeichnung& Zeichnung);
    void Zeichnen(bool Ist_Ellipse, int Links, int Oben, int Rechts, int Unten);

    QImage Bild;
    // Enough to draw the picture again: each drawing that a later one has not
    // covered completely.
    QList<TZeichnung> Zeichnungen;
    QColor Pinsel = Qt::white;
    QColor Stift = Qt::black;
};
