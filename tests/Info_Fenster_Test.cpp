/*
 * Tests the Info dialog of the running game: its layout, its two links and the ways to close it.
 * Apart from Schliessen, checks on the open dialog go through Im_Dialog, which triggers the menu
 * item and calls the check from inside the modal dialog. While links are clicked, a TAdressen
 * object takes the place of the desktop, so that addresses are collected and compared instead of
 * opened. A failed QVERIFY or QCOMPARE leaves just the function or lambda it stands in, so code
 * behind a check may still run.
 */
#include "Fenster_Hilfen.h"

#include "Info_Unit.h"
#include "Kullerreihe_Unit.h"

#include <QDesktopServices>
#include <QFile>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <QtEndian>

// Catches the addresses the program hands to the desktop.
class TAdressen : public QObject {
    Q_OBJECT

public:
    TAdressen()
    {
        // Qt looks up the receiver by this name at run time, so Oeffnen has to stay a slot that
        // takes one QUrl. Each scheme has a single handler for the whole process.
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "Oeffnen");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Oeffnen");
    }
    // The handlers must not outlive the object they point to; afterwards both schemes go to the
    // desktop again.
    ~TAdressen() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }

    QStringList Geoeffnet;

public slots:
    void Oeffnen(const QUrl& Adresse) { Geoeffnet << Adresse.toString(); }
};

namespace {

// Opens the dialog from the menu, runs the check while it is open and then
// closes it, whatever the check found.
void Im_Dialog(const std::function<void()>& Pruefung)
{
    TDialog_Helfer Helfer;
    bool Info_Offen = false;
    Helfer.Aktion([&](QWidget* Dialog) {
        // The checks reach through Info_Fenster, so they run only if that is the dialog that came
        // up. Another dialog is still closed, and Info_Offen stays false for the test after the
        // menu call.
        Info_Offen = Dialog == Info_Fenster;
        if (Info_Offen)
            Pruefung();
        // A failed check returns from Pruefung alone, so this line is still reached and trigger()
        // below is not left waiting in the modal dialog.
        Dialog->close();
    });
    Spiel_Fenster->Info1->trigger();
    QVERIFY(Info_Offen);
    QVERIFY(!Info_Fenster->isVisible());
}

}

class TInfo_Fenster_Test : public QObject {
    Q_OBJECT

private slots:
    void Aufbau();
    void Verweise();
    void Verweis_Flaechen_data();
    void Verweis_Flaechen();
    void Schliessen();
};

