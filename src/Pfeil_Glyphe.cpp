/*
 * Turns one two-part bitmap into a button icon that Qt can ask for at different sizes and pixel
 * ratios. Pfeil_Laden makes the background see-through, cuts the bitmap in half and hands both
 * halves to the icon engine. scaledPixmap and paint first bring the requested size to device
 * pixels; like pixmap, they leave the choice of image and the scaling to Bild_Machen.
 */
#include "Pfeil_Glyphe.h"

#include <QPainter>

TPfeil_Glyphe::TPfeil_Glyphe(const QImage& Frei_, const QImage& Gesperrt_) : Frei(Frei_), Gesperrt(Gesperrt_) {}

QSize TPfeil_Glyphe::actualSize(const QSize& Groesse, QIcon::Mode, QIcon::State)
{
    // Shrinks to fit but never enlarges: a 12 x 6 glyph asked for at 6 x 6 gives 6 x 3, at 40 x 40
    // it stays 12 x 6.
    QSize Passend = Frei.size();
    if (Passend.width() > Groesse.width() || Passend.height() > Groesse.height())
        Passend.scale(Groesse, Qt::KeepAspectRatio);
    return Passend;
}

QPixmap TPfeil_Glyphe::pixmap(const QSize& Groesse, QIcon::Mode Modus, QIcon::State)
{
    return Bild_Machen(Groesse, Modus, 1);
}

namespace {

// Up to Qt 6.7 QIcon hands scaledPixmap the size in device pixels, from 6.8
// on in device-independent ones. Asked of Qt once by an engine that notes
// what it is asked for: the size of a pixmap 8 wide at a ratio of 2.
class TGroessen_Frage : public QIconEngine {
public:
    explicit TGroessen_Frage(QSize& Gefragt_) : Gefragt(Gefragt_) {}
    void paint(QPainter*, const QRect&, QIcon::Mode, QIcon::State) override {}
    QPixmap pixmap(const QSize& Groesse, QIcon::Mode, QIcon::State) override
    {
        Gefragt = Groesse;
        return {};
    }
    QPixmap scaledPixmap(const QSize& Groesse, QIcon::Mode, QIcon::State, qreal) override
    {
        Gefragt = Groesse;
        return {};
    }
    QIconEngine* clone() const override { return new TGroessen_Frage(Gefragt); }

private:
    // The asker's own variable, shared with clones; it must outlive the icon.
    QSize& Gefragt;
};

bool Groesse_In_Geraetepixeln()
{
    static const bool Geraetepixel = [] {
        QSize Gefragt;
        QIcon(new TGroessen_Frage(Gefragt)).pixmap(QSize(8, 8), 2.0);
        // 16 means that Qt had already multiplied the 8 by the ratio of 2.
        return Gefragt.width() == 16;
    }();
    return Geraetepixel;
}

}

QPixmap TPfeil_Glyphe::scaledPixmap(const QSize& Groesse, QIcon::Mode Modus, QIcon::State, qreal Faktor)
{
    return Bild_Machen(Groesse_In_Geraetepixeln() ? Groesse : Groesse * Faktor, Modus, Faktor);
}

// The glyph is Faktor times its own size, and never larger than asked for.
QPixmap TPfeil_Glyphe::Bild_Machen(const QSize& Geraetepixel, QIcon::Mode Modus, qreal Faktor) const
{
    const QImage& Glyphe = Modus == QIcon::Disabled ? Gesperrt : Frei;
    QSize Ziel = Glyphe.size() * Faktor;
    if (Ziel.width() > Geraetepixel.width() || Ziel.height() > Geraetepixel.height())
        Ziel.scale(Geraetepixel, Qt::KeepAspectRatio);
    if (Ziel == Glyphe.size())
        return QPixmap::fromImage(Glyphe);
    // A 12 x 6 glyph at factor 2 becomes 24 x 12 and keeps hard edges; at 1.5 it becomes 18 x 9,
    // where 18 % 12 leaves 6, so it is smoothed.
    const bool Ganzes_Vielfaches = Ziel.width() % Glyphe.width() == 0 && Ziel.height() % Glyphe.height() == 0;
    return QPixmap::fromImage(Glyphe.scaled(Ziel, Qt::IgnoreAspectRatio,
                                            Ganzes_Vielfaches ? Qt::FastTransformation : Qt::SmoothTransformation));
}

void TPfeil_Glyphe::paint(QPainter* Maler, const QRect& Rechteck, QIcon::Mode Modus, QIcon::State)
{
    const qreal Faktor = Maler->device()->devicePixelRatioF();
    QPixmap Bild = Bild_Machen(Rechteck.size() * Faktor, Modus, Faktor);
    // Without the ratio the pixmap would be drawn Faktor times too large. With it, 24 device
    // pixels at a ratio of 2 count as 12 and start 4 from the left in a rectangle 20 wide.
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
    // ARGB32 gives each pixel an alpha value that setPixel can clear.
    QImage Bitmap = QImage(QStringLiteral(":/Pfeil_Unten")).convertToFormat(QImage::Format_ARGB32);
    const QRgb Durchsichtig = Bitmap.pixel(0, Bitmap.height() - 1);
    for (int y = 0; y < Bitmap.height(); ++y)
        for (int x = 0; x < Bitmap.width(); ++x)
            if (Bitmap.pixel(x, y) == Durchsichtig)
                Bitmap.setPixel(x, y, qRgba(0, 0, 0, 0));
    // With an odd width the last column belongs to neither half.
    const int Breite = Bitmap.width() / 2;
    return QIcon(
        new TPfeil_Glyphe(Bitmap.copy(0, 0, Breite, Bitmap.height()), Bitmap.copy(Breite, 0, Breite, Bitmap.height())));
}
