/*
 * Supplies the arrow icon of the column buttons from one bitmap that holds two glyphs side by
 * side, the free one left and the disabled one right. Pfeil_Laden makes the background transparent
 * and cuts the halves; the icon engine picks one by mode and sizes it in scaledPixmap, which
 * serves both pixmap and paint.
 */
#include "Pfeil_Glyphe.h"

#include <QPainter>

TPfeil_Glyphe::TPfeil_Glyphe(const QImage& Frei_, const QImage& Gesperrt_) : Frei(Frei_), Gesperrt(Gesperrt_) {}

QSize TPfeil_Glyphe::actualSize(const QSize& Groesse, QIcon::Mode, QIcon::State)
{
    QSize Passend = Frei.size();
    if (Passend.width() > Groesse.width() || Passend.height() > Groesse.height())
        Passend.scale(Groesse, Qt::KeepAspectRatio);
    return Passend;
}

QPixmap TPfeil_Glyphe::pixmap(const QSize& Groesse, QIcon::Mode Modus, QIcon::State Zustand)
{
    return scaledPixmap(Groesse, Modus, Zustand, 1);
}

// Groesse is in device pixels; the glyph is Faktor times its own size, and
// never larger than asked for.
QPixmap TPfeil_Glyphe::scaledPixmap(const QSize& Groesse, QIcon::Mode Modus, QIcon::State, qreal Faktor)
{
    const QImage& Glyphe = Modus == QIcon::Disabled ? Gesperrt : Frei;
    QSize Ziel = Glyphe.size() * Faktor;
    // A 10 by 10 glyph at factor 2 becomes 20 by 20, or 16 by 16 if only that much room is given.
    if (Ziel.width() > Groesse.width() || Ziel.height() > Groesse.height())
        Ziel.scale(Groesse, Qt::KeepAspectRatio);
    if (Ziel == Glyphe.size())
        return QPixmap::fromImage(Glyphe);
    // Whole multiples just repeat pixels and stay sharp; other sizes, such as factor 1.5, are
    // smoothed.
    const bool Ganzes_Vielfaches = Ziel.width() % Glyphe.width() == 0 && Ziel.height() % Glyphe.height() == 0;
    return QPixmap::fromImage(Glyphe.scaled(Ziel, Qt::IgnoreAspectRatio,
                                            Ganzes_Vielfaches ? Qt::FastTransformation : Qt::SmoothTransformation));
}

void TPfeil_Glyphe::paint(QPainter* Maler, const QRect& Rechteck, QIcon::Mode Modus, QIcon::State Zustand)
{
    const qreal Faktor = Maler->device()->devicePixelRatioF();
    QPixmap Bild = scaledPixmap(Rechteck.size() * Faktor, Modus, Zustand, Faktor);
    // Without this the pixmap would be drawn Faktor times too large.
    Bild.setDevicePixelRatio(Faktor);
    const QSizeF Logisch = Bild.deviceIndependentSize();
    Maler->drawPixmap(QPointF(Rechteck.x() + (Rechteck.width() - Logisch.width()) / 2,
                              Rechteck.y() + (Rechteck.height() - Logisch.height()) / 2),
                      Bild);
}

QList<QSize> TPfeil_Glyphe::availableSizes(QIcon::Mode, QIcon::State)
{
    return {Frei.size()};
}

QIconEngine* TPfeil_Glyphe::clone() const
{
    return new TPfeil_Glyphe(Frei, Gesperrt);
}

QIcon Pfeil_Laden()
{
    // This format has an alpha channel, and setPixel then takes a colour, not a palette index.
    QImage Bitmap = QImage(QStringLiteral(":/Pfeil_Unten")).convertToFormat(QImage::Format_ARGB32);
    // The bottom left pixel gives the background colour.
    const QRgb Durchsichtig = Bitmap.pixel(0, Bitmap.height() - 1);
    for (int y = 0; y < Bitmap.height(); ++y)
        for (int x = 0; x < Bitmap.width(); ++x)
            if (Bitmap.pixel(x, y) == Durchsichtig)
                Bitmap.setPixel(x, y, qRgba(0, 0, 0, 0));
    const int Breite = Bitmap.width() / 2;
    // QIcon takes ownership of the engine.
    return QIcon(
        new TPfeil_Glyphe(Bitmap.copy(0, 0, Breite, Bitmap.height()), Bitmap.copy(Breite, 0, Breite, Bitmap.height())));
}
