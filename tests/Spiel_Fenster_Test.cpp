/*
 * Drives the game's main window and compares its layout, captions, keys, drawing and end of game
 * with values written down here. Most tests start with Spiel_Starten, then click, send keys, or
 * set the globals Spielstand, Spieler and SpielEnde and call the drawing and win functions
 * directly. A modal box blocks the call that opens it, so a TDialog_Helfer with its answers must
 * exist before the step that opens the box. Zustand() is taken before and after a step to show
 * that nothing else changed; its entry 0 is the board and entry 5 the last-move text.
 */
#include "Fenster_Hilfen.h"

#include "DateiStrg_Unit.h"
#include "Kullerreihe_Unit.h"
#include "NeuesSpiel_Unit.h"
#include "Optionen_Unit.h"
#include "Info_Unit.h"
#include "Programm.h"
#include "Warten_Unit.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtEndian>

namespace {

const QString Frage_Beenden = QStringLiteral("Möchten Sie dieses Spiel wirklich beenden?");

// The arrow bitmap as it must look, enabled glyph then disabled glyph in each
// row: K black, R red, G grey, L white, . olive.
const char* const Pfeil_Zeilen[16] = {
    "......KKK.............GGG.......", "......KRK.............GLGL......", "......KRK.............GLGL......",
    "......KRK.............GLGL......", "......KRK.............GLGL......", "......KRK.............GLGL......",
    "...KKKKRKKKK.......GGGGLGGGG....", "...KRRRRRRRK.......GLLLL.LLGL...", "....KRRRRRK.........G.....G.L...",
    "....KRRRRRK.........GL....GL....", ".....KRRRK...........G...G.L....", ".....KRRRK...........GL..GL.....",
    "......KRK.............G.G.L.....", "......KRK.............GLGL......", ".......K...............G.L......",
    ".......K...............GL.......",
};

QColor Pfeil_Farbe(char Zeichen)
{
    // The dot falls to the default and gives olive, the colour that the icons show as see-through.
    switch (Zeichen) {
    case 'K': return QColor(0, 0, 0);
    case 'R': return QColor(255, 0, 0);
    case 'G': return QColor(128, 128, 128);
    case 'L': return QColor(255, 255, 255);
    default: return QColor(128, 128, 0);
    }
}

void Feld_Setzen(const QByteArray& Text)
{
    // Copies as many characters as the board has cells, so the text must hold at least 42. Neither
    // the picture nor the buttons follow; a test that needs them has to update them itself.
    std::copy_n(Text.constData(), Spielstand.Feld.size(), Spielstand.Feld.begin());
}

// Full and without a line.
const TFeld Unentschieden_Feld = Feld_Aus({
    "OOXOOXO",
    "XXXOXXO",
    "XOXXXOO",
    "XOOOXXX",
    "OXOXOOX",
    "OOXOXOX",
});

// Names, sizes and times of the files in the current directory.
QStringList Dateien()
{
    // Two such lists are compared to show that nothing was written. With the time in milliseconds,
    // even a file rewritten at the same size stands out.
    QStringList Liste;
    for (const QFileInfo& Info : QDir::current().entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        Liste << Info.fileName() + " " + QString::number(Info.size()) + " "
                     + Info.lastModified().toString(Qt::ISODateWithMs);
    return Liste;
}

QStringList Knopf_Texte(QWidget* Box)
{
    // Stays empty for a window that is not a message box.
    QStringList Texte;
    if (auto* Meldebox = qobject_cast<QMessageBox*>(Box))
        for (QAbstractButton* Knopf : Meldebox->buttons())
            Texte << Knopf->text();
    return Texte;
}

// The pixels of the rectangle (right and bottom edges outside) that are not blue.
QRect Nicht_Blau(const QImage& Bitmap, const QRect& Bereich)
{
    // Starts as a null rectangle, and uniting with a null one yields the other, so the result is
    // the smallest rectangle around the pixels found. It stays null when the whole area is blue.
    QRect Huelle;
    for (int y = Bereich.top(); y <= Bereich.bottom(); ++y)
        for (int x = Bereich.left(); x <= Bereich.right(); ++x)
            if (Bitmap.pixelColor(x, y) != Blau)
                Huelle |= QRect(x, y, 1, 1);
    return Huelle;
}

QRect Zelle_Rechteck(int Spalte, int Zeile)
{
    // Seven cells of 31 pixels give the bitmap's width of 217, six give its height of 186. Cell
    // 6,5 starts at 186,155 and ends at 216,185.
    return QRect(31 * Spalte, 31 * Zeile, 31, 31);
}

QImage Pfeil_Haelfte(bool Gesperrt)
{
    // The left 16 columns hold the enabled arrow, the right 16 the disabled one. The ARGB format
    // lets Glyphe_Gleich compare whole pixel values.
    const QImage Bitmap = QImage(QStringLiteral(":/Pfeil_Unten")).convertToFormat(QImage::Format_ARGB32);
    return Bitmap.copy(Gesperrt ? 16 : 0, 0, 16, 16);
}

// The icon shows the half of the bitmap with olive see-through.
bool Glyphe_Gleich(const QImage& Glyphe, const QImage& Haelfte, QString& Abweichung)
{
    // The loop below runs over a fixed 16 x 16 pixels, so a differing size has to end the
    // comparison first. Abweichung is written only when the result is false.
    if (Glyphe.size() != Haelfte.size()) {
        Abweichung = QStringLiteral("Größe %1x%2").arg(Glyphe.width()).arg(Glyphe.height());
        return false;
    }
    const QImage Bild_Argb = Glyphe.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb Soll = Haelfte.pixel(x, y);
            const QRgb Ist = Bild_Argb.pixel(x, y);
            const bool Durchsichtig = QColor(Soll) == QColor(128, 128, 0);
            // Where the half is olive, the icon's pixel just has to be fully transparent, whatever
            // colour it carries. Elsewhere the whole value has to match, alpha included, so a half
            // transparent red is a deviation too.
            if (Durchsichtig ? qAlpha(Ist) != 0 : Ist != Soll) {
                Abweichung = QStringLiteral("Pixel %1,%2").arg(x).arg(y);
                return false;
            }
        }
    return true;
}

// Answers the close question in one of the ways a user can.
enum class TAntwort { Ja, Nein, Esc, Schliessfeld };

void Antworten(QWidget* Box, TAntwort Antwort)
{
    // Ja and Nein press a button by its text, Esc is a key sent to the box, and Schliessfeld
    // closes the native window as the title bar does. That window exists only once the box has
    // been shown.
    switch (Antwort) {
    case TAntwort::Ja: Knopf_Druecken(Box, QStringLiteral("&Ja")); break;
    case TAntwort::Nein: Knopf_Druecken(Box, QStringLiteral("&Nein")); break;
    case TAntwort::Esc: QTest::keyClick(Box, Qt::Key_Escape); break;
    case TAntwort::Schliessfeld: Box->windowHandle()->close(); break;
    }
}

void Fenster_Aktivieren()
{
    Spiel_Fenster->activateWindow();
    // QVERIFY leaves just this helper when it fails. The failure is recorded, but the calling test
    // runs on.
    QVERIFY(QTest::qWaitForWindowActive(Spiel_Fenster));
}

// A move that opens no box; one that does is answered so that it shows.
}

