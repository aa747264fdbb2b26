#include "Programm.h"

#include "Fenster.h"
#include "Info_Unit.h"
#include "Kullerreihe_Unit.h"
#include "NeuesSpiel_Unit.h"
#include "Optionen_Unit.h"
#include "Warten_Unit.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QTranslator>

#include <csignal>

namespace {

// The global names the window until it is destroyed, unless a later window
// of its kind has taken its place by then.
template <class TFenster>
TFenster* Fenster_Anmelden(TFenster*& Global, TFenster* Fenster)
{
    Global = Fenster;
    QObject::connect(Fenster, &QObject::destroyed, [&Global, Fenster] {
        if (Global == Fenster)
            Global = nullptr;
    });
    return Fenster;
}

template <class TFenster>
void Dialog_Erzeugen(TFenster*& Global)
{
    Fenster_Anmelden(Global, new TFenster(Spiel_Fenster))->Erstellen();
}

// The layouts were drawn for MS Sans Serif 8 point, 11 pixels at 96 dots per
// inch, which Windows has and whose text is as wide as Arial's. A wider font
// standing in for it, such as DejaVu Sans or Noto Sans, is taken a pixel
// smaller until the longest caption is at most 3 % wider than in Arial (203
// pixels): the tightest room, "Download:" before its link, holds only about
// 4 % more than Arial needs.
bool Schrift_Passt(const QFont& Schrift)
{
    const QString Laengste = QStringLiteral("Warten auf die Reaktion des Mitspielers...");
    return QFontMetrics(Schrift).horizontalAdvance(Laengste) <= 210;
}

int Fenster_Schrift_Pixel(QFont Schrift)
{
    int Pixel = 11;
    for (; Pixel > 9; --Pixel) {
        Schrift.setPixelSize(Pixel);
        if (Schrift_Passt(Schrift))
            break;
    }
    return Pixel;
}

// A font of that name that is wider at every size, as the bitmap copy that
// Wine brings, gives way to the fonts standing in for it.
QFont Fenster_Schrift()
{
    const QStringList Ersatz = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), Ersatz);
    QFont Schrift(QStringLiteral("MS Sans Serif"));
    Schrift.setPixelSize(Fenster_Schrift_Pixel(Schrift));
    if (!Schrift_Passt(Schrift) && QFontInfo(Schrift).family() == Schrift.family()) {
        Schrift.setFamilies(Ersatz);
        Schrift.setPixelSize(Fenster_Schrift_Pixel(Schrift));
    }
    return Schrift;
}

// Qt's own texts (the file dialog, the edits' context menus, the buttons of
// the message boxes) in German whatever the locale; without the translation
// they stay English and the program runs all the same. On Windows Qt's
// folder of translations is the program's own, as its qt.conf says.
void Qt_Deutsch_Laden()
{
    auto* const Uebersetzung = new QTranslator(qApp);
    if (Uebersetzung->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(Uebersetzung);
    else
        delete Uebersetzung;
}

}

void Programm_Einrichten()
{
    QApplication::setApplicationName(QStringLiteral("Kullerreihe"));
    Qt_Deutsch_Laden();
    // Ties the window to its menu entry, also on Wayland.
    QApplication::setDesktopFileName(QStringLiteral("org.example.Kullerreihe"));
    // From a pixmap: an icon made from a file name without a suffix looks its
    // type up in the MIME database first.
    QApplication::setWindowIcon(QIcon(QPixmap(QStringLiteral(":/Kullerreihe_Symbol"))));
    // Arial's metrics at 11 pixels match those of MS Sans Serif closely.
    QApplication::setFont(Fenster_Schrift());
#ifdef SIGXFSZ
    // A file-size limit makes a write fail, which is reported, instead of
    // ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

// The window system takes the icon in every size it may show, so the scalable
// one is rendered as soon as it is set: that waits until the main window is on
// the screen. At 32 x 32 the bitmap stays the picture.
void Programm_Symbol_Vervollstaendigen()
{
    QIcon Symbol(QStringLiteral(":/Kullerreihe_Symbol.svg"));
    Symbol.addPixmap(QPixmap(QStringLiteral(":/Kullerreihe_Symbol")));
    QApplication::setWindowIcon(Symbol);
}

std::unique_ptr<TSpiel_Fenster> Fenster_Erzeugen()
{
    auto Hauptfenster = std::make_unique<TSpiel_Fenster>();
    Fenster_Anmelden(Spiel_Fenster, Hauptfenster.get())->Erstellen();
    Dialog_Erzeugen(Optionen_Fenster);
    Dialog_Erzeugen(NeuesSpiel_Fenster);
    Dialog_Erzeugen(Info_Fenster);
    Dialog_Erzeugen(Warten_Fenster);

    Hauptfenster->adjustSize();
    Bildschirm_Mitte(Hauptfenster.get());
    return Hauptfenster;
}
