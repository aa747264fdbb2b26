/*
 * Checks that the texts of the game's windows and of the partner program's windows fit into their
 * controls when a given sans font is in use. The data slot names the font family of a row, and the
 * test slot first makes sure that the windows really use it. Abgeschnitten then measures a control
 * against its text and returns a description of what is cut; these descriptions are gathered in a
 * list and reported together. The main window's test goes on to compare the drawn column numbers
 * with the buttons below them.
 */
#include "Fenster_Hilfen.h"

#include "Computer_Unit.h"
#include "Info_Unit.h"
#include "Kullerreihe_Unit.h"
#include "NeuesSpiel_Unit.h"
#include "Optionen_Unit.h"
#include "Ratgeber_Unit.h"
#include "Warten_Unit.h"
#include "kern/Ratgeber_Texte.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

// Each row runs under a font set that holds that one family only (see
// schrift.cmake), so "MS Sans Serif" falls back to it the way it does on a
// machine where it is the only sans font.
class TSchrift_Test : public QObject {
    Q_OBJECT

private slots:
    void Beschriftungen_Passen_data();
    void Beschriftungen_Passen();
    void Computer_Passt_data();
    void Computer_Passt();
};

namespace {

QString Name(const QWidget* Element)
{
    return Element->window()->objectName() + "." + Element->objectName();
}

// The text a control shows, less the ampersand that marks its access key.
QString Sichtbar(QString Text)
{
    // An ampersand goes unless another follows it: "&Neues" becomes "Neues", and "A && B" becomes
    // "A & B", just as the control draws it.
    return Text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// Empty when the control shows all of its text, else what is cut.
QString Abgeschnitten(QWidget* Element)
{
    // A widget that was never shown may not have its final font yet. Polishing it first makes the
    // metrics below match what is drawn.
    Element->ensurePolished();
    const QFontMetrics Mass = Element->fontMetrics();
    const auto Zu_Klein = [&](QSize Noetig, QSize Da) {
        return QStringLiteral("%1 needs %2 x %3, has %4 x %5")
            .arg(Name(Element))
            .arg(Noetig.width())
            .arg(Noetig.height())
            .arg(Da.width())
            .arg(Da.height());
    };
    if (auto* Label = qobject_cast<QLabel*>(Element)) {
        if (Label->text().isEmpty())
            return {};
        // Without wrapping, the size hint covers the whole text, so it can be compared with the
        // label's size directly.
        if (!Label->wordWrap()) {
            const QSize Noetig = Label->sizeHint();
            return Noetig.width() <= Label->width() && Noetig.height() <= Label->height()
                     ? QString()
                     : Zu_Klein(Noetig, Label->size());
        }
        // Lines break between words, so a word wider than the label is cut however tall the label
        // is. The height check below would not show that. The height of 0 in the message stands
        // for "not measured".
        for (const QString& Wort : Label->text().split(' '))
            if (Mass.horizontalAdvance(Wort) > Label->width())
                return Zu_Klein({Mass.horizontalAdvance(Wort), 0}, Label->size()) + " for \"" + Wort + "\"";
        // Now that each word fits, the wrapped text needs only enough height at the width the
        // label really has.
        const int Hoehe = Label->heightForWidth(Label->width());
        return Hoehe <= Label->height() ? QString() : Zu_Klein({Label->width(), Hoehe}, Label->size());
    }
    if (auto* Knopf = qobject_cast<QPushButton*>(Element)) {
        QStyleOptionButton Option;
        Option.initFrom(Knopf);
        Option.text = Knopf->text();
        // The style tells how much room is left inside the button's border; the text has to fit
        // there, not into the whole button.
        const QRect Innen = Knopf->style()->subElementRect(QStyle::SE_PushButtonContents, &Option, Knopf);
        const QSize Noetig(Mass.horizontalAdvance(Sichtbar(Knopf->text())), Mass.height());
        return Noetig.width() <= Innen.width() && Noetig.height() <= Innen.height() ? QString()
                                                                                    : Zu_Klein(Noetig, Innen.size());
    }
    if (auto* Knopf = qobject_cast<QRadioButton*>(Element)) {
        // The width hint includes the round indicator and the gap beside it as well as the text.
        // For the height just the line of text counts.
        const QSize Noetig(Knopf->sizeHint().width(), Mass.height());
        return Noetig.width() <= Knopf->width() && Noetig.height() <= Knopf->height() ? QString()
                                                                                      : Zu_Klein(Noetig, Knopf->size());
    }
    if (auto* Gruppe = qobject_cast<QGroupBox*>(Element)) {
        QStyleOptionGroupBox Option;
        Option.initFrom(Gruppe);
        Option.text = Gruppe->title();
        Option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        Option.textAlignment = Gruppe->alignment();
        // The style places the title from the text and alignment set above. Testing the rectangle,
        // not just its size, also catches a title that is pushed over an edge.
        const QRect Titel = Gruppe->style()->subControlRect(QStyle::CC_GroupBox, &Option, QStyle::SC_GroupBoxLabel,
                                                            Gruppe);
        return Gruppe->rect().contains(Titel) ? QString() : Zu_Klein(Titel.size(), Gruppe->size()) + " for its title";
    }
    if (auto* Zeile = qobject_cast<QLineEdit*>(Element)) {
        // A line edit draws its text inside this rectangle, clipped to it.
        QStyleOptionFrame Option;
        Option.initFrom(Zeile);
        // initFrom fills in just the fields common to all widgets. The frame width would stay 0
        // and the contents rectangle would come out too large.
        Option.lineWidth = Zeile->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Option, Zeile);
        const QRect Innen = Zeile->style()->subElementRect(QStyle::SE_LineEditContents, &Option, Zeile)
                          - Zeile->textMargins();
        // The width is not judged, since a line edit scrolls long text. The message repeats the
        // field's own width as the needed one for that reason.
        return Mass.height() <= Innen.height() ? QString() : Zu_Klein({Zeile->width(), Mass.height()}, Innen.size());
    }
    // Widgets of other kinds, such as plain containers, count as fitting.
    return {};
}

// The left and right edge of each run of drawn columns in the image.
QList<QPair<int, int>> Striche(const QImage& Bild)
{
    // The bottom right pixel is taken as the background, so nothing may be drawn there.
    const QRgb Grund = Bild.pixel(Bild.width() - 1, Bild.height() - 1);
    QList<QPair<int, int>> Liste;
    for (int x = 0; x < Bild.width(); ++x) {
        bool Tinte = false;
        for (int y = 0; y < Bild.height() && !Tinte; ++y)
            Tinte = Bild.pixel(x, y) != Grund;
        if (!Tinte)
            continue;
        // A drawn column next to the last run extends it, otherwise a new run begins. Drawn
        // columns 3, 4, 5 and 9 give the runs (3, 5) and (9, 9).
        if (!Liste.isEmpty() && Liste.last().second == x - 1)
            Liste.last().second = x;
        else
            Liste.append({x, x});
    }
    return Liste;
}

}

