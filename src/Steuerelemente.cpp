/*
 * Small widgets that add to Qt's own: a radio group read by index, a label that acts as a link, a
 * caption spread over columns, and a tool button that filters repeated activations. Two
 * accessibility classes offer the press action of the label and the button; their factories are
 * installed when the first such widget is built. On the button, pointer releases and press actions
 * both pass Betaetigung_Annehmen, which remembers the last one taken, and a press action then
 * clicks through a queued Aktion_Ausfuehren.
 */
#include "Steuerelemente.h"

#include <QTimer>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

class TSpeedButton_Zugang : public QAccessibleWidget {
public:
    explicit TSpeedButton_Zugang(QWidget* Knopf) : QAccessibleWidget(Knopf, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& Aktion) override
    {
        auto* const Knopf = static_cast<TSpeedButton*>(widget());
        // Betaetigung_Annehmen stands last because it notes the activation: a press action refused
        // for another reason must not start the waiting time.
        if (Aktion != pressAction() || !Knopf->isEnabled() || QApplication::activeModalWidget()
            || !Knopf->Betaetigung_Annehmen(TSpeedButton::TWeg::Aktion))
            return;
        QMetaObject::invokeMethod(Knopf, &TSpeedButton::Aktion_Ausfuehren, Qt::QueuedConnection);
    }
};

QAccessibleInterface* SpeedButton_Zugang(const QString& Klasse, QObject* Objekt)
{
    // Qt asks with the class name from the meta-object; null leaves the object to other factories.
    if (Klasse == QLatin1String("TSpeedButton") && Objekt && Objekt->isWidgetType())
        return new TSpeedButton_Zugang(static_cast<QWidget*>(Objekt));
    return nullptr;
}

// The press action clicks after the screen reader's call has returned, as
// the speed button's does.
class TKlick_Label_Zugang : public QAccessibleWidget {
public:
    explicit TKlick_Label_Zugang(QWidget* Label) : QAccessibleWidget(Label, QAccessible::Link) {}

    QString text(QAccessible::Text Art) const override
    {
        if (Art == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(Art);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& Aktion) override
    {
        if (Aktion == pressAction())
            QMetaObject::invokeMethod(static_cast<TKlick_Label*>(widget()), &TKlick_Label::clicked,
                                      Qt::QueuedConnection);
    }
};

QAccessibleInterface* Klick_Label_Zugang(const QString& Klasse, QObject* Objekt)
{
    if (Klasse == QLatin1String("TKlick_Label") && Objekt && Objekt->isWidgetType())
        return new TKlick_Label_Zugang(static_cast<QWidget*>(Objekt));
    return nullptr;
}

}

// Counts the direct child buttons in the order of the child list: with the third one checked the
// result is 2, with none checked -1.
int TRadioGroup::ItemIndex() const
{
    const auto Knoepfe = findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < Knoepfe.size(); ++i)
        if (Knoepfe[i]->isChecked())
            return i;
    return -1;
}

TKlick_Label::TKlick_Label(QWidget* Eltern) : QLabel(Eltern)
{
    [[maybe_unused]] static const bool Zugang_Eingerichtet = (QAccessible::installFactory(Klick_Label_Zugang), true);
    setFocusPolicy(Qt::TabFocus);
}

void TKlick_Label::keyPressEvent(QKeyEvent* Ereignis)
{
    const int Taste = Ereignis->key();
    if (Ereignis->modifiers() == Qt::NoModifier
        && (Taste == Qt::Key_Return || Taste == Qt::Key_Enter || Taste == Qt::Key_Space)) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(Ereignis);
}

void TKlick_Label::paintEvent(QPaintEvent* Ereignis)
{
    QLabel::paintEvent(Ereignis);
    if (!hasFocus())
        return;
    QPainter Maler(this);
    QStyleOptionFocusRect Rahmen;
    Rahmen.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &Rahmen, &Maler, this);
}

// The font of a style sheet is in place once the label is polished.
bool TKlick_Label::event(QEvent* Ereignis)
{
    // The base class goes first, so that adjustSize measures with the new font.
    const bool Ergebnis = QLabel::event(Ereignis);
    if (Ereignis->type() == QEvent::Polish || Ereignis->type() == QEvent::FontChange)
        adjustSize();
    return Ergebnis;
}

void TKlick_Label::mousePressEvent(QMouseEvent* Ereignis)
{
    if (Ereignis->button() == Qt::LeftButton)
        Gedrueckt = true;
    QLabel::mousePressEvent(Ereignis);
}

