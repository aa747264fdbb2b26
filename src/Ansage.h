#pragma once

#include <QTimer>
#include <QWidget>

// Says a text through the screen reader and shows nothing: a notification of
// one pixel that paints nothing and takes no input, renamed and shown again
// for every text. A screen reader reads a notification as it appears; a
// changed name or description of a control without the focus it ignores.
//
// A text for a window that is not active (a dialog has just closed) waits
// until the window is active again, at most a second: the screen reader
// announces the window that it activates and would cut the text short.
class TAnsage : public QWidget {
    Q_OBJECT

public:
    explicit TAnsage(QWidget* Eltern);

    void Sprechen(const QString& Text);

protected:
    bool eventFilter(QObject* Objekt, QEvent* Ereignis) override;

private:
    void Zeigen();

    QString Wartender_Text;
    QTimer Frist;
};
