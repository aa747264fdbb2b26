#include "Programm.h"

#include "Info_Unit.h"
#include "Kullerreihe_Unit.h"
#include "NeuesSpiel_Unit.h"
#include "Optionen_Unit.h"
#include "Warten_Unit.h"

#include <QApplication>
#include <QScreen>

#include <csignal>

namespace {

template <class TFenster>
void Dialog_Erzeugen(TFenster*& Global)
{
    Global = new TFenster(Spiel_Fenster);
    Global->Erstellen();
}

}

void Programm_Einrichten()
{
    QApplication::setApplicationName(QStringLiteral("Kullerreihe"));
    // Ties the window to its menu entry, also on Wayland.
    QApplication::setDesktopFileName(QStringLiteral("org.example.Kullerreihe"));
    // From a pixmap: an icon made from a file name without a suffix looks its
    // type up in the MIME database first.
    QApplication::setWindowIcon(QIcon(QPixmap(QStringLiteral(":/Kullerreihe_Symbol"))));
    // Arial's metrics at 11 pixels match those of MS Sans Serif closely, so the
    // number row stays above its buttons.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    QFont Schrift(QStringLiteral("MS Sans Serif"));
    Schrift.setPixelSize(11);
    QApplication::setFont(Schrift);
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

void Fenster_Erzeugen()
{
    Spiel_Fenster = new TSpiel_Fenster;
    Spiel_Fenster->Erstellen();
    Dialog_Erzeugen(Optionen_Fenster);
    Dialog_Erzeugen(NeuesSpiel_Fenster);
    Dialog_Erzeugen(Info_Fenster);
    Dialog_Erzeugen(Warten_Fenster);

    Spiel_Fenster->adjustSize();
    const QRect Bildschirm = Spiel_Fenster->screen()->availableGeometry();
    Spiel_Fenster->move(Bildschirm.center() - Spiel_Fenster->rect().center());
}
