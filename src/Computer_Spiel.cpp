#include "Computer_Spiel.h"

#include "DateiStrg_Unit.h"
#include "Rechenwerk.h"
#include "kern/Beitritt.h"
#include "kern/Dateidienste.h"
#include "kern/Rechner/Stellung.h"
#include "kern/Rechner/Stufen.h"

#include <QFileInfo>

#include <algorithm>
#include <random>

namespace {

using namespace std::chrono_literals;

// A look that ends within this time is taken at once; a longer one is
// picked up by the next ticks of Abholen.
constexpr std::chrono::milliseconds Sofort{50};
// How soon a failed read before the computer's own save is tried again,
// how soon a save that failed, and how often.
constexpr int Pruef_Abstand = 100;
constexpr int Speicher_Abstand = 2000;
constexpr int Speicher_Versuche = 3;

const QString Wartet_Auf_Spiel = QStringLiteral("Wartet auf ein Netzwerk-Spiel im Ordner.");
const QString Wartet_Auf_Neues = QStringLiteral("Wartet auf ein neues Netzwerk-Spiel.");
// The flow's text of a new game, whose second line tells the player how to join.
const QString Neues_Spiel_Zeile = QStringLiteral("Der Mitspieler hat ein neues Netzwerk-Spiel begonnen.");

QString Farbe_Text(char Zeichen)
{
    return Zeichen == Gelb ? QStringLiteral("Gelb") : QStringLiteral("Rot");
}

TOrdner_Blick Ordner_Blick_Werfen(TPfad_Dateien& Dateien, bool Mit_Konfliktkopien)
{
    TOrdner_Blick Blick;
    Blick.Vorhanden = Dateien.Vorhanden(TSpielstand_Datei::Netzwerk);
    Blick.Blick = Blick_Werfen(Dateien, Mit_Konfliktkopien);
    return Blick;
}

// The look that finds the record just loaded or taken over.
TOrdner_Blick Blick_Auf(const TSpielstand& Gelesen)
{
    TOrdner_Blick Blick;
    Blick.Vorhanden = true;
    Blick.Blick.Gelesen = Gelesen;
    return Blick;
}

bool Gleich(const TSpielstand& a, const TSpielstand& b)
{
    return Spielstand_Packen(a) == Spielstand_Packen(b);
}

}

bool operator==(const TOrdner_Blick& a, const TOrdner_Blick& b)
{
    if (a.Vorhanden != b.Vorhanden || a.Blick.Code != b.Blick.Code)
        return false;
    return a.Blick.Code != TFehler_Code::Kein || Gleich(a.Blick.Gelesen, b.Blick.Gelesen);
}

TComputer_Spiel::TComputer_Spiel(TComputer_Anzeige& Anzeige, TRechenwerk& Rechenwerk, QObject* Eltern)
    : QObject(Eltern),
      Anzeige(Anzeige),
      Rechenwerk(Rechenwerk),
      Ablauf({Spielstand, Spieler, SpielArt, SpielEnde, Fehler, Warten_Ende}, Dateien, Uhr, *this),
      Saat(std::random_device()())
{
    // A coarse timer may fire up to 5 % early; the file is read at most
    // once per 500 ms, as the game's wait reads it.
    Takt.setTimerType(Qt::PreciseTimer);
    Takt.setSingleShot(true);
    connect(&Takt, &QTimer::timeout, this, &TComputer_Spiel::Schauen);
    Abholen.setInterval(10);
    Abholen.setSingleShot(true);
    connect(&Abholen, &QTimer::timeout, this, &TComputer_Spiel::Blick_Abholen);
    Pause.setSingleShot(true);
    // A coarse timer may end up to 5 % early; the pause is the least time.
    Pause.setTimerType(Qt::PreciseTimer);
    connect(&Pause, &QTimer::timeout, this, [this] {
        Bedacht = true;
        Weiter_Wenn_Bereit();
    });
}

