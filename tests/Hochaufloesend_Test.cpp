// The board and the arrow glyphs on a high-density screen. Run with
// QT_SCALE_FACTOR=2, except Bildschirm_Wechsel, which runs on two screens of
// the offscreen platform, one at a device pixel ratio of 1 and one at 2.
#include "Fenster_Hilfen.h"

#include "DateiStrg_Unit.h"
#include "Kullerreihe_Unit.h"
#include "NeuesSpiel_Unit.h"
#include "Pfeil_Glyphe.h"
#include "Programm.h"

#include <QFile>
#include <QLineF>
#include <QScreen>
#include <QToolButton>

namespace {

QRect Zelle_Geraet(const QImage& Bitmap, int Spalte, int Zeile)
{
    const qreal d = Bitmap.devicePixelRatio();
    return QRectF(31 * Spalte * d, 31 * Zeile * d, 31 * d, 31 * d).toAlignedRect() & Bitmap.rect();
}

// Each device pixel of the cell by its distance from the disc's centre, in
// logical pixels: the fill reaches 13, the outline 14, blue lies around it.
// A pixel within one device pixel of the fill's edge may mix the two colours.
QString Zelle_Pruefen(const QImage& Bitmap, int Spalte, int Zeile, const QColor& Fuellung)
{
    const qreal d = Bitmap.devicePixelRatio();
    const QPointF Mitte((31 * Spalte + 15) * d, (31 * Zeile + 15) * d);
    const QRect Zelle = Zelle_Geraet(Bitmap, Spalte, Zeile);
    int Gemischt = 0;
    for (int y = Zelle.top(); y <= Zelle.bottom(); ++y)
        for (int x = Zelle.left(); x <= Zelle.right(); ++x) {
            const qreal Abstand = QLineF(Mitte, QPointF(x + 0.5, y + 0.5)).length() / d;
            const QColor Farbe = Bitmap.pixelColor(x, y);
            const QString Ort = QStringLiteral("Zelle %1,%2, Pixel %3,%4 (Abstand %5): %6")
                                    .arg(Spalte)
                                    .arg(Zeile)
                                    .arg(x)
                                    .arg(y)
                                    .arg(Abstand)
                                    .arg(Farbe.name());
            if (Abstand <= 13 - 1 / d) {
                if (Farbe != Fuellung)
                    return Ort;
            } else if (Abstand >= 13 + 1 / d) {
                if (Farbe != Blau)
                    return Ort;
            } else {
                auto Zwischen = [](int Wert, int a, int b) { return Wert >= qMin(a, b) && Wert <= qMax(a, b); };
                if (!Zwischen(Farbe.red(), Blau.red(), Fuellung.red())
                    || !Zwischen(Farbe.green(), Blau.green(), Fuellung.green())
                    || !Zwischen(Farbe.blue(), Blau.blue(), Fuellung.blue()))
                    return Ort;
                Gemischt += Farbe != Blau && Farbe != Fuellung;
            }
        }
    // Antialiased at the finer resolution: the edge is no staircase of
    // whole logical pixels.
    if (Gemischt == 0)
        return QStringLiteral("Zelle %1,%2: Rand ohne Zwischentöne").arg(Spalte).arg(Zeile);
    return QString();
}

QColor Farbe_Der_Marke(char Marke)
{
    return Marke == Gelb ? Gelb_Farbe : Marke == Rot ? Rot_Farbe : Weiss;
}

// Every cell of the picture as the marks say, at device pixels.
void Feld_Pruefen(const QByteArray& Marken)
{
    for (int Spalte = 0; Spalte < 7; ++Spalte)
        for (int Zeile = 0; Zeile < 6; ++Zeile) {
            const QString Fehler = Zelle_Pruefen(Bild(), Spalte, Zeile, Farbe_Der_Marke(Marken[Zelle(Spalte, Zeile)]));
            QVERIFY2(Fehler.isEmpty(), qPrintable(Fehler));
        }
}

// The half of the bitmap that a button shows, olive see-through.
QImage Pfeil_Haelfte(bool Gesperrt)
{
    QImage Bitmap = QImage(QStringLiteral(":/Pfeil_Unten")).convertToFormat(QImage::Format_ARGB32);
    Bitmap = Bitmap.copy(Gesperrt ? 16 : 0, 0, 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (QColor(Bitmap.pixel(x, y)) == QColor(128, 128, 0))
                Bitmap.setPixel(x, y, qRgba(0, 0, 0, 0));
    return Bitmap;
}

// Every bitmap pixel as a square of n x n device pixels.
QImage Vergroessert(const QImage& Haelfte, int n)
{
    QImage Gross(Haelfte.size() * n, QImage::Format_ARGB32);
    for (int y = 0; y < Gross.height(); ++y)
        for (int x = 0; x < Gross.width(); ++x)
            Gross.setPixel(x, y, Haelfte.pixel(x / n, y / n));
    return Gross;
}

}

class THochaufloesend_Test : public QObject {
    Q_OBJECT

private slots:
    void Scheiben();
    void Ein_Feld();
    void Pfeile_data();
    void Pfeile();
    void Pfeile_Im_Knopf();
    void Bildschirm_Wechsel();
    void Programmsymbol();
};

void THochaufloesend_Test::Scheiben()
{
    Spiel_Starten();
    TBild* const Spielfeld = Spiel_Fenster->Spielfeld;
    QCOMPARE(Spielfeld->devicePixelRatioF(), 2.0);
    QCOMPARE(Spielfeld->size(), QSize(217, 186));
    QCOMPARE(Bild().devicePixelRatio(), 2.0);
    QCOMPARE(Bild().size(), QSize(434, 372));
    Feld_Pruefen(QByteArray(42, ' '));

    for (const int Spalte : {3, 3, 0, 6})
        Klicken(Spalte);
    Feld_Pruefen(Feld_Text(Spielstand.Feld));
    QCOMPARE(Bild_Lesen(), Feld_Text(Spielstand.Feld));

    // Shown on screen as drawn, at device pixels.
    const QImage Bildschirm = Spielfeld->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(Bildschirm.size(), QSize(434, 372));
    QCOMPARE(Bildschirm, Bild().convertToFormat(QImage::Format_RGB32));
}

// A drop redraws its own disc and nothing else: in device pixels, only the
// inside of that disc changes.
void THochaufloesend_Test::Ein_Feld()
{
    Spiel_Starten();
    for (const TZug& Zug : Erste_Zuege) {
        const QImage Vorher = Bild().copy();
        Klicken(Zug.Spalte);
        const QImage& Nachher = Bild();
        QCOMPARE(Nachher.size(), Vorher.size());
        const QRect Zelle = Zelle_Geraet(Nachher, Zug.Spalte, Zug.Zeile);
        QCOMPARE(Zelle, QRect(62 * Zug.Spalte, 62 * Zug.Zeile, 62, 62));
        int Geaendert = 0;
        for (int y = 0; y < Nachher.height(); ++y)
            for (int x = 0; x < Nachher.width(); ++x) {
                const bool Anders = Nachher.pixel(x, y) != Vorher.pixel(x, y);
                if (Anders && !Zelle.contains(x, y))
                    QFAIL(qPrintable(QStringLiteral("Pixel %1,%2 außerhalb der Zelle").arg(x).arg(y)));
                Geaendert += Anders;
            }
        QVERIFY(Geaendert > 4 * 500);
        const QString Fehler = Zelle_Pruefen(Nachher, Zug.Spalte, Zug.Zeile, Zug.Farbe);
        QVERIFY2(Fehler.isEmpty(), qPrintable(Fehler));
    }
}

void THochaufloesend_Test::Pfeile_data()
{
    QTest::addColumn<qreal>("Verhaeltnis");
    QTest::addColumn<bool>("Gesperrt");
    for (const qreal Verhaeltnis : {1.0, 1.25, 1.5, 2.0, 3.0})
        for (const bool Gesperrt : {false, true})
            QTest::addRow("%g %s", Verhaeltnis, Gesperrt ? "gesperrt" : "frei") << Verhaeltnis << Gesperrt;
}

// At whole-number ratios every bitmap pixel becomes a square of device
// pixels; at the others the glyph is scaled smoothly.
void THochaufloesend_Test::Pfeile()
{
    QFETCH(qreal, Verhaeltnis);
    QFETCH(bool, Gesperrt);
    Fenster_Anlegen();
    const QIcon Glyphe = Spiel_Fenster->Spalte_Button(0)->icon();
    const QPixmap Bild_Glyphe = Glyphe.pixmap(QSize(16, 16), Verhaeltnis, Gesperrt ? QIcon::Disabled : QIcon::Normal);
    QCOMPARE(Bild_Glyphe.devicePixelRatio(), Verhaeltnis);
    QCOMPARE(Bild_Glyphe.deviceIndependentSize(), QSizeF(16, 16));
    QImage Ist = Bild_Glyphe.toImage().convertToFormat(QImage::Format_ARGB32);
    Ist.setDevicePixelRatio(1);
    const QImage Haelfte = Pfeil_Haelfte(Gesperrt);
    const int Ganz = int(Verhaeltnis);
    if (Ganz == Verhaeltnis) {
        QCOMPARE(Ist, Vergroessert(Haelfte, Ganz));
    } else {
        // Scaled without smoothing, every pixel would be see-through or not.
        QCOMPARE(Ist.size(), QSize(16, 16) * Verhaeltnis);
        int Halb_Durchsichtig = 0;
        for (int y = 0; y < Ist.height(); ++y)
            for (int x = 0; x < Ist.width(); ++x)
                Halb_Durchsichtig += qAlpha(Ist.pixel(x, y)) != 0 && qAlpha(Ist.pixel(x, y)) != 255;
        QVERIFY(Halb_Durchsichtig > 0);
    }
}

// The buttons paint the glyph at device pixels: the enabled and the disabled
// arrow stand in each button as squares of 2 x 2 device pixels.
void THochaufloesend_Test::Pfeile_Im_Knopf()
{
    Spiel_Starten();
    QToolButton* const Knopf = Spiel_Fenster->Spalte_Button(3);
    for (const bool Gesperrt : {false, true}) {
        Knopf->setEnabled(!Gesperrt);
        const QImage Aufnahme = Knopf->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(Aufnahme.size(), QSize(50, 50));
        const QImage Soll = Vergroessert(Pfeil_Haelfte(Gesperrt), 2);
        bool Gefunden = false;
        for (int Oben = 0; Oben + 32 <= 50 && !Gefunden; ++Oben)
            for (int Links = 0; Links + 32 <= 50 && !Gefunden; ++Links) {
                bool Gleich = true;
                for (int y = 0; y < 32 && Gleich; ++y)
                    for (int x = 0; x < 32 && Gleich; ++x)
                        Gleich = qAlpha(Soll.pixel(x, y)) == 0
                              || Aufnahme.pixel(Links + x, Oben + y) == Soll.pixel(x, y);
                Gefunden = Gleich;
            }
        QVERIFY2(Gefunden, Gesperrt ? "gesperrt" : "frei");
    }
}

// Moved to a screen of another ratio, the board shows the same picture at
// the new resolution: what was drawn, not what Spielstand.Feld says now.
// Back at 1 it is the very bitmap it was.
void THochaufloesend_Test::Bildschirm_Wechsel()
{
    const QList<QScreen*> Bildschirme = QGuiApplication::screens();
    QCOMPARE(Bildschirme.size(), 2);
    QCOMPARE(Bildschirme[0]->devicePixelRatio(), 1.0);
    QCOMPARE(Bildschirme[1]->devicePixelRatio(), 2.0);
    Spiel_Starten();
    QCOMPARE(Spiel_Fenster->screen(), Bildschirme[0]);
    for (const int Spalte : {3, 3, 0})
        Klicken(Spalte);
    // A mark that is no colour takes the brush of the disc before it, and a
    // cell changed without a redraw keeps its old disc.
    Spielstand.Feld[Zelle(5, 5)] = '?';
    Spiel_Fenster->Spielfeld_Aktualisieren(5, 5);
    Spielstand.Feld[Zelle(6, 5)] = Rot;
    QByteArray Gezeigt = Feld_Text(Spielstand.Feld);
    Gezeigt[Zelle(5, 5)] = Gelb;
    Gezeigt[Zelle(6, 5)] = Leer;
    QCOMPARE(Bild_Lesen(), Gezeigt);
    const QImage Bei_1 = Bild().copy();
    const QString Beschreibung = Spiel_Fenster->Spielfeld->accessibleDescription();

    Spiel_Fenster->setScreen(Bildschirme[1]);
    QTRY_COMPARE(Bild().devicePixelRatio(), 2.0);
    QCOMPARE(Bild().size(), QSize(434, 372));
    Feld_Pruefen(Gezeigt);
    QCOMPARE(Spiel_Fenster->Spielfeld->accessibleDescription(), Beschreibung);

    Spiel_Fenster->setScreen(Bildschirme[0]);
    QTRY_COMPARE(Bild().devicePixelRatio(), 1.0);
    QCOMPARE(Bild(), Bei_1);
}

// Until the main window has been painted the icon is the 32 x 32 bitmap alone
// and Qt's SVG icon engine is not loaded; then the scalable icon joins it, so
// larger sizes and ratios are drawn from the SVG, and 32 x 32 stays the bitmap.
void THochaufloesend_Test::Programmsymbol()
{
    auto Svg_Geladen = [] {
        QFile Karte(QStringLiteral("/proc/self/maps"));
        return Karte.open(QIODevice::ReadOnly) && Karte.readAll().contains("libqsvgicon");
    };
    const QImage Bitmap = QImage(QStringLiteral(":/Kullerreihe_Symbol")).convertToFormat(QImage::Format_ARGB32);
    TDialog_Helfer Helfer;
    Helfer.Aktion([](QWidget* Dialog) { NeuesSpiel_Waehlen(Dialog, false, false); });
    Fenster_Anlegen();
    QCOMPARE(Spiel_Fenster->windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    QVERIFY(!Svg_Geladen());
    Spiel_Fenster->show();
    QVERIFY(Helfer.Warten_Bis_Fertig());
    QVERIFY(Svg_Geladen());

    const QIcon Symbol = Spiel_Fenster->windowIcon();
    QImage Klein = Symbol.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(Klein, Bitmap);
    // The SVG's discs: white at (7, 8), red at (21, 14), in a 32 x 32 view.
    const struct {
        QSize Groesse;
        qreal Verhaeltnis;
        int Faktor;
    } Faelle[] = {{{32, 32}, 2.0, 2}, {{64, 64}, 1.0, 2}, {{32, 32}, 4.0, 4}, {{128, 128}, 1.0, 4}};
    for (const auto& Fall : Faelle) {
        const QPixmap Bild_Symbol = Symbol.pixmap(Fall.Groesse, Fall.Verhaeltnis);
        QImage Gross = Bild_Symbol.toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(Gross.size(), QSize(32, 32) * Fall.Faktor);
        QCOMPARE(Gross.pixelColor(7 * Fall.Faktor, 8 * Fall.Faktor), QColor(Qt::white));
        QCOMPARE(Gross.pixelColor(21 * Fall.Faktor, 14 * Fall.Faktor), QColor(Qt::red));
        Gross.setDevicePixelRatio(1);
        QVERIFY(Gross != Bitmap.scaled(Gross.size()));
    }
}

KULLERREIHE_FENSTER_TEST(THochaufloesend_Test)
#include "Hochaufloesend_Test.moc"
