#pragma once

#include <QGroupBox>
#include <QLabel>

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
