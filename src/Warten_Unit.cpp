#include "Warten_Unit.h"

#include "DateiStrg_Unit.h"
#include "Kullerreihe_Unit.h"
#include "kern/Konfliktkopie.h"
#include "kern/Satzdatei.h"

#include <QTimer>

TWarten_Fenster* Warten_Fenster = nullptr;
const std::chrono::milliseconds Lesefehler_Frist{1500};
const std::chrono::milliseconds Hochlade_Frist{5000};
const int Konfliktsuche_Abfragen = 4;
bool Warten_Ende = false;

TWarten_Fenster::TWarten_Fenster(QWidget* Eltern) : TDialog(Eltern), Timer(new QTimer(this))
{
    // A coarse timer may fire up to 5 % early; the shared file is read at most
    // once per 500 ms.
    Timer->setTimerType(Qt::PreciseTimer);
    Timer->setInterval(500);
    connect(Timer, &QTimer::timeout, this, &TWarten_Fenster::TimerTimer);
}

void TWarten_Fenster::FormActivate(QObject*)
{
    Timer->start();
    Warten_Ende = false;
    Lesefehler_Seit.invalidate();
    Wartezeit.start();
    Zurueckhaltung_Gemeldet = false;
    // The copies that earlier games left are no news.
    if (Konfliktkopien_Ordner != Optionen.Spielstand_Ort_Netzwerk) {
        Konfliktkopien_Ordner = Optionen.Spielstand_Ort_Netzwerk;
        const auto Kopien = Konfliktkopien_Suchen(Pfad_Kodieren(*Konfliktkopien_Ordner),
                                                  Pfad_Kodieren(Spielstand_Netzwerk));
        Konfliktkopien_Bekannt = {Kopien.begin(), Kopien.end()};
    }
    Abfragen_Seit_Konfliktsuche = 0;
}

// The timer is off while a poll runs, so polls never overlap, even while the
// poll's own error box is open.
//
// A partner that writes in place leaves the file empty, or holding the new
// record before its time is set, for a moment on every move; an SMB client's
// replace leaves no file for a moment. A poll that meets such a moment fails,
// and a network client may then go on showing this machine the empty file,
// or the old time, for as long as it keeps a file's size and times: FUSE
// clients (sshfs, smbnetfs) one second by default. The read asks past that
// cache, but not every client honours the request. So a failed read is
// reported only when every read since the first of the row has failed for
// Lesefehler_Frist, half a second more than that second: the fourth failed
// poll in a row, 1.5 s after the first. Any
// read that succeeds clears the row, and the partner's move is taken over at
// the first poll that reads it. Until a failure is reported Fehler stays 0: a
// user who gives up in between ends the wait as if this poll had found
// nothing, since no failure has been shown.
void TWarten_Fenster::TimerTimer()
{
    Timer->stop();
    Fehler = TFehler_Code::Kein;
    QElapsedTimer Beginn;
    Beginn.start();
    const TFehler_Code Code = Spielstand_Lesen(Optionen.Spielstand_Ort_Netzwerk, Spielstand_Netzwerk);
    if (Code == TFehler_Code::Kein) {
        Lesefehler_Seit.invalidate();
    } else {
        if (!Lesefehler_Seit.isValid())
            Lesefehler_Seit = Beginn;
        if (Lesefehler_Seit.msecsTo(Beginn) < Lesefehler_Frist.count()) {
            Warten_Ende = false;
            Timer->start();
            return;
        }
        Lesefehler_Seit.invalidate();
        DateiFehler(TDatei_Art::Spielstand, Code);
    }
    if (Fehler != TFehler_Code::Kein || Partnerzug_Angekommen(Spielstand, Spieler)) {
        Warten_Ende = true;
        close();
        return;
    }
    if (!Zurueckhaltung_Gemeldet && Wartezeit.elapsed() >= Hochlade_Frist.count()
        && Spielstand_Zurueckgehalten(Optionen.Spielstand_Ort_Netzwerk, Spielstand_Netzwerk))
        Zurueckhaltung_Melden();
    if (++Abfragen_Seit_Konfliktsuche == Konfliktsuche_Abfragen) {
        Abfragen_Seit_Konfliktsuche = 0;
        Konfliktkopien_Melden();
    }
    Warten_Ende = false;
    Timer->start();
}

// Two machines that save at once through a folder kept in sync by Syncthing
// (two new games started together) leave one record at the file's name and
// the other in a conflict copy, on both machines: one of the two moves is
// gone without a word. A copy that appears while the game runs is told to the
// user once. The folder is read every Konfliktsuche_Abfragen polls, while the
// wait goes on, so that a look never delays the take-over of a move.
void TWarten_Fenster::Konfliktkopien_Melden()
{
    const std::string Ordner = Pfad_Kodieren(Konfliktkopien_Ordner.value_or(QString()));
    for (const std::string& Kopie : Konfliktkopien_Suchen(Ordner, Pfad_Kodieren(Spielstand_Netzwerk))) {
        if (!Konfliktkopien_Bekannt.insert(Kopie).second)
            continue;
        TSpielstand Verloren;
        const bool Gelesen = Spielstand_Datei_Lesen(Ordner + Kopie, Verloren) == TFehler_Code::Kein;
        Meldung(QString::fromStdString(
            Konfliktkopie_Text(Kopie, Gelesen ? std::optional(Verloren) : std::nullopt, Spielstand)));
    }
}

// A WebDAV client (davfs2) with its default settings sends a closed file to
// the server only once nobody has opened it for ten seconds, and every poll
// opens it: the move would never reach the partner. Even a save that reached
// the server that late would carry the time of its upload, not its stamp,
// and be rejected as changed. A client that sends at once has dropped its own
// copy when the save's rename is done (davfs2 with delay_upload 0 then shows
// the server's copy once it reads the folder again); where the client still
// shows it Hochlade_Frist after the wait began, the user is told, once per
// wait. The wait goes on, so that a move that arrives after all is still
// taken over.
void TWarten_Fenster::Zurueckhaltung_Melden()
{
    Zurueckhaltung_Gemeldet = true;
    Meldung(QStringLiteral("Der eigene Zug ist nach %1 Sekunden noch nicht im Netzwerk-Ordner angekommen: "
                           "Der WebDAV-Client (davfs2) hält die Spielstand-Datei zurück, der Mitspieler sieht "
                           "den Zug nicht.\n"
                           "Tragen Sie „delay_upload 0“ in die davfs2.conf ein, binden Sie den Ordner neu ein "
                           "und beginnen Sie ein neues Spiel.")
                .arg(Hochlade_Frist.count() / 1000));
}

// A poll that ends the wait while the question is open only leaves its result
// in Warten_Ende; the question reads it once it is answered.
void TWarten_Fenster::done(int Ergebnis)
{
    if (Schliessen_Laeuft)
        return;
    Schliessen_Laeuft = true;
    bool CanClose = true;
    FormCloseQuery(this, CanClose);
    Schliessen_Laeuft = false;
    if (CanClose)
        QDialog::done(Ergebnis);
}

void TWarten_Fenster::FormCloseQuery(QObject*, bool& CanClose)
{
    if (Warten_Ende) {
        CanClose = true;
    } else if (Bestaetigung_Erfragen(QStringLiteral("Der Mitspieler hat noch nicht reagiert!\n"
                                                    "Möchten Sie das Spiel jetzt abbrechen?"))) {
        CanClose = true;
        Spiel_Fenster->Spalte_Button_Enabled(false);
    } else {
        CanClose = Warten_Ende;
    }
    if (CanClose)
        Timer->stop();
}
