#pragma once

#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

// A group box of radio buttons that is read by the index of its selected
// item, in the order the buttons stand in the group.
class TRadioGroup : public QGroupBox {
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

    int ItemIndex() const;
};

// A label that reports a click of the left mouse button, once also for a
// double click, and takes the size of its text, so that only the text itself
// can be clicked. A link for the keyboard and a screen reader too: with the
// focus (by Tab) it shows a focus frame and Enter or Space clicks it; to a
// screen reader it is a link with a press action.
class TKlick_Label : public QLabel {
    Q_OBJECT

public:
    explicit TKlick_Label(QWidget* Eltern = nullptr);

signals:
    void clicked();

protected:
    bool event(QEvent* Ereignis) override;
    void keyPressEvent(QKeyEvent* Ereignis) override;
    void paintEvent(QPaintEvent* Ereignis) override;
    void mousePressEvent(QMouseEvent* Ereignis) override;
    void mouseDoubleClickEvent(QMouseEvent* Ereignis) override;
    void mouseReleaseEvent(QMouseEvent* Ereignis) override;

private:
    bool Gedrueckt = false;
};

// A label above a row of equally wide columns that stand Spaltenabstand pixels
// apart and fill the label's width: each word of the caption is drawn centred
// over its own column, so that it stays above its column whatever width the
// font gives a space. The caption itself is kept as it is.
class TSpalten_Label : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int Spaltenabstand MEMBER Spaltenabstand)

public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Ereignis) override;

private:
    QStringList Woerter() const;

    int Spaltenabstand = 0;
};

// A speed button: it shows its glyph and never takes the focus. A screen
// reader's press action clicks it only after the reader's call has returned,
// so a message box that the click opens does not keep the reader waiting.
//
// One activation, one click. A screen reader asked to click a button may
// click it with the pointer twice and then use its press action, all at
// once. So the second press of a double click clicks nothing, and a press
// action within Betaetigung_Abstand after the last click of the pointer or
// press action that the button took clicks nothing, nor does a click of the
// pointer within that time after a press action. Clicks by the program (the
// digit keys) always click, and so do single pointer clicks one after the
// other. A press action while a modal window is open clicks nothing, as the
// pointer could not reach the button then.
class TSpeedButton : public QToolButton {
    Q_OBJECT

public:
    // While a save runs on its thread the window takes no input from the
    // pointer or the keys; a screen reader's press action comes another way
    // and would start a second move, and a second save, meanwhile: it waits
    // too (Aktion_Ausfuehren). Counted, for saves that wait inside one
    // another.
    class TEingabe_Gesperrt {
    public:
        TEingabe_Gesperrt() { ++Gesperrt; }
        ~TEingabe_Gesperrt() { --Gesperrt; }
        TEingabe_Gesperrt(const TEingabe_Gesperrt&) = delete;
        TEingabe_Gesperrt& operator=(const TEingabe_Gesperrt&) = delete;
        static inline int Gesperrt = 0;
    };

    static constexpr int Betaetigung_Abstand = 500;

    enum class TWeg { Zeiger, Aktion };

    explicit TSpeedButton(QWidget* Eltern = nullptr);

    // True, and the activation noted, when an activation that way now is a new one.
    bool Betaetigung_Annehmen(TWeg Weg);
    // The click of a press action taken, once the window takes input again.
    void Aktion_Ausfuehren();

protected:
    void mouseDoubleClickEvent(QMouseEvent* Ereignis) override;
    void mouseReleaseEvent(QMouseEvent* Ereignis) override;

private:
    QElapsedTimer Letzte_Betaetigung;
    TWeg Letzter_Weg = TWeg::Zeiger;
};
