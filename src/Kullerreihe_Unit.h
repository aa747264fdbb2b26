#pragma once

#include "ui_Spiel_Fenster.h"

#include "kern/Spielregeln.h"

#include <QMainWindow>

#include <string>

class TAnsage;

class TSpiel_Fenster : public QMainWindow, public Ui_TSpiel_Fenster {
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

public slots:
    void Spalte_ButtonClick();
    void FensterStrgClick();
    void LadenClick();

protected:
    void closeEvent(QCloseEvent* Ereignis) override;
    void keyPressEvent(QKeyEvent* Ereignis) override;
    void paintEvent(QPaintEvent* Ereignis) override;

private:
    void Erstes_Spiel_Starten();
    void Neues_Spiel_Starten();
    void Netzwerk_Zug_Abgeben();
    void Spieler_Anzeigen(char Zeichen);
    void Volle_Spalten_Sperren();
    void Zelle_Zeigen(uint8_t Spalte, uint8_t Zeile);
    void Spielfeld_Beschreiben();
    void Sagen(const std::string& Text);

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