void TInfo_Fenster_Test::Aufbau()
{
    Spiel_Starten();
    Im_Dialog([] {
        TInfo_Fenster* const F = Info_Fenster;
        QCOMPARE(F->windowTitle(), QStringLiteral("Info"));
        QVERIFY(F->isModal());
        QCOMPARE(F->size(), QSize(280, 216));
        QCOMPARE(F->minimumSize(), F->maximumSize());
        QVERIFY(!(F->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)));
        QVERIFY(F->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(F->font().pixelSize(), 11);
        // The centre may be off by as much as the window frame adds to the size. With a frame that
        // adds 2 by 30 pixels, 2 across and 30 down still pass; without a frame the centres must
        // coincide.
        const QPoint Abstand = F->frameGeometry().center() - F->screen()->availableGeometry().center();
        const QSize Rahmen = F->frameGeometry().size() - F->geometry().size();
        QVERIFY2(qAbs(Abstand.x()) <= Rahmen.width() && qAbs(Abstand.y()) <= Rahmen.height(),
                 qPrintable(QStringLiteral("%1,%2").arg(Abstand.x()).arg(Abstand.y())));

        QCOMPARE(F->Panel1->parentWidget(), F);
        QCOMPARE(F->Panel1->geometry(), QRect(8, 8, 265, 161));
        QVERIFY(F->Panel1->frameShape() != QFrame::NoFrame);
        QCOMPARE(F->OKButton->parentWidget(), F);
        QCOMPARE(F->OKButton->geometry(), QRect(102, 180, 75, 25));
        QCOMPARE(F->OKButton->text(), QStringLiteral("OK"));
        QVERIFY(F->OKButton->isDefault());
        QCOMPARE(F->focusWidget(), F->OKButton);
        QCOMPARE(F->ProgramIcon->parentWidget(), F->Panel1);
        QCOMPARE(F->ProgramIcon->geometry(), QRect(8, 8, 65, 57));
        QVERIFY(F->ProgramIcon->hasScaledContents());
        // The picture keeps its 32 x 32 pixels; the label stretches it to 65 x 57 when drawing.
        QCOMPARE(F->ProgramIcon->pixmap().size(), QSize(32, 32));

        // Labels stand where the layout puts them, inside the panel, and are
        // wide and high enough for their text.
        struct TFall {
            QLabel* Label;
            QPoint Ort;
            QString Text;
        };
        // Rows that take their text from the label itself leave the wording open; for them the
        // loop still asks that it is not empty and fits.
        const TFall Faelle[] = {
            {F->ProductName, {88, 16}, "Kullerreihe"},      {F->Version, {88, 40}, "Version " KULLERREIHE_VERSION},
            {F->Download_Label, {8, 80}, "Download:"},      {F->Homepage_Label, {64, 80}, F->Homepage_Label->text()},
            {F->Kontakt_Label, {8, 104}, "Kontakt:"},       {F->Mail_Label, {64, 104}, F->Mail_Label->text()},
            {F->Copyright, {7, 136}, F->Copyright->text()},
        };
        for (const TFall& Fall : Faelle) {
            const char* const Name = qPrintable(Fall.Label->objectName());
            // Applies the style's font first; measured earlier, the text could come out with a
            // different width.
            Fall.Label->ensurePolished();
            QVERIFY2(Fall.Label->parentWidget() == F->Panel1, Name);
            QVERIFY2(Fall.Label->pos() == Fall.Ort, Name);
            QVERIFY2(Fall.Label->text() == Fall.Text && !Fall.Text.isEmpty(), Name);
            QVERIFY2(Fall.Label->fontMetrics().horizontalAdvance(Fall.Text) <= Fall.Label->width(), Name);
            QVERIFY2(Fall.Label->fontMetrics().height() <= Fall.Label->height(), Name);
            QVERIFY2(F->Panel1->rect().contains(Fall.Label->geometry()), Name);
        }

        // The two links: addresses without their scheme, bold, underlined,
        // pure blue, with the hand cursor.
        QVERIFY(!F->Homepage_Label->text().startsWith(QStringLiteral("http")));
        QVERIFY(!F->Mail_Label->text().startsWith(QStringLiteral("mailto:")));
        QVERIFY(F->Mail_Label->text().contains('@'));
        for (QLabel* Verweis : {static_cast<QLabel*>(F->Homepage_Label), static_cast<QLabel*>(F->Mail_Label)}) {
            QVERIFY(Verweis->font().bold());
            QVERIFY(Verweis->font().underline());
            QCOMPARE(Verweis->font().pixelSize(), 11);
            QCOMPARE(Verweis->palette().color(QPalette::WindowText), QColor(0, 0, 255));
            QCOMPARE(Verweis->cursor().shape(), Qt::PointingHandCursor);
            // The palette alone does not prove what is painted, so the label is drawn into an
            // image. Smoothed letter edges mix with the background; one pixel of pure blue is
            // enough and ends the search.
            const QImage Bild = Verweis->grab().toImage();
            bool Blau = false;
            for (int y = 0; y < Bild.height() && !Blau; ++y)
                for (int x = 0; x < Bild.width() && !Blau; ++x)
                    Blau = QColor(Bild.pixel(x, y)) == QColor(0, 0, 255);
            QVERIFY(Blau);
        }
    });

    // The program picture: 32 x 32 with 16 colours.
    QFile Datei(QStringLiteral(":/Kullerreihe_Symbol"));
    QVERIFY(Datei.open(QIODevice::ReadOnly));
    const QByteArray Bytes = Datei.readAll();
    // Fields of the BMP header, stored little-endian: width at 18, height at 22, bits per pixel at
    // 28. A negative height is legal and means rows stored from the top, hence qAbs; 4 bits give
    // 16 colours.
    const auto* Roh = reinterpret_cast<const uchar*>(Bytes.constData());
    QCOMPARE(Bytes.left(2), QByteArray("BM"));
    QCOMPARE(qFromLittleEndian<qint32>(Roh + 18), 32);
    QCOMPARE(qAbs(qFromLittleEndian<qint32>(Roh + 22)), 32);
    QCOMPARE(qFromLittleEndian<quint16>(Roh + 28), quint16(4));
}

