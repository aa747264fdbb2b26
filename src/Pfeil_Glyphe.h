#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QImage>

// The glyph of the column buttons, drawn from the bitmap "Pfeil_Unten": the
// left half while a button is enabled, the right half while it is disabled.
// Where the glyph is shown at a whole multiple of its size (a whole-number
// device pixel ratio), every bitmap pixel becomes a square of device pixels,
// crisp as the pixel art it is; at other sizes it is scaled smoothly.
class TPfeil_Glyphe : public QIconEngine {
public:
    TPfeil_Glyphe(const QImage& Frei, const QImage& Gesperrt);

    void paint(QPainter* Maler, const QRect& Rechteck, QIcon::Mode Modus, QIcon::State Zustand) override;
    QSize actualSize(const QSize& Groesse, QIcon::Mode Modus, QIcon::State Zustand) override;
    QPixmap pixmap(const QSize& Groesse, QIcon::Mode Modus, QIcon::State Zustand) override;
    QPixmap scaledPixmap(const QSize& Groesse, QIcon::Mode Modus, QIcon::State Zustand, qreal Faktor) override;
    QList<QSize> availableSizes(QIcon::Mode Modus, QIcon::State Zustand) override;
    QIconEngine* clone() const override;

private:
    // The glyph for Faktor at most Geraetepixel large (in device pixels).
    QPixmap Bild_Machen(const QSize& Geraetepixel, QIcon::Mode Modus, qreal Faktor) const;

    QImage Frei;
    QImage Gesperrt;
};

// Loads "Pfeil_Unten" from the resources; the colour of its bottom-left pixel
// is see-through.
QIcon Pfeil_Laden();