// Qt Test calls the private slots one after another in this order and feeds
// Ziffern_Mit_Umschaltern from the slot with the _data ending. The board, the player and the end
// flag are globals, so what a test needs of them it has to set up itself.
class TSpiel_Fenster_Test : public QObject {
    Q_OBJECT

private slots:
    void Aufbau();
    void Beschriftungen_Und_Menue();
    void Zugriffstasten();
    void Startzustand();
    void Pfeil_Bitmap();
    void Schliessen();
    void Ziffern_Tasten();
    void Ziffern_Mit_Umschaltern_data();
    void Ziffern_Mit_Umschaltern();
    void Zeichnen_Start();
    void Zeichnen_Ein_Feld();
    void Zeichnen_Anderes_Zeichen();
    void Volle_Spalte();
    void Gewinn_Pruefen_Faelle();
    void Letzter_Stein();
    void Knoepfe_Schalten();
    void Fenster_Gehoeren_Dem_Aufrufer();
};

void TSpiel_Fenster_Test::Aufbau()
{
    Spiel_Starten();
    TSpiel_Fenster* const F = Spiel_Fenster;
    QMenuBar* const Menue = F->menuBar();
    QCOMPARE(Menue, F->Hauptmenu);
    // The menu bar's height depends on style and font, so it is read, not fixed. bottom() is the
    // last row inside: a bar 22 high ends at 21 and the central widget begins at 22.
    QCOMPARE(F->centralWidget()->geometry(), QRect(0, Menue->geometry().bottom() + 1, 358, 275));
    QCOMPARE(F->size(), QSize(358, 275 + Menue->height()));
    // Equal limits fix the size. The resize that follows tries to break them, and the events are
    // processed first so that a late change would be seen.
    QCOMPARE(F->minimumSize(), F->maximumSize());
    F->resize(500, 400);
    QCoreApplication::processEvents();
    QCOMPARE(F->size(), QSize(358, 275 + Menue->height()));
    QVERIFY(!(F->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(F->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(F->windowFlags() & Qt::WindowCloseButtonHint);
    // Centred up to the frame, which the window system adds only once shown.
    const QPoint Abstand = F->frameGeometry().center() - F->screen()->availableGeometry().center();
    // What the frame adds in total is the tolerance for the centre. A frame that adds 2 x 30
    // pixels allows 2 sideways and 30 up or down; with no frame the centre must match exactly.
    const QSize Rahmen = F->frameGeometry().size() - F->geometry().size();
    QVERIFY2(qAbs(Abstand.x()) <= Rahmen.width() && qAbs(Abstand.y()) <= Rahmen.height(),
             qPrintable(QStringLiteral("%1,%2").arg(Abstand.x()).arg(Abstand.y())));
    QCOMPARE(F->font().pixelSize(), 11);

    struct TFall {
        QWidget* Element;
        QRect Rechteck;
    };
    // Column buttons stand 32 pixels apart while the board's cells are 31 wide, so they drift
    // slightly against each other. The outer edges still meet: button 7 covers 216 to 240, and the
    // board from 24 with 217 pixels also ends at 240.
    const TFall Feste[] = {
        {F->Spalte1_Button, {24, 32, 25, 25}},      {F->Spalte2_Button, {56, 32, 25, 25}},
        {F->Spalte3_Button, {88, 32, 25, 25}},      {F->Spalte4_Button, {120, 32, 25, 25}},
        {F->Spalte5_Button, {152, 32, 25, 25}},     {F->Spalte6_Button, {184, 32, 25, 25}},
        {F->Spalte7_Button, {216, 32, 25, 25}},     {F->Spielfeld, {24, 64, 217, 186}},
        {F->NeuesSpiel_Button, {264, 192, 75, 25}}, {F->Ende_Button, {264, 224, 75, 25}},
    };
    for (const TFall& Fall : Feste) {
        QCOMPARE(Fall.Element->parentWidget(), F->centralWidget());
        QVERIFY2(Fall.Element->geometry() == Fall.Rechteck, qPrintable(Fall.Element->objectName()));
    }
    QCOMPARE(F->Spielfeld->Bitmap().size(), QSize(217, 186));
    for (int Spalte = 0; Spalte < 7; ++Spalte) {
        // A click on a column button must not take the focus away from the two push buttons,
        // because the digit keys are received through them.
        QCOMPARE(F->Spalte_Button(Spalte)->focusPolicy(), Qt::NoFocus);
        QCOMPARE(F->Spalte_Button(Spalte)->iconSize(), QSize(16, 16));
    }

    // Labels stand where the layout puts them and are wide enough for every
    // text they show; the last-move label keeps its width and wraps.
    struct TLabel_Fall {
        QLabel* Label;
        QPoint Ort;
        int Pixel;
        QStringList Texte;
    };
    const TLabel_Fall Labels[] = {
        {F->Nummer_Label, {24, 8}, 11, {F->Nummer_Label->text()}},
        {F->Spieler_Label, {264, 152}, 13, {"Spieler:", "Spieler: Gelb", "Spieler: Rot"}},
    };
    for (const TLabel_Fall& Fall : Labels) {
        // The font of a label is final only after polishing, and the pixel size and widths below
        // depend on it.
        Fall.Label->ensurePolished();
        QCOMPARE(Fall.Label->pos(), Fall.Ort);
        QCOMPARE(Fall.Label->font().pixelSize(), Fall.Pixel);
        for (const QString& Text : Fall.Texte)
            QVERIFY2(Fall.Label->fontMetrics().horizontalAdvance(Text) <= Fall.Label->width(), qPrintable(Text));
        QVERIFY(Fall.Label->fontMetrics().height() <= Fall.Label->height());
    }
    QLabel* const Zug = F->LetzterZug_Label;
    Zug->ensurePolished();
    QCOMPARE(Zug->geometry().topLeft(), QPoint(264, 96));
    QCOMPARE(Zug->width(), 71);
    QCOMPARE(Zug->font().pixelSize(), 13);
    QVERIFY(Zug->wordWrap());
    for (const QString& Text : {QStringLiteral("Letzter Zug: Spalte -"), QStringLiteral("Letzter Zug: Spalte 7")}) {
        Zug->setText(Text);
        // The width is fixed at 71, so a longer text can only grow downwards. Both the text
        // without a column and the one with a number must fit the height.
        QVERIFY2(Zug->heightForWidth(71) <= Zug->height(), qPrintable(Text));
    }
    // The gaps alternate between 9 and 8 blanks to keep the digits over their buttons: 3 blanks in
    // front, 7 digits, three gaps of 9 and three of 8 make the 61 characters checked below.
    QCOMPARE(F->Nummer_Label->text(), QStringLiteral("   1") + QString(9, ' ') + "2" + QString(8, ' ') + "3"
                                          + QString(9, ' ') + "4" + QString(8, ' ') + "5" + QString(9, ' ') + "6"
                                          + QString(8, ' ') + "7");
    QCOMPARE(F->Nummer_Label->text().size(), 61);
}

void TSpiel_Fenster_Test::Beschriftungen_Und_Menue()
{
    Spiel_Starten();
    TSpiel_Fenster* const F = Spiel_Fenster;
    QCOMPARE(F->windowTitle(), QStringLiteral("Kullerreihe"));

    struct TFall {
        QString Ist;
        QString Soll;
        Qt::Key Taste;
    };
    // N and S occur more than once. That does no harm, as the letters of a menu's entries count
    // while that menu is open, and the two push buttons use N and E on the window itself.
    const TFall Faelle[] = {
        {F->NeuesSpiel_Button->text(), "&Neues Spiel", Qt::Key_N},
        {F->Ende_Button->text(), "&Ende", Qt::Key_E},
        {F->Spiel1->title(), "&Spiel", Qt::Key_S},
        {F->Neu1->text(), "&Neues Spiel...", Qt::Key_N},
        {F->Laden1->title(), "&Laden", Qt::Key_L},
        {F->StandardSpiel1->text(), "&Standard-Spiel", Qt::Key_S},
        {F->NetzwerkSpiel1->text(), "&Netzwerk-Spiel", Qt::Key_N},
        {F->Beenden1->text(), "&Beenden", Qt::Key_B},
        {F->Optionen1->text(), "&Optionen", Qt::Key_O},
        {F->Info1->text(), "&Info", Qt::Key_I},
    };
    for (const TFall& Fall : Faelle) {
        QCOMPARE(Fall.Ist, Fall.Soll);
        // Qt derives the Alt combination from the letter behind the ampersand, so "&Laden" has to
        // give Alt+L. This ties the caption to the key.
        QCOMPARE(QKeySequence::mnemonic(Fall.Ist), QKeySequence(Qt::ALT | Fall.Taste));
    }
    // The shortcuts set on the buttons are checked apart from their captions, since a shortcut can
    // be changed without touching the text.
    QCOMPARE(F->NeuesSpiel_Button->shortcut(), QKeySequence(Qt::ALT | Qt::Key_N));
    QCOMPARE(F->Ende_Button->shortcut(), QKeySequence(Qt::ALT | Qt::Key_E));

    // The comparison fixes the order in the bar as well as its contents. Options and Info have no
    // menu below them, so choosing them acts at once.
    QCOMPARE(F->Hauptmenu->actions(), (QList<QAction*>{F->Spiel1->menuAction(), F->Optionen1, F->Info1}));
    QCOMPARE(F->Optionen1->menu(), nullptr);
    QCOMPARE(F->Info1->menu(), nullptr);
    const QList<QAction*> Spiel = F->Spiel1->actions();
    QCOMPARE(Spiel.size(), 4);
    QCOMPARE(Spiel[0], F->Neu1);
    QCOMPARE(Spiel[1], F->Laden1->menuAction());
    QVERIFY(Spiel[2]->isSeparator());
    QCOMPARE(Spiel[3], F->Beenden1);
    QCOMPARE(F->Laden1->actions(), (QList<QAction*>{F->StandardSpiel1, F->NetzwerkSpiel1}));

    // Of all controls only the two push buttons take the focus, in this order.
    QList<QWidget*> Fokus;
    for (QWidget* Element : F->centralWidget()->findChildren<QWidget*>())
        if (Element->focusPolicy() & Qt::TabFocus)
            Fokus << Element;
    QCOMPARE(Fokus.size(), 2);
    QVERIFY(Fokus.contains(F->NeuesSpiel_Button) && Fokus.contains(F->Ende_Button));
    // The focus chain also contains widgets that take no focus. This demands that the end button
    // is the very next link, with nothing in between.
    QCOMPARE(F->NeuesSpiel_Button->nextInFocusChain(), F->Ende_Button);
}

// The access keys act on the window as a user presses them.
void TSpiel_Fenster_Test::Zugriffstasten()
{
    Spiel_Starten();
    Fenster_Aktivieren();
    const QStringList Vorher = Zustand();

    // Fenster is the title expected to open, followed for a message box by a bar and its text.
    // Knopf is the button that closes it without changing the game.
    struct TFall {
        Qt::Key Taste;
        QString Fenster;
        QString Knopf;
    };
    const TFall Faelle[] = {
        {Qt::Key_E, "Bestätigen|" + Frage_Beenden, "&Nein"},
        {Qt::Key_N, "Bestätigen|Möchten Sie wirklich ein neues Spiel beginnen?", "&Nein"},
        {Qt::Key_I, "Info", "OK"},
        {Qt::Key_O, "Optionen", "Abbrechen"},
    };
    for (const TFall& Fall : Faelle) {
        TDialog_Helfer Helfer;
        QString Geoeffnet;
        // The title is read inside the action, while the window is still open, and before the
        // button press closes it.
        Helfer.Aktion([&](QWidget* Fenster) {
            Geoeffnet = Fenster->windowTitle();
            if (auto* Box = qobject_cast<QMessageBox*>(Fenster))
                Geoeffnet += "|" + Box->text();
            Knopf_Druecken(Fenster, Fall.Knopf);
        });
        // The key goes to the native window with Alt held, not to a particular button, so Qt
        // itself has to find what the access key belongs to.
        QTest::keyClick(Spiel_Fenster->windowHandle(), Fall.Taste, Qt::AltModifier);
        QVERIFY2(Helfer.Warten_Bis_Fertig(), qPrintable(Fall.Fenster));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(Geoeffnet, Fall.Fenster);
        QVERIFY(Spiel_Fenster->isVisible());
        QCOMPARE(Zustand(), Vorher);
        // The dialog had taken the activation. The next access key works only when the main window
        // is active again.
        Fenster_Aktivieren();
    }
}

void TSpiel_Fenster_Test::Startzustand()
{
    // Run twice, before and after the window is shown, so showing it must not alter the start
    // state. A failed comparison inside leaves only the lambda. Both icon modes are read from the
    // icon itself, so the enabled arrow can be checked while all buttons are disabled.
    auto Pruefen = [] {
        TSpiel_Fenster* const F = Spiel_Fenster;
        QCOMPARE(F->Spieler_Label->text(), QStringLiteral("Spieler:"));
        QCOMPARE(F->LetzterZug_Label->text(), QStringLiteral("Letzter Zug: Spalte -"));
        QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));
        for (int Spalte = 0; Spalte < 7; ++Spalte) {
            const QIcon Glyphe = F->Spalte_Button(Spalte)->icon();
            QString Abweichung;
            QVERIFY2(Glyphe_Gleich(Glyphe.pixmap(16, 16, QIcon::Disabled).toImage(), Pfeil_Haelfte(true), Abweichung),
                     qPrintable(QStringLiteral("Spalte %1 gesperrt: %2").arg(Spalte + 1).arg(Abweichung)));
            QVERIFY2(Glyphe_Gleich(Glyphe.pixmap(16, 16, QIcon::Normal).toImage(), Pfeil_Haelfte(false), Abweichung),
                     qPrintable(QStringLiteral("Spalte %1 frei: %2").arg(Spalte + 1).arg(Abweichung)));
        }
    };

    // As FormCreate leaves the window, before anything is shown.
    Fenster_Anlegen();
    Pruefen();
    QCOMPARE(Feld_Text(Spielstand.Feld), QByteArray(42, ' '));
    // Qt's file dialog reads the folder it shows as soon as it exists, so it
    // must not be made before the user browses.
    QVERIFY(Optionen_Fenster->findChildren<QFileDialog*>().isEmpty());

    // Without a game after the first new-game dialog was cancelled.
    TDialog_Helfer Helfer;
    // Two answers in the order they are needed: cancelling the new-game dialog brings up the
    // question whether to quit, and "&Nein" keeps the window open. They are queued before show()
    // because the first dialog follows from showing the window.
    Helfer.Knopf(QStringLiteral("&Abbrechen")).Knopf(QStringLiteral("&Nein"));
    Spiel_Fenster->show();
    QVERIFY(Helfer.Warten_Bis_Fertig());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(Helfer.Meldungen, QStringList{"Bestätigen|" + Frage_Beenden});
    QVERIFY(Spiel_Fenster->isVisible());
    Pruefen();

    // A disabled button shows the grey arrow, an enabled one the red arrow.
    auto Pixel_Zaehlen = [](QWidget* Knopf, const QColor& Farbe) {
        const QImage Bild_Knopf = Knopf->grab().toImage();
        int Anzahl = 0;
        // Counts exact matches only, adding 1 for each pixel of the wanted colour; a blended edge
        // pixel would not count.
        for (int y = 0; y < Bild_Knopf.height(); ++y)
            for (int x = 0; x < Bild_Knopf.width(); ++x)
                Anzahl += QColor(Bild_Knopf.pixel(x, y)) == Farbe;
        return Anzahl;
    };
    QToolButton* const Knopf = Spiel_Fenster->Spalte4_Button;
    QCOMPARE(Pixel_Zaehlen(Knopf, Rot_Farbe), 0);
    // The disabled glyph in Pfeil_Zeilen has 37 letters G, and "at least" leaves room for the same
    // grey in the button's own drawing. Red must match exactly: the enabled glyph has 31 letters
    // R, and none may appear while the button is disabled.
    QVERIFY(Pixel_Zaehlen(Knopf, QColor(128, 128, 128)) >= 37);
    Spiel_Fenster->Spalte_Button_Enabled(true);
    QCOMPARE(Pixel_Zaehlen(Knopf, Rot_Farbe), 31);
}

// The bitmap file itself: a bottom-up 32 x 16 DIB of 4 bits per pixel with
// the standard 16-colour palette, decoded here byte by byte.
void TSpiel_Fenster_Test::Pfeil_Bitmap()
{
    QFile Datei(QStringLiteral(":/Pfeil_Unten"));
    QVERIFY(Datei.open(QIODevice::ReadOnly));
    const QByteArray Bytes = Datei.readAll();
    const auto* Roh = reinterpret_cast<const uchar*>(Bytes.constData());
    // 54 bytes are the 14 of the file header and the 40 of the usual info header. The fields read
    // below all lie within them, so a shorter file has to stop here.
    QVERIFY(Bytes.size() >= 54);
    QCOMPARE(Bytes.left(2), QByteArray("BM"));
    const quint32 Daten_Anfang = qFromLittleEndian<quint32>(Roh + 10);
    const quint32 Kopf_Groesse = qFromLittleEndian<quint32>(Roh + 14);
    QCOMPARE(qFromLittleEndian<qint32>(Roh + 18), 32);
    // A positive height means that the rows are stored from the bottom up; the pixel loop below
    // relies on that.
    QCOMPARE(qFromLittleEndian<qint32>(Roh + 22), 16);
    QCOMPARE(qFromLittleEndian<quint16>(Roh + 26), quint16(1));
    QCOMPARE(qFromLittleEndian<quint16>(Roh + 28), quint16(4));
    QCOMPARE(qFromLittleEndian<quint32>(Roh + 30), quint32(0));
    const quint32 Farben = qFromLittleEndian<quint32>(Roh + 46);
    // At 4 bits per pixel a colour count of 0 stands for the full 16, so both values describe the
    // same table.
    QVERIFY(Farben == 0 || Farben == 16);

    const QColor Palette[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    // The colour table follows the info header, whose length is taken from the file. Its entries
    // have four bytes in the order blue, green, red and a filler, which is why index 2 is passed
    // as red.
    const uchar* const Tabelle = Roh + 14 + Kopf_Groesse;
    for (int i = 0; i < 16; ++i)
        QCOMPARE(QColor(Tabelle[4 * i + 2], Tabelle[4 * i + 1], Tabelle[4 * i]), Palette[i]);

    // 32 pixels of half a byte make 16 bytes. That is already a multiple of four, so the rows
    // carry no padding.
    const int Zeilen_Bytes = 16;
    QVERIFY(qsizetype(Daten_Anfang + 16 * Zeilen_Bytes) <= Bytes.size());
    const QImage Geladen = QImage(QStringLiteral(":/Pfeil_Unten"));
    QCOMPARE(Geladen.size(), QSize(32, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            // Row 0 of the picture is the last one stored, hence 15 - y. Two pixels share a byte
            // with the left one in the upper half: x = 5 is in byte 2 of its row and, being odd,
            // in the lower four bits.
            const uchar Byte = Roh[Daten_Anfang + (15 - y) * Zeilen_Bytes + x / 2];
            const int Index = x % 2 == 0 ? Byte >> 4 : Byte & 0x0F;
            const QColor Soll = Pfeil_Farbe(Pfeil_Zeilen[y][x]);
            const QByteArray Ort = QByteArray::number(x) + "," + QByteArray::number(y);
            // The same pixel is checked twice, once through the raw bytes and the palette and once
            // as Qt loads it. A fault in the file can thus be told from one in the loading.
            QVERIFY2(Palette[Index] == Soll, Ort.constData());
            QVERIFY2(Geladen.pixelColor(x, y) == Soll, Ort.constData());
        }
}

// Every way of closing asks the same question; only "Ja" closes, and nothing
// is written.
void TSpiel_Fenster_Test::Schliessen()
{
    Spiel_Starten();
    // Three discs give the board, the picture and the last-move text contents that would be missed
    // if closing disturbed them.
    Klicken(3);
    Klicken(3);
    Klicken(0);

    struct TWeg {
        const char* Name;
        std::function<void()> Schliessen;
    };
    const TWeg Wege[] = {
        {"Schließfeld", [] { Spiel_Fenster->windowHandle()->close(); }},
        {"close()", [] { Spiel_Fenster->close(); }},
        {"Ende_Button", [] { Spiel_Fenster->Ende_Button->click(); }},
        {"Beenden1", [] { Spiel_Fenster->Beenden1->trigger(); }},
    };
    // Four ways of closing with four answers make 16 rounds. Ja comes last for each way, as it is
    // the answer that hides the window.
    const TAntwort Antworten_Liste[] = {TAntwort::Nein, TAntwort::Esc, TAntwort::Schliessfeld, TAntwort::Ja};
    for (const TWeg& Weg : Wege)
        for (const TAntwort Antwort : Antworten_Liste) {
            const QString Fall = QStringLiteral("%1, Antwort %2").arg(Weg.Name).arg(int(Antwort));
            const QStringList Vorher = Zustand();
            const QStringList Dateien_Vorher = Dateien();
            TDialog_Helfer Helfer;
            QStringList Knoepfe;
            Helfer.Aktion([&](QWidget* Box) {
                // The button texts must be collected before the box is answered, since the answer
                // closes it.
                Knoepfe = Knopf_Texte(Box);
                Antworten(Box, Antwort);
            });
            Weg.Schliessen();
            QVERIFY2(Helfer.Warten_Bis_Fertig(), qPrintable(Fall));
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QCOMPARE(Helfer.Meldungen, QStringList{"Bestätigen|" + Frage_Beenden});
            QCOMPARE(Knoepfe, (QStringList{"&Ja", "&Nein"}));
            QVERIFY2(Spiel_Fenster->isVisible() == (Antwort != TAntwort::Ja), qPrintable(Fall));
            // Compared after Ja as well: closing hides the window but leaves the game as it was.
            QCOMPARE(Zustand(), Vorher);
            QCOMPARE(Dateien(), Dateien_Vorher);
            if (!Spiel_Fenster->isVisible()) {
                // Ja has closed the window without destroying it, so it is shown again for the
                // next way. The wait makes sure that it is really on screen before that way tries
                // to close it.
                Spiel_Fenster->show();
                QVERIFY(QTest::qWaitForWindowExposed(Spiel_Fenster));
            }
        }
}

// Keys reach FormKeyPress from whichever push button has the focus.
void TSpiel_Fenster_Test::Ziffern_Tasten()
{
    Spiel_Starten();
    Fenster_Aktivieren();
    QPushButton* const Fokus_Knoepfe[] = {Spiel_Fenster->NeuesSpiel_Button, Spiel_Fenster->Ende_Button};
    // Discs already in each column. The count runs on over both buttons, because the second round
    // drops onto the discs of the first and leaves two in each column.
    int Hoehe[7] = {};
    for (QPushButton* Knopf : Fokus_Knoepfe) {
        Knopf->setFocus();
        QCOMPARE(Spiel_Fenster->focusWidget(), Knopf);
        for (int Spalte = 1; Spalte <= 7; ++Spalte) {
            const char Am_Zug = Spieler;
            QByteArray Soll = Feld_Text(Spielstand.Feld);
            // The board is stored column by column, 6 cells each, with row 5 at the bottom. In
            // column 3 the first disc goes to 2 * 6 + 5 = 17 and the second to 16; the count is
            // raised after use.
            Soll[(Spalte - 1) * 6 + 5 - Hoehe[Spalte - 1]++] = Am_Zug;
            TDialog_Helfer Helfer;
            Taste_Druecken(Spalte);
            // No box may appear: the players alternate along only two rows, so no four discs of
            // one player come to lie in a line.
            QCOMPARE(Helfer.Meldungen, QStringList());
            QCOMPARE(Feld_Text(Spielstand.Feld), Soll);
            QCOMPARE(Spiel_Fenster->LetzterZug_Label->text(), QStringLiteral("Letzter Zug: Spalte %1").arg(Spalte));
            QCOMPARE(Spieler, Gegenspieler(Am_Zug));
            // The move must leave the focus where it was, or the next digit would no longer come
            // from the button under test.
            QCOMPARE(Spiel_Fenster->focusWidget(), Knopf);
        }

        // Other keys, the digits around 1 to 7 among them, do nothing.
        const QStringList Vorher = Zustand();
        for (const char Taste : {'0', '8', '9', 'a', 'X', '+', '-'}) {
            TDialog_Helfer Helfer;
            QTest::keyClick(Knopf, Taste);
            QCOMPARE(Helfer.Meldungen, QStringList());
            QCOMPARE(Zustand(), Vorher);
        }
        // F5 is a key without a character of its own, unlike those in the loop above.
        QTest::keyClick(Knopf, Qt::Key_F5);
        QCOMPARE(Zustand(), Vorher);
    }

    // The digit of a disabled column does nothing.
    Spiel_Fenster->Spalte_Button(4)->setEnabled(false);
    // Spalte_Button counts from 0 and Taste_Druecken from 1, so index 4 and digit 5 mean the same
    // column. The six others are still enabled here; afterwards all seven are disabled.
    const QStringList Vorher = Zustand();
    Taste_Druecken(5);
    QCOMPARE(Zustand(), Vorher);
    Spiel_Fenster->Spalte_Button_Enabled(false);
    const QStringList Gesperrt = Zustand();
    for (int Spalte = 1; Spalte <= 7; ++Spalte)
        Taste_Druecken(Spalte);
    QCOMPARE(Zustand(), Gesperrt);
}

// Key events as X11 delivers them: the text is the key's character even
// with Control, Alt or Meta held.
void TSpiel_Fenster_Test::Ziffern_Mit_Umschaltern_data()
{
    QTest::addColumn<int>("Taste");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<int>("Umschalter");
    // The column whose move is expected, counted from 1; 0 means that the key must do nothing.
    QTest::addColumn<int>("Spalte");

    QTest::newRow("1") << int(Qt::Key_1) << "1" << int(Qt::NoModifier) << 1;
    QTest::newRow("Ziffernblock 1") << int(Qt::Key_1) << "1" << int(Qt::KeypadModifier) << 1;
    QTest::newRow("Ziffernblock 7") << int(Qt::Key_7) << "7" << int(Qt::KeypadModifier) << 7;
    QTest::newRow("Strg+1") << int(Qt::Key_1) << "1" << int(Qt::ControlModifier) << 0;
    QTest::newRow("Alt+2") << int(Qt::Key_2) << "2" << int(Qt::AltModifier) << 0;
    QTest::newRow("Meta+3") << int(Qt::Key_3) << "3" << int(Qt::MetaModifier) << 0;
    QTest::newRow("Strg+Alt+4") << int(Qt::Key_4) << "4" << int(Qt::ControlModifier | Qt::AltModifier) << 0;
    QTest::newRow("Strg+Ziffernblock 5") << int(Qt::Key_5) << "5" << int(Qt::ControlModifier | Qt::KeypadModifier) << 0;
    // The key is the one marked 1, but the character it produces with Shift is no digit, so no
    // move follows.
    QTest::newRow("Umschalt+1") << int(Qt::Key_Exclam) << "!" << int(Qt::ShiftModifier) << 0;
    QTest::newRow("Umschalt+7, deutsch") << int(Qt::Key_Slash) << "/" << int(Qt::ShiftModifier) << 0;
    // On a French keyboard the digits are typed with Shift.
    QTest::newRow("Umschalt+&, französisch") << int(Qt::Key_1) << "1" << int(Qt::ShiftModifier) << 1;
    // With Num Lock off the keypad key arrives as End and brings no character.
    QTest::newRow("Ziffernblock 1 ohne Num") << int(Qt::Key_End) << "" << int(Qt::KeypadModifier) << 0;
}

// Only the typed character counts, whichever push button has the focus.
void TSpiel_Fenster_Test::Ziffern_Mit_Umschaltern()
{
    QFETCH(int, Taste);
    QFETCH(QString, Text);
    QFETCH(int, Umschalter);
    QFETCH(int, Spalte);
    // The rows share one window as long as it exists. The board, its picture and the buttons are
    // therefore put back below. The player is not, which is why it is read anew before each key.
    if (!Spiel_Fenster)
        Spiel_Starten();
    Fenster_Aktivieren();
    Feld_Leeren();
    // Column 10 lies outside the board and redraws all of it, here to bring the picture into line
    // with the emptied cells.
    Spiel_Fenster->Spielfeld_Aktualisieren(10, 0);
    Spiel_Fenster->Spalte_Button_Enabled(true);

    // Both buttons play into the same column, so the second disc lies one higher: for column 7 the
    // cells are 41 and then 40.
    int Hoehe = 0;
    for (QPushButton* Knopf : {Spiel_Fenster->NeuesSpiel_Button, Spiel_Fenster->Ende_Button}) {
        Knopf->setFocus();
        const QStringList Vorher = Zustand();
        const char Am_Zug = Spieler;
        TDialog_Helfer Helfer;
        // keyClick would work out the text from the key. Here the text is given separately, so
        // pairs such as Alt with "2" can be sent exactly as listed.
        QTest::sendKeyEvent(QTest::Click, Knopf, Qt::Key(Taste), Text, Qt::KeyboardModifiers(Umschalter));
        QCOMPARE(Helfer.Meldungen, QStringList());
        QCOMPARE(Spiel_Fenster->focusWidget(), Knopf);
        if (Spalte == 0) {
            QCOMPARE(Zustand(), Vorher);
            continue;
        }
        // The expected board is the one before the key with a single cell changed, so any other
        // change shows as well.
        QByteArray Soll = Vorher[0].toLatin1();
        Soll[(Spalte - 1) * 6 + 5 - Hoehe++] = Am_Zug;
        QCOMPARE(Feld_Text(Spielstand.Feld), Soll);
        QCOMPARE(Spiel_Fenster->LetzterZug_Label->text(), QStringLiteral("Letzter Zug: Spalte %1").arg(Spalte));
        QCOMPARE(Spieler, Gegenspieler(Am_Zug));
    }
}

void TSpiel_Fenster_Test::Zeichnen_Start()
{
    Spiel_Starten();
    // Read again after each later drawing call, so it has to refer to the live picture and not to
    // a copy of it.
    const QImage& Bitmap = Bild();
    QCOMPARE(Bitmap.size(), QSize(217, 186));
    QCOMPARE(Bitmap.pixelColor(0, 0), Blau);

    // The white inside of the first disc; every other disc is the same shape
    // moved by whole cells.
    QImage Form(31, 31, QImage::Format_Mono);
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 31; ++x)
            Form.setPixel(x, y, Bitmap.pixelColor(x, y) == Weiss);
    for (int Spalte = 0; Spalte < 7; ++Spalte)
        for (int Zeile = 0; Zeile < 6; ++Zeile) {
            const QString Zelle = QStringLiteral("Zelle %1,%2").arg(Spalte).arg(Zeile);
            QVERIFY2(Mitte(Spalte, Zeile) == Weiss, qPrintable(Zelle));
            // A disc covers the offsets 1 to 28 of its 31 pixel cell. Offsets 0, 29 and 30 must
            // therefore be blue along the whole length, in columns and in rows.
            for (int i = 0; i < 31; ++i)
                for (const int Rand : {0, 29, 30}) {
                    QVERIFY2(Bitmap.pixelColor(31 * Spalte + Rand, 31 * Zeile + i) == Blau, qPrintable(Zelle));
                    QVERIFY2(Bitmap.pixelColor(31 * Spalte + i, 31 * Zeile + Rand) == Blau, qPrintable(Zelle));
                }
            for (int y = 0; y < 31; ++y)
                for (int x = 0; x < 31; ++x) {
                    const QColor Farbe = Bitmap.pixelColor(31 * Spalte + x, 31 * Zeile + y);
                    QVERIFY2(Farbe == (Form.pixelIndex(x, y) ? Weiss : Blau), qPrintable(Zelle));
                }
        }

    // Drawn with another pen, the outline shows the pixels the disc covers:
    // its rectangle without the right and bottom edges.
    const struct {
        int Spalte, Zeile;
        QRect Scheibe;
    } Faelle[] = {{0, 0, QRect(QPoint(1, 1), QPoint(28, 28))}, {6, 5, QRect(QPoint(187, 156), QPoint(214, 183))}};
    for (const auto& Fall : Faelle) {
        const QRect Innen = Nicht_Blau(Bitmap, Zelle_Rechteck(Fall.Spalte, Fall.Zeile));
        // With the usual blue pen the outline melts into the ground, and what is not blue is one
        // pixel smaller on each side: 2 to 27 in cell 0,0, where the disc covers 1 to 28.
        QCOMPARE(Innen, Fall.Scheibe.adjusted(1, 1, -1, -1));
        Spiel_Fenster->Spielfeld->Pen_Color(Qt::black);
        Feld_Zeichnen(uint8_t(Fall.Spalte), uint8_t(Fall.Zeile));
        // With the black pen the outline becomes visible and the full rectangle appears. For cell
        // 6,5, which starts at 186,155, that is 187 to 214 and 156 to 183.
        QCOMPARE(Nicht_Blau(Bitmap, Zelle_Rechteck(Fall.Spalte, Fall.Zeile)), Fall.Scheibe);
        QCOMPARE(Bitmap.pixelColor(Fall.Scheibe.left(), Fall.Scheibe.center().y()), QColor(Qt::black));
        QCOMPARE(Bitmap.pixelColor(Fall.Scheibe.right(), Fall.Scheibe.center().y()), QColor(Qt::black));
        // The pen stays set on the board, so without this the discs drawn later would keep a black
        // outline.
        Spiel_Fenster->Spielfeld->Pen_Color(Blau);
    }

    // Shown on screen as drawn.
    const QImage Bildschirm = Spiel_Fenster->Spielfeld->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(Bildschirm, Bitmap.convertToFormat(QImage::Format_RGB32));
}

// A drop redraws its own disc and nothing else.
void TSpiel_Fenster_Test::Zeichnen_Ein_Feld()
{
    Spiel_Starten();
    for (const TZug& Zug : Erste_Zuege) {
        // A deep copy keeps the picture from before the drop apart from the one that is drawn on.
        const QImage Vorher = Bild().copy();
        Klicken(Zug.Spalte);
        const QImage Nachher = Bild();
        int Geaendert = 0;
        for (int y = 0; y < 186; ++y)
            for (int x = 0; x < 217; ++x) {
                // Only pixels of the target cell that were white before may change, and they must
                // take the player's colour. All others, the blue around the disc included, must
                // stay as they were.
                const bool Scheibe = Zelle_Rechteck(Zug.Spalte, Zug.Zeile).contains(x, y)
                                  && Vorher.pixelColor(x, y) == Weiss;
                const QColor Soll = Scheibe ? Zug.Farbe : Vorher.pixelColor(x, y);
                if (Nachher.pixelColor(x, y) != Soll)
                    QFAIL(qPrintable(QStringLiteral("Pixel %1,%2").arg(x).arg(y)));
                Geaendert += Scheibe;
            }
        // Guards against an empty proof: if no pixel had been white, the loop above would pass
        // without a disc. The inside is 26 pixels across, which makes a circle of about 530.
        QVERIFY(Geaendert > 500);
    }
}

// A character that is no mark keeps the brush of the disc drawn before it.
void TSpiel_Fenster_Test::Zeichnen_Anderes_Zeichen()
{
    Spiel_Starten();
    // Fremd is the cell with the character that is no mark, and Farbe is what it must show. A full
    // redraw goes down each column and then on to the next, so the cell before 3,0 is 2,5. Cell
    // 0,0 has none before it and takes its colour from the disc drawn ahead of the redraw, for
    // which Vorher_Gezeichnet is there; -1 means none.
    struct TFall {
        const char* Name;
        QList<QPair<int, char>> Zellen;
        int Vorher_Gezeichnet;
        int Fremd;
        QColor Farbe;
    };
    // Cells as c * 6 + r; Vorher_Gezeichnet is a cell drawn alone before the
    // full redraw.
    const TFall Faelle[] = {
        {"unter Gelb", {{Zelle(1, 2), 'X'}, {Zelle(1, 3), '?'}}, -1, Zelle(1, 3), Gelb_Farbe},
        {"unter Rot", {{Zelle(4, 4), 'O'}, {Zelle(4, 5), 'x'}}, -1, Zelle(4, 5), Rot_Farbe},
        {"oben, links davon Rot", {{Zelle(2, 5), 'O'}, {Zelle(3, 0), '#'}}, -1, Zelle(3, 0), Rot_Farbe},
        {"oben, links davon leer", {{Zelle(2, 4), 'X'}, {Zelle(3, 0), '\0'}}, -1, Zelle(3, 0), Weiss},
        {"Zelle 0,0 nach Rot", {{Zelle(5, 5), 'O'}, {Zelle(0, 0), '*'}}, Zelle(5, 5), Zelle(0, 0), Rot_Farbe},
        {"Zelle 0,0 nach Gelb", {{Zelle(6, 5), 'X'}, {Zelle(0, 0), 'o'}}, Zelle(6, 5), Zelle(0, 0), Gelb_Farbe},
    };
    for (const TFall& Fall : Faelle) {
        Feld_Leeren();
        // Redrawing the empty board makes white the last colour used, so that nothing is carried
        // over from the case before.
        Spiel_Fenster->Spielfeld_Aktualisieren(10, 0);
        for (const auto& [Index, Zeichen] : Fall.Zellen)
            Spielstand.Feld[std::size_t(Index)] = Zeichen;
        // The index is split back into column and row: cell 35 is 35 / 6 = 5 and 35 % 6 = 5, the
        // bottom of column 5.
        if (Fall.Vorher_Gezeichnet >= 0)
            Spiel_Fenster->Spielfeld_Aktualisieren(uint8_t(Fall.Vorher_Gezeichnet / 6), Fall.Vorher_Gezeichnet % 6);
        // Again a redraw of the whole board; with column 10 the row does not matter, so 3 serves
        // as well as 0.
        Spiel_Fenster->Spielfeld_Aktualisieren(10, 3);
        QVERIFY2(Mitte(Fall.Fremd / 6, Fall.Fremd % 6) == Fall.Farbe, Fall.Name);
    }

    // One cell alone, after the disc drawn last.
    Feld_Leeren();
    Spielstand.Feld[Zelle(2, 2)] = 'O';
    Spielstand.Feld[Zelle(5, 1)] = '!';
    // The order matters here: the red disc must be the last thing drawn before the cell with the
    // foreign character.
    Spiel_Fenster->Spielfeld_Aktualisieren(2, 2);
    Spiel_Fenster->Spielfeld_Aktualisieren(5, 1);
    QCOMPARE(Mitte(5, 1), Rot_Farbe);
}

// The sixth drop closes its column; a drop into a full column only names it.
void TSpiel_Fenster_Test::Volle_Spalte()
{
    Spiel_Starten();
    for (int Wurf = 1; Wurf <= 6; ++Wurf) {
        Klicken(2);
        // The first throw lands in row 5 and the sixth in row 0. Odd throws are yellow and even
        // ones red, so the column fills without four of a kind.
        QCOMPARE(Spielstand.Feld[Zelle(2, 6 - Wurf)], Wurf % 2 ? Gelb : Rot);
        QCOMPARE(Knoepfe_Frei(), Wurf < 6 ? QStringLiteral("1111111") : QStringLiteral("1101111"));
    }
    QCOMPARE(Mitte(2, 0), Rot_Farbe);

    Spiel_Fenster->LetzterZug_Label->setText(QStringLiteral("Letzter Zug: Spalte 1"));
    const QStringList Vorher = Zustand();
    QStringList Soll = Vorher;
    // Entry 5 is the last-move text, the one thing that may differ. The call counts columns from
    // 0, the text from 1, so column 2 is named as 3.
    Soll[5] = QStringLiteral("Letzter Zug: Spalte 3");
    Spiel_Fenster->ZeicheninSpalte(2, Gelb);
    QCOMPARE(Zustand(), Soll);

    // Nor does it touch the button of the full column when that is enabled.
    Spiel_Fenster->Spalte_Button(2)->setEnabled(true);
    // Called directly, past the button. The column's button was enabled by hand just before, and
    // it has to stay so although the column is full.
    Spiel_Fenster->ZeicheninSpalte(2, Rot);
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("1111111"));
    QCOMPARE(Feld_Text(Spielstand.Feld), Vorher[0].toLatin1());
}

void TSpiel_Fenster_Test::Gewinn_Pruefen_Faelle()
{
    Spiel_Starten();
    const QByteArray Unentschieden = Feld_Text(Unentschieden_Feld);
    const QByteArray Voll_Gelb = Feld_Text(Feld_Aus({
        "OXOOXOO",
        "XXXXOOO",
        "OOOXXXO",
        "XOXOOXX",
        "XXXOOXO",
        "OOXXOXX",
    }));
    const QByteArray Voll_Rot = Feld_Text(Feld_Aus({
        "XXOXXXO",
        "OOOOXXX",
        "OOOOXXX",
        "XOXXOOO",
        "OXOXOOX",
        "XOOXXXO",
    }));
    // Ende_Vorher is always the opposite of the expected Ende, so a case passes only if
    // Gewinn_Pruefen really sets the flag, to true as well as to false.
    struct TFall {
        const char* Name;
        QByteArray Feld;
        char Zeichen;
        bool Ende_Vorher;
        QString Meldung;
        bool Ende;
        QString Knoepfe;
    };
    const QByteArray Leer_Feld(42, ' ');
    QByteArray Senkrecht_Gelb = Leer_Feld;
    // Cells 38 to 41 are rows 2 to 5 of the last column. Four characters replace four, so the text
    // keeps its 42 cells.
    Senkrecht_Gelb.replace(Zelle(6, 2), 4, "XXXX");
    QByteArray Waagrecht_Rot = Leer_Feld;
    for (int Spalte = 3; Spalte < 7; ++Spalte)
        Waagrecht_Rot[Zelle(Spalte, 5)] = 'O';
    QByteArray Zwei_Reihen = Waagrecht_Rot;
    // Adds a rising diagonal that shares the corner 3,5 with the row. Two finished lines must
    // still bring just one message.
    for (int i = 0; i < 4; ++i)
        Zwei_Reihen[Zelle(3 + i, 5 - i)] = 'O';
    QByteArray Fremde_Marke = Waagrecht_Rot;
    // A mark that is neither X nor O. Its line is reported as a win for red, since yellow is named
    // for X alone.
    Fremde_Marke.replace('O', 'Q');
    const QString Gelb_Gewinnt = QStringLiteral("Information|Spieler Gelb hat gewonnen!");
    const QString Rot_Gewinnt = QStringLiteral("Information|Spieler Rot hat gewonnen!");
    const QString Kein_Gewinner = QStringLiteral("Information|Kein Spieler hat gewonnen!");
    const TFall Faelle[] = {
        {"Gelb senkrecht", Senkrecht_Gelb, 'X', false, Gelb_Gewinnt, true, "0000000"},
        {"Rot waagrecht", Waagrecht_Rot, 'O', false, Rot_Gewinnt, true, "0000000"},
        {"Rot zweimal", Zwei_Reihen, 'O', false, Rot_Gewinnt, true, "0000000"},
        {"andere Marke gewinnt als Rot", Fremde_Marke, 'Q', false, Rot_Gewinnt, true, "0000000"},
        {"Reihe der anderen Marke", Waagrecht_Rot, 'X', true, QString(), false, "1111111"},
        {"offenes Feld", Leer_Feld, 'X', true, QString(), false, "1111111"},
        {"voll ohne Reihe", Unentschieden, 'X', false, Kein_Gewinner, true, "1111111"},
        {"voll ohne Reihe, Rot", Unentschieden, 'O', false, Kein_Gewinner, true, "1111111"},
        {"voll, Gelb hat eine Reihe", Voll_Gelb, 'X', false, Gelb_Gewinnt, true, "0000000"},
        {"voll, nur Gelb hat eine Reihe", Voll_Gelb, 'O', false, Kein_Gewinner, true, "1111111"},
        {"voll, Rot hat eine Reihe", Voll_Rot, 'O', false, Rot_Gewinnt, true, "0000000"},
    };
    for (const TFall& Fall : Faelle) {
        // Sets the cells without drawing them. The picture's hash is taken after that, so equal
        // hashes later show that the win check draws nothing.
        Feld_Setzen(Fall.Feld);
        Spiel_Fenster->Spalte_Button_Enabled(true);
        SpielEnde = Fall.Ende_Vorher;
        const QByteArray Bild_Vorher = Bild_Hash();
        TDialog_Helfer Helfer;
        QStringList Knoepfe;
        QString Knoepfe_In_Box;
        bool Ende_In_Box = false;
        // The box holds Gewinn_Pruefen up while it is open. Reading the buttons and the flag from
        // inside the action shows what was settled before the box and what comes after it.
        Helfer.Aktion([&](QWidget* Box) {
            Knoepfe = Knopf_Texte(Box);
            Knoepfe_In_Box = Knoepfe_Frei();
            Ende_In_Box = SpielEnde;
            Knopf_Druecken(Box, QStringLiteral("OK"));
        });
        Gewinn_Pruefen(Fall.Zeichen);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // Cases without a message expect an empty list, which also proves that the prepared action
        // was never used.
        QVERIFY2(Helfer.Meldungen == (Fall.Meldung.isEmpty() ? QStringList() : QStringList{Fall.Meldung}), Fall.Name);
        QVERIFY2(SpielEnde == Fall.Ende, Fall.Name);
        // A win disables all columns, while a draw leaves them as they were. Only the mark handed
        // over counts: a full board where just yellow has a line is a draw when red is checked.
        QVERIFY2(Knoepfe_Frei() == Fall.Knoepfe, Fall.Name);
        QVERIFY2(Feld_Text(Spielstand.Feld) == Fall.Feld, Fall.Name);
        QVERIFY2(Bild_Hash() == Bild_Vorher, Fall.Name);
        if (!Fall.Meldung.isEmpty()) {
            QCOMPARE(Knoepfe, QStringList{"OK"});
            // A win is settled before its box opens; a draw only after.
            const bool Gewinn = Fall.Meldung != Kein_Gewinner;
            QVERIFY2(Knoepfe_In_Box == Fall.Knoepfe, Fall.Name);
            QVERIFY2(Ende_In_Box == Gewinn, Fall.Name);
        }
    }
}

// The 42nd disc that completes a line wins; the one that completes nothing
// ends in a draw. Both through a click.
void TSpiel_Fenster_Test::Letzter_Stein()
{
    Spiel_Starten();
    const QByteArray Unentschieden = Feld_Text(Unentschieden_Feld);
    struct TFall {
        int Spalte;
        char Zeichen;
        QString Meldung;
    };
    const TFall Faelle[] = {
        {4, Gelb, "Information|Spieler Gelb hat gewonnen!"},
        {4, Rot, "Information|Kein Spieler hat gewonnen!"},
        {0, Rot, "Information|Kein Spieler hat gewonnen!"},
        {0, Gelb, "Information|Spieler Gelb hat gewonnen!"},
    };
    for (const TFall& Fall : Faelle) {
        Feld_Setzen(Unentschieden);
        // Reopens the top cell of one column, which leaves 41 discs. Both columns used here have
        // three yellow discs right below that cell: yellow completes four upright, red merely
        // restores the full board without a line.
        Spielstand.Feld[Zelle(Fall.Spalte, 0)] = Leer;
        Spiel_Fenster->Spielfeld_Aktualisieren(10, 0);
        // Only the open column may be playable, just as it would be in a game with every other
        // column full.
        Spiel_Fenster->Spalte_Button_Enabled(false);
        Spiel_Fenster->Spalte_Button(Fall.Spalte)->setEnabled(true);
        // Decides whose disc the click drops, and with that whether the case ends in a win or a
        // draw.
        Spieler = Fall.Zeichen;
        TDialog_Helfer Helfer;
        Helfer.Knopf(QStringLiteral("OK"));
        Spiel_Fenster->Spalte_Button(Fall.Spalte)->click();
        QVERIFY(Helfer.Warten_Bis_Fertig());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(Helfer.Meldungen, QStringList{Fall.Meldung});
        QVERIFY(SpielEnde);
        // Holds for the draw too. The check for a draw leaves the buttons alone, but the disc has
        // filled the last open column, and that disables its button.
        QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));
        QCOMPARE(Spielstand.Feld[Zelle(Fall.Spalte, 0)], Fall.Zeichen);
        QCOMPARE(Mitte(Fall.Spalte, 0), Fall.Zeichen == Gelb ? Gelb_Farbe : Rot_Farbe);
    }
}