// Each link hands exactly its scheme and caption to the desktop; the rest of
// the dialog hands over nothing, and the dialog stays open.
void TInfo_Fenster_Test::Verweise()
{
    Spiel_Starten();
    TAdressen Adressen;
    Im_Dialog([&] {
        TInfo_Fenster* const F = Info_Fenster;
        struct TFall {
            QWidget* Element;
            QStringList Adressen;
        };
        const TFall Faelle[] = {
            {F->Mail_Label, {"mailto:" + F->Mail_Label->text()}},
            {F->Homepage_Label, {"http://" + F->Homepage_Label->text()}},
            {F->Download_Label, {}},
            {F->Kontakt_Label, {}},
            {F->ProductName, {}},
            {F->Version, {}},
            {F->Copyright, {}},
            {F->ProgramIcon, {}},
            {F->Panel1, {}},
            {F, {}},
        };
        for (const TFall& Fall : Faelle) {
            Adressen.Geoeffnet.clear();
            // The dialog gets a point that no child covers: the panel starts at x = 8 and ends
            // above y = 170, the button starts at x = 102. (5, 5) on Panel1 is bare too, since its
            // icon starts at (8, 8).
            const QPoint Ort = Fall.Element == F ? QPoint(4, 200) : QPoint(5, 5);
            QTest::mouseClick(Fall.Element, Qt::LeftButton, {}, Ort);
            // Lets anything the click has queued arrive, so that an empty list really means no
            // call.
            QCoreApplication::processEvents();
            QVERIFY2(Adressen.Geoeffnet == Fall.Adressen, qPrintable(Fall.Element->objectName()));
            QVERIFY(F->isVisible());
            QCOMPARE(QApplication::activeModalWidget(), F);
        }
    });

    // Addresses of any length are handed over whole.
    Adressen.Geoeffnet.clear();
    const QString Lang = QStringLiteral("http://kullerreihe.example.org/") + QString(200, QLatin1Char('a'));
    Programm_Starten(Lang);
    QCOMPARE(Adressen.Geoeffnet, QStringList{Lang});
}

void TInfo_Fenster_Test::Verweis_Flaechen_data()
{
    QTest::addColumn<bool>("Mail");
    QTest::addColumn<bool>("Daneben");
    QTest::addColumn<bool>("Doppelt");
    QTest::addColumn<int>("Aufrufe");

    for (const bool Mail : {true, false}) {
        const char* const Name = Mail ? "Mail" : "Homepage";
        QTest::addRow("%s, Klick", Name) << Mail << false << false << 1;
        QTest::addRow("%s, Doppelklick", Name) << Mail << false << true << 1;
        QTest::addRow("rechts neben %s, Klick", Name) << Mail << true << false << 0;
        QTest::addRow("rechts neben %s, Doppelklick", Name) << Mail << true << true << 0;
    }
}

