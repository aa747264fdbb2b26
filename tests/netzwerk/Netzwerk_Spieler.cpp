// One machine of a network game: the real program's windows in a directory of
// their own, whose "Optionen.cfg" names the shared folder, played by a script.
//
//   Netzwerk_Spieler [--abfragen] [--warten] <own directory> <shared directory> <step>...
//
// With --abfragen it also prints, after every poll of the wait dialog, when
// the poll began and ended, and with --warten, after every wait, when the
// wait dialog opened (the own save is on the file then) and when it closed
// (the partner's move taken over), on the monotonic clock that all processes
// of the machine share:
//   Abfrage <start µs> <end µs>
//   Warten <opened µs> <closed µs>
//
// Steps, run in order, each once the previous one has finished:
//   neu=<netzwerk|standard>,<gelb|rot>     confirm the new-game dialog with this choice
//   abbrechen                              cancel the new-game dialog
//   laden                                  wait for the shared file, then Spiel → Laden → Netzwerk-Spiel
//   laden=standard                         Spiel → Laden → Standard-Spiel
//   datei                                  wait for the shared file
//   klick=N | taste=N                      move in column N by a click on its button or by its key
//   pause=MS                               do nothing for MS milliseconds (a user thinking)
//   ende                                   "&Ende"
//   ja | nein                              answer the next confirmation box
// Information and error boxes are answered with "OK". Printed, one per line:
//   Meldung <caption>|<text>                       every message box
//   Zustand <player label>|<last-move label>|<buttons, 1 enabled>|<board, column after column>
//                                                  after the new-game dialog and every other step
#include "Fenster_Hilfen.h"

#include "DateiStrg_Unit.h"
#include "Kullerreihe_Unit.h"
#include "NeuesSpiel_Unit.h"
#include "Programm.h"
#include "Warten_Unit.h"
#include "kern/Satzdatei.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <deque>
#include <optional>