// A move still searched has nobody to go to.
TComputer_Spiel::~TComputer_Spiel()
{
    Rechenwerk.Abbrechen(true);
}

void TComputer_Spiel::Stufe_Setzen(int Neue_Stufe)
{
    Stufe = std::clamp(Neue_Stufe, 1, Stufen_Anzahl);
}

void TComputer_Spiel::Ordner_Setzen(const QString& Ordner)
{
    Alles_Anhalten();
    Dateien.Ordner_Setzen(Ordner);
    Fehler = TFehler_Code::Kein;
    if (Ordner.isEmpty() || !QFileInfo(Ordner).isDir()) {
        Zustand_ = TZustand::Kein_Ordner;
        Anzeige.Farbe_Zeigen(Leer);
        Status(QStringLiteral("Den Netzwerk-Ordner „%1“ gibt es nicht.").arg(Ordner));
        return;
    }
    Beobachten_Beginnen(false, std::nullopt, QString(), 0);
}

void TComputer_Spiel::Beginnen(char Farbe)
{
    if (Zustand_ == TZustand::Kein_Ordner)
        return;
    Alles_Anhalten();
    SpielArt = SpielArt_Netzwerk;
    Beim_Beginnen = true;
    Ablauf.Beginnen(Farbe, true);
    Beim_Beginnen = false;
    Verlauf(QStringLiteral("Neues Netzwerk-Spiel: Der Computer beginnt mit %1.").arg(Farbe_Text(Farbe)));
    Rechnen_Beginnen(std::nullopt);
    // What the file holds now is what the first move must still find there.
    Schauen();
}

void TComputer_Spiel::Alles_Anhalten()
{
    Takt.stop();
    Abholen.stop();
    Pause.stop();
    Rechenwerk.Abbrechen(true);
    ++Blick_Nummer;
    Lesefehler_Seit.reset();
    Gewaehlt.reset();
    Bezug.reset();
    Versuche = 0;
}

void TComputer_Spiel::Beobachten_Beginnen(bool Nur_Neues, std::optional<TSpielstand_Bytes> Gesehen,
                                          const QString& Grund, int Erste_Abfrage)
{
    Alles_Anhalten();
    Zustand_ = TZustand::Beobachten;
    Anzeige.Farbe_Zeigen(Leer);
    Nur_Neues_Spiel = Nur_Neues;
    Zuletzt_Gesehen = Gesehen;
    Zuletzt_Vorhanden = true;
    Gemeldeter_Fehler = Fehler;
    const QString Warte_Text = Nur_Neues ? Wartet_Auf_Neues : Wartet_Auf_Spiel;
    Status(Grund.isEmpty() ? Warte_Text : Grund + ' ' + Warte_Text);
    Takt.start(Erste_Abfrage);
}

void TComputer_Spiel::Rechnen_Beginnen(std::optional<TOrdner_Blick> Neuer_Bezug)
{
    Zustand_ = TZustand::Rechnen;
    ++Blick_Nummer;
    Bezug = std::move(Neuer_Bezug);
    Gewaehlt.reset();
    Bedacht = false;
    Versuche = 0;
    Status(QStringLiteral("Rechnet …"));
    Pause.start(Bedenkzeit);
    const auto Stellung = Stellung_Aus_Feld(Spielstand.Feld, Spieler);
    const int Diese_Stufe = Stufe;
    const uint64_t Diese_Saat = Saat + uint64_t(Steine_Zaehlen(Spielstand.Feld));
    Rechenwerk.Starten(
        [this, Stellung, Diese_Stufe, Diese_Saat](TSuche& Suche, const TRechenwerk::TMelden& Melden) {
            const std::optional<int> Spalte = Stellung ? Zug_Waehlen(*Stellung, Diese_Stufe, Diese_Saat, Suche)
                                                       : std::nullopt;
            Melden([this, Spalte] { Zug_Gefunden(Spalte); });
        },
        true);
}

