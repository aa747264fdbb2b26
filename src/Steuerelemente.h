#pragma once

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
// can be clicked.
class TKlick_Label : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    bool event(QEvent* Ereignis) override;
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
class TSpeedButton : public QToolButton {
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget* Eltern = nullptr);
};
