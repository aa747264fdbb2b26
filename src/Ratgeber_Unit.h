#pragma once

#include "Fenster.h"
#include "ui_Ratgeber_Fenster.h"

#include "kern/Auftrag.h"
#include "kern/Dateidienste.h"
#include "kern/Datensatz.h"
#include "kern/Rechner/Suche.h"

#include <QTimer>

#include <optional>

class TRechenwerk;

// "Ratgeber": for the position in the network save of the partner's folder
// or in the player's standard save, each column's outcome with perfect play
// for the side to move (Ratgeber_Texte.h). It looks at the file every 500 ms
// while it is open and works the position out again when the file changes,
// the search on the engine's thread (a move of the computer's first); a
// column not known yet says "wird berechnet …" until its score comes. Not
// modal: the game goes on while it is open.
class TRatgeber_Fenster : public TDialog<Ui_TRatgeber_Fenster> {
    Q_OBJECT

public:
    TRatgeber_Fenster(TRechenwerk& Rechenwerk, QWidget* Eltern);

    void FormActivate(QObject* Sender) override;
    void Netzwerk_Ordner_Setzen(const QString& Ordner);

    QLabel* Spalte_Label(int Spalte) const;

public slots:
    void Quelle_RGroupClick();
    void done(int Ergebnis) override;

private:
    // What a look found in the file.
    struct TStand {
        bool Vorhanden = false;
        TFehler_Code Code = TFehler_Code::Kein;
        TSpielstand Gelesen;
        bool operator==(const TStand& Anderer) const;
    };

    void Schauen();
    void Blick_Abholen();
    void Stand_Zeigen(const TStand& Stand);
    void Spalte_Zeigen(int Spalte, const QString& Text);

    TRechenwerk& Rechenwerk;
    QString Netzwerk_Ordner;
    QTimer Takt;
    QTimer Abholen;
    std::optional<TAuftrag<TStand>> Laufender_Blick;
    // A look that began before the source changed is dropped.
    uint64_t Blick_Nummer = 0;
    uint64_t Laufende_Nummer = 0;
    std::optional<TStand> Gezeigt;
};
