#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// An image control: it keeps a bitmap of its own size, draws into it only when
// told to, and repaints itself from it. Rectangles are given as left, top,
// right, bottom with the right and bottom edges outside, and nothing is
// antialiased.
class TBild : public QWidget {
    Q_OBJECT

public:
    explicit TBild(QWidget* Eltern = nullptr);

    void Brush_Color(const QColor& Farbe) { Pinsel = Farbe; }
    void Pen_Color(const QColor& Farbe) { Stift = Farbe; }
    void FillRect(int Links, int Oben, int Rechts, int Unten);
    void Ellipse(int Links, int Oben, int Rechts, int Unten);

    const QImage& Bitmap() const { return Bild; }

protected:
    void paintEvent(QPaintEvent* Ereignis) override;

private:
    void Bitmap_Anlegen();

    QImage Bild;
    QColor Pinsel = Qt::white;
    QColor Stift = Qt::black;
};
