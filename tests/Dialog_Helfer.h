#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

class QWidget;

// Answers the modal boxes and dialogs that the program opens, one step for
// each in the order they appear, and keeps what every message box said.
class TDialog_Helfer : public QObject {
public:
    TDialog_Helfer();

    // The next modal widget that has a button with this caption gets it
    // pressed. A window uncovered when the one above it closes may be the
    // active modal widget for a moment before the program closes it too (on
    // Windows a timer may come first): without that button it is passed over.
    TDialog_Helfer& Knopf(const QString& Beschriftung);
    // The next modal widget is handed to the action, which should close it or
    // open the next one.
    TDialog_Helfer& Aktion(std::function<void(QWidget*)> Schritt);

    bool Fertig() const { return Schritte.empty(); }
    // Processes events until every step has run; false on time-out.
    bool Warten_Bis_Fertig(int Millisekunden = 5000);

    // "Caption|Text" of each message box answered, in order.
    QStringList Meldungen;

private:
    void Pruefen();

    QTimer Takt;
    QPointer<QWidget> Letzter;
    struct TSchritt {
        std::function<void(QWidget*)> Tun;
        QString Knopf; // empty: any window
    };
    std::deque<TSchritt> Schritte;
};

// Presses the button with the caption in a dialog or message box.
void Knopf_Druecken(QWidget* Fenster, const QString& Beschriftung);