// A position the engine has no move for was refused before it came here; a
// search stopped has its result dropped.
void TComputer_Spiel::Zug_Gefunden(std::optional<int> Spalte)
{
    if (!Spalte) {
        Beobachten_Beginnen(true, std::nullopt, QStringLiteral("Der Computer findet keinen Zug."));
        return;
    }
    Gewaehlt = Spalte;
    Weiter_Wenn_Bereit();
}

void TComputer_Spiel::Weiter_Wenn_Bereit()
{
    if (Zustand_ != TZustand::Rechnen || !Gewaehlt || !Bedacht || !Bezug)
        return;
    Zustand_ = TZustand::Pruefen;
    ++Blick_Nummer;
    Lesefehler_Seit.reset();
    Schauen();
}

// Through the flow: the disc, the stamped save of the network file, the
// test of the computer's mark, and the wait unless the game is over.
void TComputer_Spiel::Setzen()
{
    const int Spalte = *Gewaehlt;
    const TZug_Folge Folge = Ablauf.Zug(Spalte);
    if (Fehler != TFehler_Code::Kein) {
        if (++Versuche < Speicher_Versuche) {
            Zustand_ = TZustand::Rechnen;
            Bedacht = false;
            Status(QStringLiteral("Versucht den Zug in %1 Sekunden noch einmal.").arg(Speicher_Abstand / 1000));
            Pause.start(Speicher_Abstand);
            return;
        }
        Beobachten_Beginnen(true, std::nullopt, Letzte_Meldung);
        return;
    }
    Eigener = Spielstand;
    if (Folge == TZug_Folge::Fertig) {
        Beobachten_Beginnen(true, Spielstand_Packen(Eigener), Letzte_Meldung);
        return;
    }
    Zustand_ = TZustand::Warten;
    ++Blick_Nummer;
    Status(QStringLiteral("Hat in Spalte %1 gesetzt. Wartet auf den Zug von %2.")
               .arg(Spalte + 1)
               .arg(Farbe_Text(Gegenspieler(Spieler))));
    Ablauf.Warten_Beginnen();
    Takt.start(500);
}

// The timer is off while a look runs, so looks never overlap; the next one
// comes after the last one's end. A look that hangs on its share holds its
// own thread; no second one starts meanwhile.
void TComputer_Spiel::Schauen()
{
    Takt.stop();
    if (!Laufender_Blick) {
        // The wait looks for the conflict copies of a synced folder as the
        // game's wait does.
        const bool Wartet = Zustand_ == TZustand::Warten;
        const bool Mit_Konfliktkopien = Wartet && Ablauf.Konfliktkopien_Suchen_Jetzt();
        const auto Beginn = Wartet ? Ablauf.Abfrage_Beginnen() : Uhr.Jetzt();
        Laufender_Blick.emplace(
            TLaufender_Blick{TAuftrag<TOrdner_Blick>([Pfade = Dateien.Jetzt(), Mit_Konfliktkopien]() mutable {
                                 return Ordner_Blick_Werfen(Pfade, Mit_Konfliktkopien);
                             }),
                             Blick_Nummer, Beginn});
        Laufender_Blick->Auftrag.Warten(Sofort);
    }
    Blick_Abholen();
}

void TComputer_Spiel::Blick_Abholen()
{
    if (!Laufender_Blick->Auftrag.Fertig()) {
        Abholen.start();
        return;
    }
    const TLaufender_Blick Blick = std::move(*Laufender_Blick);
    Laufender_Blick.reset();
    // What a look of an earlier state found is no news for this one.
    if (Blick.Nummer != Blick_Nummer) {
        Schauen();
        return;
    }
    Blick_Auswerten(Blick.Auftrag.Ergebnis(), Blick.Beginn);
}