void TSchrift_Test::Beschriftungen_Passen_data()
{
    QTest::addColumn<QString>("Familie");
    // The row's tag and its value are the same family name; the tests compare the value with the
    // font in use.
    for (const char* Familie : {"Liberation Sans", "DejaVu Sans", "FreeSans", "Open Sans", "Cantarell"})
        QTest::newRow(Familie) << QString::fromLatin1(Familie);
}

namespace {

// Every control of the window, and the labels once with each of the texts.
void Fenster_Pruefen(QWidget* Fenster, const QList<QPair<QLabel*, QStringList>>& Texte, QStringList& Fehler)
{
    // The search also goes down into dialogs that are children of this window. Their controls
    // belong to another window() and are left out here.
    for (QWidget* Element : Fenster->findChildren<QWidget*>())
        if (Element->window() == Fenster) {
            const QString Fehlt = Abgeschnitten(Element);
            if (!Fehlt.isEmpty())
                Fehler << Fehlt;
        }
    // The texts are set on the live label and not put back, so afterwards it shows the last one of
    // its list.
    for (const auto& [Label, Liste] : Texte)
        for (const QString& Text : Liste) {
            Label->setText(Text);
            const QString Fehlt = Abgeschnitten(Label);
            if (!Fehlt.isEmpty())
                Fehler << Fehlt + " for \"" + Text + "\"";
        }
}

}

void TSchrift_Test::Computer_Passt_data()
{
    Beschriftungen_Passen_data();
}

// The partner program's window and its adviser, with the longest texts their
// labels show.
void TSchrift_Test::Computer_Passt()
{
    QFETCH(QString, Familie);
    TComputer_Fenster Computer(nullptr);
    Computer.Erstellen({QDir::currentPath(), 5, std::nullopt});
    // QFontInfo reports the font that was really found, not the one asked for. Without this check
    // a row started with other fonts would measure the wrong family and could still pass.
    QVERIFY2(QFontInfo(Computer.font()).family() == Familie,
             qPrintable("the windows use " + QFontInfo(Computer.font()).family()
                        + ": run this row through ctest, which gives it a font set of its own"));
    QStringList Fehler;
    Fenster_Pruefen(
        &Computer,
        {{Computer.Status_Label,
          {"Hat in Spalte 7 gesetzt. Wartet auf den Zug von Gelb.",
           "Das Netzwerk-Spiel im Ordner ist zu Ende: Kein Spieler hat gewonnen! Wartet auf ein "
           "Netzwerk-Spiel im Ordner.",
           "Der Spielstand im Netzwerk-Ordner setzt das Spiel nicht fort: Steine, die schon auf dem "
           "Spielfeld lagen, fehlen oder haben eine andere Farbe. Wartet auf ein neues Netzwerk-Spiel.",
           "Die Spielstand-Datei konnte nicht geschlossen werden! Wartet auf ein neues Netzwerk-Spiel."}},
         {Computer.Farbe_Label,
          {"Der Computer spielt Gelb.", "Der Computer spielt Rot.", "Der Computer spielt in keinem Spiel."}}},
        Fehler);
    TRatgeber_Fenster* const Ratgeber = Computer.Ratgeber_Fenster;
    // Two texts for each of the columns 1 to 7, 14 in all, which are then put one after the other
    // into the label of column 7.
    QStringList Spalten_Texte;
    for (int Spalte = 1; Spalte <= 7; ++Spalte)
        Spalten_Texte << QStringLiteral("Spalte %1: %2").arg(Spalte).arg(QString::fromStdString(Ratgeber_Rechnet))
                      << QStringLiteral("Spalte %1: %2").arg(Spalte).arg(QString::fromStdString(Ratgeber_Text(1, 1)));
    Fenster_Pruefen(
        Ratgeber,
        {{Ratgeber->Lage_Label,
          {"Gelb ist am Zug. Jede Spalte, wenn beide Seiten perfekt spielen:",
           "Im Netzwerk-Ordner liegt kein Netzwerk-Spiel.", "Es ist kein Standard-Spiel gespeichert.",
           "Die Spielstand-Datei konnte nicht geschlossen werden!", "Der Spielstand ist kein mögliches Spiel."}},
         {Ratgeber->Spalte7_Label, Spalten_Texte}},
        Fehler);
    QVERIFY2(Fehler.isEmpty(), qPrintable(Fehler.join('\n')));
}

