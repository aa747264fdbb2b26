#pragma once

#include "ui_Computer_Fenster.h"

#include "Computer_Spiel.h"
#include "Rechenwerk.h"

#include <QWidget>

#include <optional>

class QFileDialog;
class TAnsage;
class TBuch;
class TRatgeber_Fenster;

// How the partner program starts: the folder it watches, its level, and
// the colour of a game it begins at once (Computer_Aufruf.h).
struct TComputer_Start {
    QString Ordner;
    int Stufe = 3;
    std::optional<char> Beginnt;
};

// The window of "Kullerreihe – Computer": the network folder with
// "Durchsuchen...", the level, "Computer beginnt" with the colour the
// computer then plays, the status line (told to a screen reader as it
// changes), the log of the game, and "Ratgeber...". The window keeps the
// engine, on its own thread, and the computer's game (Computer_Spiel.h).
// Every line of the log is also written to standard output, for the scripts
// that start the program.
class TComputer_Fenster : public QWidget, public Ui_TComputer_Fenster, public TComputer_Anzeige {
    Q_OBJECT

public:
    // The book, if any, must outlive the window.
    explicit TComputer_Fenster(const TBuch* Buch);
    ~TComputer_Fenster() override;
    // Builds the window from its layout and starts as told.
    void Erstellen(const TComputer_Start& Start);

    TRatgeber_Fenster* Ratgeber_Fenster = nullptr;
    QFileDialog* Ordner_Suchen_Dialog = nullptr;

public slots:
    void ButtonClick();
    void Ordner_EditExit();
    void Stufe_ComboChange();

private:
    void Status_Zeigen(const QString& Text) override;
    void Verlauf_Ergaenzen(const QString& Zeile) override;
    void Farbe_Zeigen(char Zeichen) override;

    void Ordner_Uebernehmen(const QString& Ordner);
    void Ordner_Suchen();

    const TBuch* const Buch;
    // Before the game, which stops its search in it as it ends.
    TRechenwerk Rechenwerk;
    TComputer_Spiel Spiel;
    TAnsage* Ansage = nullptr;
    QString Letzter_Dateiname;
};