// Clicks as the window system delivers them, to whatever lies under the
// pointer: a link is only as wide as its text, and a double click opens it
// once.
void TInfo_Fenster_Test::Verweis_Flaechen()
{
    QFETCH(bool, Mail);
    QFETCH(bool, Daneben);
    QFETCH(bool, Doppelt);
    QFETCH(int, Aufrufe);
    if (!Spiel_Fenster)
        Spiel_Starten();
    TAdressen Adressen;
    Im_Dialog([&] {
        TInfo_Fenster* const F = Info_Fenster;
        QLabel* const Verweis = Mail ? static_cast<QLabel*>(F->Mail_Label) : F->Homepage_Label;
        const int Text_Breite = Verweis->fontMetrics().horizontalAdvance(Verweis->text());
        QVERIFY2(qAbs(Verweis->width() - Text_Breite) <= 2,
                 qPrintable(QStringLiteral("%1 für %2").arg(Verweis->width()).arg(Text_Breite)));
        const QRect Flaeche(Verweis->mapTo(F, QPoint()), Verweis->size());
        // right() is the last pixel column inside the label, so the miss lands 4 pixels past it. A
        // link 100 wide starts at 8 + 64 = 72 in the dialog, ends at 171 and is missed at 175.
        const QPoint Ort = Daneben ? QPoint(Flaeche.right() + 4, Flaeche.center().y()) : Flaeche.center();
        // The old design width of 195 pixels reached past this point.
        QVERIFY(Ort.x() < F->Panel1->mapTo(F, QPoint(64 + 195, 0)).x());
        // A double click contains two presses; a link that answered both would hand over its
        // address twice.
        if (Doppelt)
            QTest::mouseDClick(F->windowHandle(), Qt::LeftButton, {}, Ort);
        else
            QTest::mouseClick(F->windowHandle(), Qt::LeftButton, {}, Ort);
        QCoreApplication::processEvents();
        const QString Adresse = (Mail ? "mailto:" : "http://") + Verweis->text();
        // Builds Aufrufe copies of the address: one for a hit, an empty list for a miss.
        QCOMPARE(Adressen.Geoeffnet, QStringList(Aufrufe, Adresse));
        QVERIFY(F->isVisible());
    });
}

// Enter, Esc, OK and the close box all close the dialog, and the menu opens
// it again every time.
void TInfo_Fenster_Test::Schliessen()
{
    Spiel_Starten();
    struct TWeg {
        const char* Name;
        std::function<void(QWidget*)> Schliessen;
    };
    // The keys go to the dialog, not to the button, so the dialog itself has to turn Enter into
    // OK. The last way first clicks a plain label, after which Esc must still work.
    const TWeg Wege[] = {
        {"Enter", [](QWidget* D) { QTest::keyClick(D, Qt::Key_Return); }},
        {"Enter am Ziffernblock", [](QWidget* D) { QTest::keyClick(D, Qt::Key_Enter, Qt::KeypadModifier); }},
        {"Esc", [](QWidget* D) { QTest::keyClick(D, Qt::Key_Escape); }},
        {"OK", [](QWidget*) { QTest::mouseClick(Info_Fenster->OKButton, Qt::LeftButton); }},
        {"Schließfeld", [](QWidget* D) { D->windowHandle()->close(); }},
        {"Esc nach Klick auf Kontakt:",
         [](QWidget* D) {
             QTest::mouseClick(Info_Fenster->Kontakt_Label, Qt::LeftButton);
             QTest::keyClick(D, Qt::Key_Escape);
         }},
    };
    // The second round opens the dialog again after each of the ways has closed it once, twelve
    // openings in all.
    for (int Runde = 0; Runde < 2; ++Runde)
        for (const TWeg& Weg : Wege) {
            TDialog_Helfer Helfer;
            bool Fokus_Auf_OK = false;
            Helfer.Aktion([&](QWidget* Dialog) {
                // Only noted here and checked after the menu call: a failed check in this lambda
                // would return before the dialog is closed.
                Fokus_Auf_OK = Dialog == Info_Fenster && Dialog->focusWidget() == Info_Fenster->OKButton;
                Weg.Schliessen(Dialog);
            });
            // Answer for a box that should not come. If one did, its text would stand in
            // Meldungen, which has to be empty below.
            Helfer.Knopf(QStringLiteral("&Nein"));
            Spiel_Fenster->Info1->trigger();
            QVERIFY2(!Info_Fenster->isVisible(), Weg.Name);
            QVERIFY2(Fokus_Auf_OK, Weg.Name);
            QVERIFY2(!QApplication::activeModalWidget(), Weg.Name);
            QVERIFY2(Helfer.Meldungen.isEmpty(), Weg.Name);
            QVERIFY2(Spiel_Fenster->isVisible(), Weg.Name);
        }
}

KULLERREIHE_FENSTER_TEST(TInfo_Fenster_Test)
#include "Info_Fenster_Test.moc"