void TSchrift_Test::Beschriftungen_Passen()
{
    QFETCH(QString, Familie);
    Spiel_Starten();
    QVERIFY2(QFontInfo(Spiel_Fenster->font()).family() == Familie,
             qPrintable("the windows use " + QFontInfo(Spiel_Fenster->font()).family()
                        + ": run this row through ctest, which gives it a font set of its own"));

    QStringList Fehler;
    const QList<QWidget*> Fenster = {Spiel_Fenster, Optionen_Fenster, NeuesSpiel_Fenster, Info_Fenster, Warten_Fenster};
    for (QWidget* Ein_Fenster : Fenster)
        for (QWidget* Element : Ein_Fenster->findChildren<QWidget*>())
            if (Element->window() == Ein_Fenster) {
                const QString Fehlt = Abgeschnitten(Element);
                if (!Fehlt.isEmpty())
                    Fehler << Fehlt;
            }

    // The labels whose text changes while the game runs, with each text.
    const QStringList Spieler_Texte = {"Spieler: Gelb", "Spieler: Rot"};
    for (const QString& Text : Spieler_Texte) {
        Spiel_Fenster->Spieler_Label->setText(Text);
        const QString Fehlt = Abgeschnitten(Spiel_Fenster->Spieler_Label);
        if (!Fehlt.isEmpty())
            Fehler << Fehlt + " for \"" + Text + "\"";
    }
    // Digits need not be equally wide in a font, so all seven numbers are tried.
    for (int Spalte = 1; Spalte <= 7; ++Spalte) {
        Spiel_Fenster->LetzterZug_Label->setText(QStringLiteral("Letzter Zug: Spalte %1").arg(Spalte));
        const QString Fehlt = Abgeschnitten(Spiel_Fenster->LetzterZug_Label);
        if (!Fehlt.isEmpty())
            Fehler << Fehlt + " for column " + QString::number(Spalte);
    }
    // Checked before the numbers are measured, because a failure leaves the test here and names
    // the clipped controls first.
    QVERIFY2(Fehler.isEmpty(), qPrintable(Fehler.join('\n')));

    // Each number of the row stands above its own column button.
    TSpalten_Label* const Nummern = Spiel_Fenster->Nummer_Label;
    // The label is drawn into an image and each digit should give one unbroken run of columns. The
    // count has to be 7 before the loop uses the runs by index.
    const QList<QPair<int, int>> Ziffern = Striche(Nummern->grab().toImage());
    QCOMPARE(Ziffern.size(), 7);
    for (int Spalte = 0; Spalte < 7; ++Spalte) {
        const QRect Knopf = Spiel_Fenster->Spalte_Button(Spalte)->geometry();
        const int Links = Nummern->x() + Ziffern[Spalte].first;
        const int Rechts = Nummern->x() + Ziffern[Spalte].second;
        // Runs are measured inside the label, so its x is added to reach the coordinates of the
        // button; both need the same parent. With a button at 24 to 48 the centre is 36: a digit
        // at 34 to 38 is off by 0, one at 30 to 34 by -4 and fails.
        const int Abstand = (Links + Rechts) / 2 - Knopf.center().x();
        QVERIFY2(Knopf.left() <= Links && Rechts <= Knopf.right() && qAbs(Abstand) <= 2,
                 qPrintable(QStringLiteral("%1 at %2..%3, button at %4..%5")
                                .arg(Spalte + 1)
                                .arg(Links)
                                .arg(Rechts)
                                .arg(Knopf.left())
                                .arg(Knopf.right())));
    }
}

KULLERREIHE_FENSTER_TEST(TSchrift_Test)
#include "Schrift_Test.moc"
