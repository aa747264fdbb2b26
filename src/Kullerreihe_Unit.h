#pragma once

#include "ui_Spiel_Fenster.h"

#include "DateiStrg_Unit.h"
#include "kern/Spielablauf.h"
#include "kern/Spielregeln.h"

#include <QMainWindow>

#include <string>

class TAnsage;

// The window's client area, in pixels at 96 dpi.
constexpr int Client_Breite = 358;
constexpr int Client_Hoehe = 275;

// The board image: cells of Zellen_Seite pixels a side, each disc a square of
// Scheiben_Seite pixels one pixel in from the cell's top left corner.
constexpr int Zellen_Seite = 31;
constexpr int Scheiben_Seite = 28;
constexpr int Feld_Breite = Spalten_Anzahl * Zellen_Seite;
constexpr int Feld_Hoehe = Zeilen_Anzahl * Zellen_Seite;

// The column for which Spielfeld_Aktualisieren draws every cell.
constexpr uint8_t Alle_Spalten = 10;

// The main window, and what the game's flow shows in it.
class TSpiel_Fenster : public QMainWindow, public Ui_TSpiel_Fenster, public TSpiel_Anzeige {
    Q_OBJECT

public:
    TSpiel_Fenster();
    // Builds the window from its layout and runs FormCreate; called once the
    // global Spiel_Fenster already names this window.
    void Erstellen();

    void ZeicheninSpalte(uint8_t Spalte, char Zeichen);
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    void FormCreate(QObject* Sender);
    void FormKeyPress(QObject* Sender, QChar& Key);
    void FormPaint(QObject* Sender);
    void Spalte_Button_Enabled(bool Enabled);
    void Spielfeld_Aktualisieren(uint8_t Spalte, int Zeile);
    void SpalteVoll(uint8_t Spalte);

    QToolButton* Spalte_Button(int Spalte) const;

    // The save files where the options name them, and the game's flow on the
    // program's globals over them; the wait dialog polls through both.
    TOptionen_Dateien Dateien;
    TSpielablauf Spielablauf;

public slots:
    void Spalte_ButtonClick();
    void FensterStrgClick();
    void LadenClick();

protected:
    void closeEvent(QCloseEvent* Ereignis) override;
    void keyPressEvent(QKeyEvent* Ereignis) override;
    void paintEvent(QPaintEvent* Ereignis) override;

private:
    void Letzter_Zug_Zeigen(std::optional<int> Spalte) override;
    void Spieler_Zeigen(char Zeichen) override;
    void Spalten_Freigeben(bool Frei) override;
    void Spalte_Sperren(int Spalte) override;
    void Zelle_Zeichnen(int Spalte, int Zeile) override;
    void Spielfeld_Zeichnen() override;
    void Sagen(const std::string& Text) override;
    void Meldung(const std::string& Text) override;
    void Dateifehler_Melden(TFehler_Code Code) override;
    bool Bestaetigung_Erfragen(const std::string& Text) override;

    void Erstes_Spiel_Starten();
    void Neues_Spiel_Starten();
    void Zelle_Zeigen(uint8_t Spalte, uint8_t Zeile);
    void Spielfeld_Beschreiben();

    TSystem_Uhr Uhr;
    TAnsage* Ansage = nullptr;

    // The marks as the board image shows them, for the screen reader.
    TFeld Gezeigt{};
};

extern TSpiel_Fenster* Spiel_Fenster;
extern char Spieler;
extern bool SpielEnde;
extern bool ErsterStart;

void Feld_Leeren();
void Gewinn_Pruefen(char Zeichen);
void Feld_Zeichnen(uint8_t Spalte, uint8_t Zeile);
