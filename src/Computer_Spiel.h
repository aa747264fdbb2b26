#pragma once

#include "Computer_Dateien.h"
#include "kern/Auftrag.h"
#include "kern/Datensatz.h"
#include "kern/Spielablauf.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class TRechenwerk;

// What the partner's window shows of its game.
class TComputer_Anzeige {
public:
    virtual ~TComputer_Anzeige() = default;
    // The status line: what the computer does now.
    virtual void Status_Zeigen(const QString& Text) = 0;
    // One more line of the log: a move, a result, a record refused.
    virtual void Verlauf_Ergaenzen(const QString& Zeile) = 0;
    // The colour the computer plays, Leer while it plays in no game.
    virtual void Farbe_Zeigen(char Zeichen) = 0;
};

// One look at the network file: whether it is there, and what the wait's
// poll takes from it.
struct TOrdner_Blick {
    bool Vorhanden = false;
    TBlick Blick;
};
bool operator==(const TOrdner_Blick& a, const TOrdner_Blick& b);

// The computer as the second player of a network game: a machine of the
// game's flow (Spielablauf.h) over the network file of one folder, whose
// moves the engine chooses and whose messages go to the partner's window,
// never into a box.
//
// Beobachten: it looks at the file every 500 ms. A network record of a game
// in progress (Beitritt.h) is joined by loading the network game: the
// computer plays the mark the record names to move. After a game, or a
// record refused, only a new game is joined.
// Rechnen: the engine chooses its move on its own thread, and a short pause
// at least passes, so that the move never seems to come before the player's.
// Pruefen: the file is read again; only when it still holds the record the
// move answers (or, for the first move of a game it begins, what it held
// then) is the move made and saved through the flow, stamped and checked.
// Otherwise nothing is written and it goes on watching.
// Warten: the flow's wait polls the file every 500 ms, each look on a
// thread of its own; the partner's move is taken over, a record that does
// not continue the game or a read that keeps failing ends the game on this
// machine. A new game that the player begins meanwhile is joined.
class TComputer_Spiel : public QObject, private TSpiel_Anzeige {
    Q_OBJECT

public:
    enum class TZustand : uint8_t { Kein_Ordner, Beobachten, Rechnen, Pruefen, Warten };

    // At least this long from the partner's move, or from the start of a
    // game, to the computer's.
    static constexpr std::chrono::milliseconds Bedenkzeit{500};

    TComputer_Spiel(TComputer_Anzeige& Anzeige, TRechenwerk& Rechenwerk, QObject* Eltern = nullptr);
    ~TComputer_Spiel() override;

    // Leaves any game and watches the folder; one that does not exist is
    // shown (Kein_Ordner).
    void Ordner_Setzen(const QString& Ordner);
    const QString& Ordner() const { return Dateien.Ordner(); }
    // The level of the next move, 1 the weakest; any other number is held
    // to the nearest level.
    void Stufe_Setzen(int Stufe);
    // "Computer beginnt": a new network game in which the computer plays
    // the colour and makes the first move.
    void Beginnen(char Farbe);

    TZustand Zustand() const { return Zustand_; }

private:
    struct TLaufender_Blick {
        TAuftrag<TOrdner_Blick> Auftrag;
        uint64_t Nummer;
        std::chrono::steady_clock::time_point Beginn;
    };

    void Letzter_Zug_Zeigen(std::optional<int>) override {}
    void Spieler_Zeigen(char Zeichen) override;
    void Spalten_Freigeben(bool) override {}
    void Spalte_Sperren(int) override {}
    void Zelle_Zeichnen(int, int) override {}
    void Spielfeld_Zeichnen() override {}
    void Sagen(const std::string& Text) override;
    void Meldung(const std::string& Text) override;
    void Dateifehler_Melden(TFehler_Code Code) override;
    // Never asked: the computer never gives a wait up.
    bool Bestaetigung_Erfragen(const std::string&) override { return false; }

    void Alles_Anhalten();
    // Grund, when given, goes before the status line's text; the first look
    // comes after Erste_Abfrage milliseconds.
    void Beobachten_Beginnen(bool Nur_Neues, std::optional<TSpielstand_Bytes> Gesehen, const QString& Grund,
                             int Erste_Abfrage = 500);
    void Rechnen_Beginnen(std::optional<TOrdner_Blick> Bezug);
    void Zug_Gefunden(std::optional<int> Spalte);
    void Weiter_Wenn_Bereit();
    void Setzen();

    void Schauen();
    void Blick_Abholen();
    void Blick_Auswerten(const TOrdner_Blick& Blick, std::chrono::steady_clock::time_point Beginn);
    void Beobachten_Auswerten(const TOrdner_Blick& Blick, std::chrono::steady_clock::time_point Beginn);
    void Teilnehmen();
    void Pruefen_Auswerten(const TOrdner_Blick& Blick, std::chrono::steady_clock::time_point Beginn);
    void Warten_Auswerten(const TOrdner_Blick& Blick, std::chrono::steady_clock::time_point Beginn);

    void Status(const QString& Text);
    void Verlauf(const QString& Zeile);

    TComputer_Anzeige& Anzeige;
    TRechenwerk& Rechenwerk;
    TComputer_Dateien Dateien;
    TSystem_Uhr Uhr;

    // The flow's state, as the game keeps it in its globals.
    TSpielstand Spielstand;
    char Spieler = Leer;
    uint8_t SpielArt = SpielArt_Keine;
    bool SpielEnde = false;
    TFehler_Code Fehler = TFehler_Code::Kein;
    bool Warten_Ende = false;
    TSpielablauf Ablauf;

    TZustand Zustand_ = TZustand::Kein_Ordner;
    int Stufe = 1;
    uint64_t Saat;

    // Looks: one at a time, its result dropped when the state changed since
    // it began (Blick_Nummer).
    QTimer Takt;
    QTimer Abholen;
    std::optional<TLaufender_Blick> Laufender_Blick;
    uint64_t Blick_Nummer = 0;
    std::optional<std::chrono::steady_clock::time_point> Lesefehler_Seit;

    // Beobachten: whether only a new game is joined, the last record looked
    // at, and the failure told last.
    bool Nur_Neues_Spiel = false;
    std::optional<TSpielstand_Bytes> Zuletzt_Gesehen;
    bool Zuletzt_Vorhanden = false;
    TFehler_Code Gemeldeter_Fehler = TFehler_Code::Kein;

    // Rechnen and Pruefen: the move chosen, whether the pause is over, what
    // the file held when the move was asked for, and the saves tried.
    QTimer Pause;
    std::optional<int> Gewaehlt;
    bool Bedacht = false;
    std::optional<TOrdner_Blick> Bezug;
    int Versuche = 0;

    // Warten: the computer's own record, as saved.
    TSpielstand Eigener;

    // What the flow told last, for the status line; and Beginnen's
    // announcement, which is for the game's window, left out.
    QString Letzte_Meldung;
    bool Beim_Beginnen = false;
};