// The second press of a double click starts no click of its own.
void TKlick_Label::mouseDoubleClickEvent(QMouseEvent* Ereignis)
{
    // Qt sends press, release, double click, release: the first release has clicked, and the
    // second finds Gedrueckt false.
    Gedrueckt = false;
    Ereignis->accept();
}

void TKlick_Label::mouseReleaseEvent(QMouseEvent* Ereignis)
{
    // A press that is dragged off the label and released outside clicks nothing.
    const bool Klick = Gedrueckt && Ereignis->button() == Qt::LeftButton
                    && rect().contains(Ereignis->position().toPoint());
    if (Ereignis->button() == Qt::LeftButton)
        Gedrueckt = false;
    if (Klick)
        emit clicked();
    QLabel::mouseReleaseEvent(Ereignis);
}

QStringList TSpalten_Label::Woerter() const
{
    return text().split(' ', Qt::SkipEmptyParts);
}

QSize TSpalten_Label::sizeHint() const
{
    const QStringList Liste = Woerter();
    int Breitestes = 0;
    for (const QString& Wort : Liste)
        Breitestes = qMax(Breitestes, fontMetrics().horizontalAdvance(Wort));
    // With three words, Spaltenabstand 40 and a widest word of 30 pixels the width is 2 * 40 + 30
    // = 110. Without words it is 0.
    return {qMax(0, int(Liste.size()) - 1) * Spaltenabstand + Breitestes, fontMetrics().height()};
}

QSize TSpalten_Label::minimumSizeHint() const
{
    return sizeHint();
}

void TSpalten_Label::paintEvent(QPaintEvent*)
{
    QPainter Maler(this);
    const QStringList Liste = Woerter();
    // The inverse of sizeHint: a width of 130 with three words 40 apart gives columns 50 wide that
    // begin at 0, 40 and 80.
    const int Spaltenbreite = width() - (int(Liste.size()) - 1) * Spaltenabstand;
    for (int i = 0; i < Liste.size(); ++i) {
        const QRect Spalte(i * Spaltenabstand, 0, Spaltenbreite, height());
        style()->drawItemText(&Maler, Spalte, Qt::AlignHCenter | Qt::AlignTop, palette(), isEnabled(), Liste[i],
                              foregroundRole());
    }
}

TSpeedButton::TSpeedButton(QWidget* Eltern) : QToolButton(Eltern)
{
    [[maybe_unused]] static const bool Zugang_Eingerichtet = (QAccessible::installFactory(SpeedButton_Zugang), true);
}

// Waits, as the pointer's and the keys' input does, while the window takes
// none.
void TSpeedButton::Aktion_Ausfuehren()
{
    if (TEingabe_Gesperrt::Gesperrt > 0) {
        QTimer::singleShot(10, this, &TSpeedButton::Aktion_Ausfuehren);
        return;
    }
    // Checked again, since the button may have been disabled or a modal window opened after
    // doAction took the press.
    if (isEnabled() && !QApplication::activeModalWidget())
        click();
}

bool TSpeedButton::Betaetigung_Annehmen(TWeg Weg)
{
    // After a pointer click at 0 ms a press action at 300 ms is refused and one at 550 ms taken,
    // since a refusal does not restart the time. Two pointer clicks in a row never hold each other
    // up.
    const bool Kurz_Danach = Letzte_Betaetigung.isValid() && Letzte_Betaetigung.elapsed() < Betaetigung_Abstand;
    if (Kurz_Danach && (Weg == TWeg::Aktion || Letzter_Weg == TWeg::Aktion))
        return false;
    Letzte_Betaetigung.start();
    Letzter_Weg = Weg;
    return true;
}

void TSpeedButton::mouseDoubleClickEvent(QMouseEvent* Ereignis)
{
    // Without the base class the button does not go down, so the release that follows fails isDown
    // below.
    Ereignis->accept();
}

// A release that would click but belongs to the last activation only lets
// the button up.
void TSpeedButton::mouseReleaseEvent(QMouseEvent* Ereignis)
{
    // Betaetigung_Annehmen is asked last, so that only a release that would click is noted.
    if (Ereignis->button() == Qt::LeftButton && isDown() && hitButton(Ereignis->position().toPoint())
        && !Betaetigung_Annehmen(TWeg::Zeiger))
        setDown(false);
    QToolButton::mouseReleaseEvent(Ereignis);
}