void TSpiel_Fenster_Test::Knoepfe_Schalten()
{
    Spiel_Starten();
    for (int Spalte = 0; Spalte < 7; ++Spalte) {
        // Enabling everything first undoes the column closed in the round before, so exactly one 0
        // is expected each time.
        Spiel_Fenster->Spalte_Button_Enabled(true);
        Spiel_Fenster->SpalteVoll(uint8_t(Spalte));
        QString Soll(7, '1');
        Soll[Spalte] = '0';
        QCOMPARE(Knoepfe_Frei(), Soll);
    }
    Spiel_Fenster->Spalte_Button_Enabled(true);
    // Columns beyond 6 must be ignored without touching a button; 255 is the largest value the
    // parameter's type can hold.
    for (const int Spalte : {7, 10, 255}) {
        const QStringList Vorher = Zustand();
        Spiel_Fenster->SpalteVoll(uint8_t(Spalte));
        QCOMPARE(Zustand(), Vorher);
    }
    Spiel_Fenster->Spalte_Button_Enabled(false);
    // The same with all buttons disabled, so that a number out of range cannot switch one on
    // either.
    Spiel_Fenster->SpalteVoll(7);
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));

    // Enabling reaches full columns too.
    for (int Wurf = 0; Wurf < 6; ++Wurf)
        Spiel_Fenster->ZeicheninSpalte(5, Wurf % 2 ? Rot : Gelb);
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));
    // Enabling does not look at the board. Whoever enables all columns during a game has to close
    // the full ones again with SpalteVoll, as done here for column 5.
    Spiel_Fenster->Spalte_Button_Enabled(true);
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("1111111"));
    Spiel_Fenster->SpalteVoll(5);
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("1111101"));
}

