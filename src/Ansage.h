#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>

// One text for the screen reader: a notification of one pixel that paints
// nothing and takes no input. Shown with a new name, it is read; some
// seconds later it hides again, so that a review of the window does not
// find old texts.
class TAnsage_Feld : public QWidget {
    Q_OBJECT

public:
    explicit TAnsage_Feld(QWidget* Eltern);

    void Zeigen(const QString& Text);

private:
    QTimer Verbergen;
};

// Says texts through the screen reader and shows nothing. A screen reader
// reads a notification as it appears; a changed name or description of a
// control without the focus it ignores. It reads the notification's name
// when it comes to the event, which may be after the next text: so each text
// has a notification of its own, in turn from a few.
//
// Texts for a window that is not active (a dialog has just closed) wait until
// the window is active again, at most a second: the screen reader announces
// the window that it activates and would cut them short.
class TAnsage : public QObject {
    Q_OBJECT

public:
    explicit TAnsage(QWidget* Eltern);

    void Sprechen(const QString& Text);

protected:
    bool eventFilter(QObject* Objekt, QEvent* Ereignis) override;

private:
    void Wartende_Zeigen();

    QWidget* const Fenster;
    std::array<TAnsage_Feld*, 4> Felder{};
    std::size_t Naechstes = 0;
    QStringList Wartende;
    QTimer Frist;
};
