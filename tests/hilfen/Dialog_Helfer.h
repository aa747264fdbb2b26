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
    ~TDialog_Helfer() override;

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
    TDialog_Helfer& Anhaengen(TSchritt Schritt);

    std::deque<TSchritt> Schritte;
};

// Ends the test process, naming the box, when a message box has stood open
// for Sekunden while no helper had a step left to answer it: a box that no
// step expects would otherwise hold the test until CTest's time limit.
void Meldungs_Waechter_Starten(int Sekunden = 4);

// Presses the button with the caption in a dialog or message box.
void Knopf_Druecken(QWidget* Fenster, const QString& Beschriftung);