void TComputer_Spiel::Blick_Auswerten(const TOrdner_Blick& Blick, std::chrono::steady_clock::time_point Beginn)
{
    switch (Zustand_) {
    case TZustand::Beobachten: Beobachten_Auswerten(Blick, Beginn); return;
    case TZustand::Rechnen:
        // The look of a game the computer begins, what its first move must
        // find there still; a move that answers a record has its record.
        if (!Bezug)
            Bezug = Blick;
        Weiter_Wenn_Bereit();
        return;
    case TZustand::Pruefen: Pruefen_Auswerten(Blick, Beginn); return;
    case TZustand::Warten: Warten_Auswerten(Blick, Beginn); return;
    case TZustand::Kein_Ordner: return;
    }
}

// A failed read is told once it has failed for Lesefehler_Frist in a row, as
// the wait tells it, and once for each kind of failure.
void TComputer_Spiel::Beobachten_Auswerten(const TOrdner_Blick& Blick, std::chrono::steady_clock::time_point Beginn)
{
    Takt.start(500);
    const QString Warte_Text = Nur_Neues_Spiel ? Wartet_Auf_Neues : Wartet_Auf_Spiel;
    if (!Blick.Vorhanden) {
        Lesefehler_Seit.reset();
        if (Zuletzt_Vorhanden)
            Status(Warte_Text);
        Zuletzt_Vorhanden = false;
        Zuletzt_Gesehen.reset();
        Gemeldeter_Fehler = TFehler_Code::Kein;
        return;
    }
    Zuletzt_Vorhanden = true;
    if (Blick.Blick.Code != TFehler_Code::Kein) {
        if (!Lesefehler_Seit)
            Lesefehler_Seit = Beginn;
        if (Beginn - *Lesefehler_Seit < Lesefehler_Frist || Blick.Blick.Code == Gemeldeter_Fehler)
            return;
        Gemeldeter_Fehler = Blick.Blick.Code;
        Zuletzt_Gesehen.reset();
        const QString Text = DateiFehler_Text(TDatei_Art::Spielstand, Blick.Blick.Code);
        Verlauf(Text);
        Status(Text + ' ' + Warte_Text);
        return;
    }
    Lesefehler_Seit.reset();
    Gemeldeter_Fehler = TFehler_Code::Kein;
    const TSpielstand& Gelesen = Blick.Blick.Gelesen;
    if (Zuletzt_Gesehen == Spielstand_Packen(Gelesen))
        return;
    Zuletzt_Gesehen = Spielstand_Packen(Gelesen);
    const TBeitritt Beitritt = Beitritt_Pruefen(Gelesen, Nur_Neues_Spiel);
    if (Beitritt == TBeitritt::Teilnehmen) {
        Takt.stop();
        Teilnehmen();
        return;
    }
    const QString Text = QString::fromStdString(Beitritt_Text(Beitritt, Gelesen));
    if (!Text.isEmpty()) {
        Verlauf(Text);
        Status(Text + ' ' + Warte_Text);
    }
}

// As the game's joining machine does: the network game loaded, the mark it
// names to move the computer's. The load reads the file once more; what it
// read must still be a game to join.
void TComputer_Spiel::Teilnehmen()
{
    Ablauf.Laden(TSpielstand_Datei::Netzwerk);
    if (Fehler != TFehler_Code::Kein) {
        Beobachten_Beginnen(Nur_Neues_Spiel, std::nullopt, Letzte_Meldung);
        return;
    }
    const TBeitritt Beitritt = Beitritt_Pruefen(Spielstand, Nur_Neues_Spiel);
    if (Beitritt != TBeitritt::Teilnehmen) {
        Beobachten_Beginnen(Nur_Neues_Spiel, Spielstand_Packen(Spielstand),
                            QString::fromStdString(Beitritt_Text(Beitritt, Spielstand)));
        return;
    }
    Verlauf(QStringLiteral("Spielt im Netzwerk-Spiel mit: Der Computer ist %1.").arg(Farbe_Text(Spieler)));
    Rechnen_Beginnen(Blick_Auf(Spielstand));
}