// The caller owns the main window and through it the dialogs: destroying it
// ends all five and leaves no global naming one of them. A window destroyed
// after its first paint, before the new-game dialog that the paint queues has
// opened, takes that call with it.
void TSpiel_Fenster_Test::Fenster_Gehoeren_Dem_Aufrufer()
{
    auto Hauptfenster = Fenster_Erzeugen();
    // A QPointer turns null when its widget is destroyed, so this list can still be asked after
    // the window is gone.
    const QList<QPointer<QWidget>> Fenster = {Spiel_Fenster, Optionen_Fenster, NeuesSpiel_Fenster, Info_Fenster,
                                              Warten_Fenster};
    QCOMPARE(Fenster.constFirst(), Hauptfenster.get());
    // The parent is what ties the dialogs' lifetime to the main window: Qt deletes children
    // together with their parent.
    for (const QPointer<QWidget>& Dialog : Fenster.mid(1))
        QCOMPARE(Dialog->parentWidget(), Hauptfenster.get());
    // Stands in for the first paint and queues the new-game dialog. The window has to go before
    // the event loop runs again, or the dialog would open.
    Hauptfenster->FormPaint(Hauptfenster.get());
    QVERIFY(!ErsterStart);
    Hauptfenster.reset();

    for (const QPointer<QWidget>& Ende : Fenster)
        QVERIFY(Ende.isNull());
    QVERIFY(!Spiel_Fenster && !Optionen_Fenster && !NeuesSpiel_Fenster && !Info_Fenster && !Warten_Fenster);
    // Gives the event loop time to run a call that was still queued. Only after that does the
    // absence of a dialog prove anything.
    QTest::qWait(50);
    QVERIFY(!QApplication::activeModalWidget());
}

KULLERREIHE_FENSTER_TEST(TSpiel_Fenster_Test)
#include "Spiel_Fenster_Test.moc"
