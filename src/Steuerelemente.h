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

// A label that reports a click of the left mouse button.
class TKlick_Label : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* Ereignis) override;
};

// A speed button: it shows its glyph and never takes the focus. A screen
// reader's press action clicks it only after the reader's call has returned,
// so a message box that the click opens does not keep the reader waiting.
class TSpeedButton : public QToolButton {
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget* Eltern = nullptr);
};