// The move answers what the file held when it was asked for: anything else
// there now (the player has begun another game, or the file is gone) gets no
// move. A read that fails is tried again for as long as the wait would ride
// it out.
void TComputer_Spiel::Pruefen_Auswerten(const TOrdner_Blick& Blick, std::chrono::steady_clock::time_point Beginn)
{
    if (Blick == *Bezug) {
        Setzen();
        return;
    }
    if (Blick.Vorhanden && Blick.Blick.Code != TFehler_Code::Kein && Bezug->Blick.Code == TFehler_Code::Kein) {
        if (!Lesefehler_Seit)
            Lesefehler_Seit = Beginn;
        if (Beginn - *Lesefehler_Seit < Lesefehler_Frist) {
            Takt.start(Pruef_Abstand);
            return;
        }
    }
    Verlauf(QStringLiteral("Der Spielstand im Netzwerk-Ordner hat sich geändert, während der Computer rechnete: "
                           "Er setzt keinen Stein."));
    Beobachten_Beginnen(true, std::nullopt, QString());
}

void TComputer_Spiel::Warten_Auswerten(const TOrdner_Blick& Blick, std::chrono::steady_clock::time_point Beginn)
{
    const TSpielstand& Gelesen = Blick.Blick.Gelesen;
    const bool Gelesen_Ok = Blick.Blick.Code == TFehler_Code::Kein;
    // A new game of the player's in which the computer has the other colour
    // names that colour to move, which the wait does not look for.
    if (Gelesen_Ok && Neues_Spiel(Gelesen) && !Gleich(Gelesen, Eigener) && !Partnerzug_Angekommen(Gelesen, Spieler)) {
        Verlauf(Neues_Spiel_Zeile);
        Beobachten_Beginnen(true, std::nullopt, QString());
        return;
    }
    if (!Ablauf.Abfrage_Auswerten(Beginn, Blick.Blick)) {
        Takt.start(500);
        return;
    }
    Ablauf.Warten_Beendet();
    if (Fehler != TFehler_Code::Kein) {
        Beobachten_Beginnen(true, std::nullopt, Letzte_Meldung);
        return;
    }
    if (Spielstand.Feld == Eigener.Feld) {
        // Not continued: a new game is joined, any other record is left alone.
        if (Neues_Spiel(Gelesen))
            Beobachten_Beginnen(true, std::nullopt, QString());
        else
            Beobachten_Beginnen(true, Spielstand_Packen(Gelesen), Letzte_Meldung);
        return;
    }
    if (SpielEnde) {
        Beobachten_Beginnen(true, Spielstand_Packen(Spielstand), Letzte_Meldung);
        return;
    }
    Rechnen_Beginnen(Blick_Auf(Spielstand));
}

void TComputer_Spiel::Spieler_Zeigen(char Zeichen)
{
    Anzeige.Farbe_Zeigen(Zeichen);
}

void TComputer_Spiel::Sagen(const std::string& Text)
{
    if (!Beim_Beginnen)
        Verlauf(QString::fromStdString(Text));
}

void TComputer_Spiel::Meldung(const std::string& Text)
{
    const QStringList Zeilen = QString::fromStdString(Text).split('\n');
    Letzte_Meldung = Zeilen.constFirst();
    if (Letzte_Meldung == Neues_Spiel_Zeile) {
        Verlauf(Letzte_Meldung);
        return;
    }
    for (const QString& Zeile : Zeilen)
        Verlauf(Zeile);
}

void TComputer_Spiel::Dateifehler_Melden(TFehler_Code Code)
{
    Letzte_Meldung = DateiFehler_Text(TDatei_Art::Spielstand, Code);
    Verlauf(Letzte_Meldung);
}

void TComputer_Spiel::Status(const QString& Text)
{
    Anzeige.Status_Zeigen(Text);
}

void TComputer_Spiel::Verlauf(const QString& Zeile)
{
    Anzeige.Verlauf_Ergaenzen(Zeile);
}