namespace {

void Ausgeben(const QString& Zeile)
{
    // UTF-8 on Windows too, whose local code page is another.
    std::fputs((Zeile + '\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void Zustand_Ausgeben()
{
    const QString Feld = QString::fromLatin1(Spielstand.Feld.data(), Spielstand.Feld.size()).replace(' ', '.');
    Ausgeben(
        QStringLiteral("Zustand %1|%2|%3|%4")
            .arg(Spiel_Fenster->Spieler_Label->text(), Spiel_Fenster->LetzterZug_Label->text(), Knoepfe_Frei(), Feld));
}

void Optionen_Anlegen(const QString& Eigenes, const QString& Gemeinsames)
{
    TOptionen_Datensatz Datensatz;
    Datensatz.Spielstand_Ort = QFile::encodeName(Eigenes + '/').toStdString();
    Datensatz.Spielstand_Ort_Netzwerk = QFile::encodeName(Gemeinsames + '/').toStdString();
    if (Optionen_Datei_Schreiben("Optionen.cfg", Datensatz).Code != TFehler_Code::Kein)
        qFatal("Optionen.cfg nicht geschrieben");
}

long long Jetzt_us()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The poll runs from the timer's timeout; the tick reaches this filter before
// it, and the connection made after the dialog's own runs after it.
class TAbfragen_Zeiten : public QObject {
public:
    TAbfragen_Zeiten()
    {
        Warten_Fenster->Timer->installEventFilter(this);
        connect(Warten_Fenster->Timer, &QTimer::timeout, this,
                [this] { Ausgeben(QStringLiteral("Abfrage %1 %2").arg(Beginn).arg(Jetzt_us())); });
    }

protected:
    bool eventFilter(QObject*, QEvent* Ereignis) override
    {
        if (Ereignis->type() == QEvent::Timer)
            Beginn = Jetzt_us();
        return false;
    }

private:
    long long Beginn = 0;
};

class TWarten_Zeiten : public QObject {
public:
    TWarten_Zeiten() { Warten_Fenster->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* Ereignis) override
    {
        if (Ereignis->type() == QEvent::Show)
            Geoeffnet = Jetzt_us();
        else if (Ereignis->type() == QEvent::Hide)
            Ausgeben(QStringLiteral("Warten %1 %2").arg(Geoeffnet).arg(Jetzt_us()));
        return false;
    }

private:
    long long Geoeffnet = 0;
};

// Runs from a timer that keeps ticking inside the program's modal loops. A
// step that opens a modal loop of its own is queued, so that the ticks go on.
class TSkript : public QObject {
public:
    explicit TSkript(const QStringList& Schritte_) : Schritte(Schritte_.begin(), Schritte_.end())
    {
        connect(&Takt, &QTimer::timeout, this, &TSkript::Pruefen);
        Takt.start(5);
    }

private:
    QString Naechster() const { return Schritte.empty() ? QString() : Schritte.front(); }

    void Pruefen()
    {
        QWidget* const Modal = QApplication::activeModalWidget();
        if (Modal && Modal->isVisible() && Modal == Beantwortet)
            return;
        if (auto* Box = qobject_cast<QMessageBox*>(Modal)) {
            Beantwortet = Box;
            Ausgeben("Meldung " + Box->windowTitle() + "|" + Box->text());
            if (Box->windowTitle() != QStringLiteral("Bestätigen")) {
                Knopf_Druecken(Box, QStringLiteral("OK"));
                return;
            }
            const QString Antwort = Naechster();
            if (Antwort != QStringLiteral("ja") && Antwort != QStringLiteral("nein"))
                qFatal("Unerwartete Frage: %s", qPrintable(Box->text()));
            Schritte.pop_front();
            Knopf_Druecken(Box, Antwort == QStringLiteral("ja") ? QStringLiteral("&Ja") : QStringLiteral("&Nein"));
            return;
        }
        if (Modal == NeuesSpiel_Fenster) {
            Neues_Spiel_Beantworten();
            return;
        }
        if (Modal)
            return;
        if (Nach_Dialog) {
            Nach_Dialog = false;
            Zustand_Ausgeben();
        }
        if (Laeuft || Schritte.empty())
            return;

        const QString Schritt = Schritte.front();
        const QString Wert = Schritt.section('=', 1);
        if (Schritt.startsWith(QStringLiteral("neu=")) || Schritt == QStringLiteral("abbrechen")
            || Schritt == QStringLiteral("ja") || Schritt == QStringLiteral("nein"))
            return;
        if (Schritt == QStringLiteral("laden=standard")) {
            Schritte.pop_front();
            Ausfuehren([] { Spiel_Fenster->StandardSpiel1->trigger(); });
        } else if (Schritt == QStringLiteral("datei")) {
            if (QFile::exists(Optionen.Spielstand_Ort_Netzwerk + Spielstand_Netzwerk))
                Schritte.pop_front();
        } else if (Schritt == QStringLiteral("laden")) {
            if (!QFile::exists(Optionen.Spielstand_Ort_Netzwerk + Spielstand_Netzwerk))
                return;
            Schritte.pop_front();
            Ausfuehren([] { Spiel_Fenster->NetzwerkSpiel1->trigger(); });
        } else if (Schritt.startsWith(QStringLiteral("klick="))) {
            Schritte.pop_front();
            Ausfuehren([Spalte = Wert.toInt()] { Spiel_Fenster->Spalte_Button(Spalte - 1)->click(); });
        } else if (Schritt.startsWith(QStringLiteral("taste="))) {
            Schritte.pop_front();
            Ausfuehren([Spalte = Wert.toInt()] { Taste_Druecken(Spalte); });
        } else if (Schritt.startsWith(QStringLiteral("pause="))) {
            Schritte.pop_front();
            Laeuft = true;
            QTimer::singleShot(Wert.toInt(), this, [this] { Laeuft = false; });
        } else if (Schritt == QStringLiteral("ende")) {
            Schritte.pop_front();
            Ausfuehren([] { Spiel_Fenster->Ende_Button->click(); });
        } else {
            qFatal("Unbekannter Schritt: %s", qPrintable(Schritt));
        }
    }

    // The dialog opens by itself at the first paint; what follows its closing
    // has run once no modal widget is left.
    void Neues_Spiel_Beantworten()
    {
        const QString Schritt = Naechster();
        Beantwortet = NeuesSpiel_Fenster;
        Nach_Dialog = true;
        if (Schritt == QStringLiteral("abbrechen")) {
            Schritte.pop_front();
            NeuesSpiel_Fenster->Cancel_Button->click();
            return;
        }
        const QStringList Wahl = Schritt.section('=', 1).split(',');
        if (!Schritt.startsWith(QStringLiteral("neu=")) || Wahl.size() != 2)
            qFatal("Unerwarteter Dialog \"Neues Spiel\"");
        Schritte.pop_front();
        NeuesSpiel_Waehlen(NeuesSpiel_Fenster, Wahl[0] == QStringLiteral("netzwerk"), Wahl[1] == QStringLiteral("rot"));
    }

    // The state is printed once the program has finished with the step, that
    // is, after an own move, once the partner's answer has been taken over.
    void Ausfuehren(std::function<void()> Schritt)
    {
        Laeuft = true;
        QTimer::singleShot(0, this, [this, Schritt = std::move(Schritt)] {
            Schritt();
            Zustand_Ausgeben();
            Laeuft = false;
        });
    }

    QTimer Takt;
    std::deque<QString> Schritte;
    QPointer<QWidget> Beantwortet;
    bool Laeuft = false;
    bool Nach_Dialog = false;
};

}

int main(int argc, char** argv)
{
    QApplication Anwendung(argc, argv);
    QStringList Argumente = Anwendung.arguments();
    const auto Schalter = [&Argumente](const char* Name) {
        const bool Gesetzt = Argumente.size() > 1 && Argumente[1] == QLatin1String(Name);
        if (Gesetzt)
            Argumente.removeAt(1);
        return Gesetzt;
    };
    const bool Abfragen_Zeigen = Schalter("--abfragen");
    const bool Warten_Zeigen = Schalter("--warten");
    if (Argumente.size() < 3)
        qFatal("Netzwerk_Spieler [--abfragen] [--warten] <eigenes Verzeichnis> <gemeinsames Verzeichnis> "
               "<Schritt>...");
    const QString Gemeinsames = QDir(Argumente[2]).absolutePath();
    QDir::setCurrent(Argumente[1]);
    Optionen_Anlegen(QDir::currentPath(), Gemeinsames);

    Programm_Einrichten();
    const auto Hauptfenster = Fenster_Erzeugen();
    std::optional<TAbfragen_Zeiten> Abfragen;
    if (Abfragen_Zeigen)
        Abfragen.emplace();
    std::optional<TWarten_Zeiten> Warten;
    if (Warten_Zeigen)
        Warten.emplace();
    Hauptfenster->show();
    TSkript Skript(Argumente.mid(3));
    const int Ergebnis = Anwendung.exec();
    Ausgeben(QStringLiteral("Beendet"));
    return Ergebnis;
}
