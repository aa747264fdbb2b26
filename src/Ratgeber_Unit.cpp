/*
 * Watches a save file and shows what each column leads to in its position. Schauen starts a job
 * that reads the file, Blick_Abholen fetches the result and sets the timer for the next look, and
 * Stand_Zeigen rewrites the labels and, for a game still open, starts a new calculation. Changing
 * the source or closing the window raises Blick_Nummer, by which a look begun earlier is
 * recognised as out of date. The calculation reports column by column through Spalte_Zeigen.
 */
#include "Ratgeber_Unit.h"

#include "Computer_Optionen.h"
#include "DateiStrg_Unit.h"
#include "Rechenwerk.h"
#include "kern/Rechner/Stellung.h"
#include "kern/Ratgeber_Texte.h"
#include "kern/Satzdatei.h"

#include <QDir>

namespace {

using namespace std::chrono_literals;

// Passed to Warten right after a look starts, so that a quick read can be shown in the same call
// of Schauen.
constexpr std::chrono::milliseconds Sofort{50};

// The columns from the centre out, as a player looks at them.
constexpr int Reihenfolge[Spalten_Anzahl] = {3, 2, 4, 1, 5, 0, 6};

std::string Pfad_In(const QString& Ordner, const QString& Datei)
{
    // An empty folder gets no separator: the bare file name then refers to the current directory,
    // not to the root.
    QString Pfad = Ordner;
    if (!Pfad.isEmpty() && !Pfad.endsWith('/') && !Pfad.endsWith(QDir::separator()))
        Pfad += QDir::separator();
    return Pfad_Kodieren(Pfad + Datei);
}

}

bool TRatgeber_Fenster::TStand::operator==(const TStand& Anderer) const
{
    // After a failed read only the error code counts, so the same error twice is no change.
    // Records are compared in their packed form.
    return Vorhanden == Anderer.Vorhanden && Code == Anderer.Code
        && (Code != TFehler_Code::Kein || Spielstand_Packen(Gelesen) == Spielstand_Packen(Anderer.Gelesen));
}

TRatgeber_Fenster::TRatgeber_Fenster(TRechenwerk& Rechenwerk, QWidget* Eltern) : TDialog(Eltern), Rechenwerk(Rechenwerk)
{
    Takt.setTimerType(Qt::PreciseTimer);
    // Blick_Abholen starts this timer again after a look, so a slow read delays the next look
    // instead of overlapping it.
    Takt.setSingleShot(true);
    connect(&Takt, &QTimer::timeout, this, &TRatgeber_Fenster::Schauen);
    Abholen.setInterval(10);
    Abholen.setSingleShot(true);
    connect(&Abholen, &QTimer::timeout, this, &TRatgeber_Fenster::Blick_Abholen);
}

QLabel* TRatgeber_Fenster::Spalte_Label(int Spalte) const
{
    QLabel* const Labels[Spalten_Anzahl] = {Spalte1_Label, Spalte2_Label, Spalte3_Label, Spalte4_Label,
                                            Spalte5_Label, Spalte6_Label, Spalte7_Label};
    return Labels[Spalte];
}

void TRatgeber_Fenster::FormActivate(QObject*)
{
    Quelle_RGroupClick();
}

void TRatgeber_Fenster::Netzwerk_Ordner_Setzen(const QString& Ordner)
{
    Netzwerk_Ordner = Ordner;
    // Otherwise storing the folder is enough, since opening the window or choosing the network
    // source looks anew.
    if (isVisible() && Netzwerk_Radio->isChecked())
        Quelle_RGroupClick();
}

// The source changed, or the window opened: the position is looked at anew.
void TRatgeber_Fenster::Quelle_RGroupClick()
{
    ++Blick_Nummer;
    // Forgotten so that even an identical position is shown again; the labels are about to be
    // overwritten with dashes.
    Gezeigt.reset();
    Rechenwerk.Abbrechen(false);
    Lage_Label->clear();
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
        Spalte_Zeigen(Spalte, QStringLiteral("–"));
    Schauen();
}

void TRatgeber_Fenster::done(int Ergebnis)
{
    Takt.stop();
    Abholen.stop();
    // A look still running is not waited for; if the window opens again, its result is out of date
    // and gets dropped.
    ++Blick_Nummer;
    Rechenwerk.Abbrechen(false);
    QDialog::done(Ergebnis);
}

// The standard save is where the game's options name it at each look.
void TRatgeber_Fenster::Schauen()
{
    if (!Laufender_Blick) {
        // The radio button and the folder are read here, before the job starts; the job gets only
        // a copy of the finished path.
        const std::optional<std::string> Netzwerk = Netzwerk_Radio->isChecked()
                                                      ? std::optional(Pfad_In(Netzwerk_Ordner, Spielstand_Netzwerk))
                                                      : std::nullopt;
        Laufende_Nummer = Blick_Nummer;
        Laufender_Blick.emplace([Netzwerk] {
            const std::string Pfad = Netzwerk ? *Netzwerk : Pfad_In(Optionen_Standard_Ordner(), Spielstand_Normal);
            TStand Stand;
            Stand.Vorhanden = Datei_Existiert(Pfad);
            if (Stand.Vorhanden) {
                const TGelesen<TSpielstand> Gelesen = Spielstand_Datei_Lesen(Pfad);
                Stand.Code = Gelesen.Code;
                Stand.Gelesen = Gelesen.Satz;
            }
            return Stand;
        });
        Laufender_Blick->Warten(Sofort);
    }
    Blick_Abholen();
}

void TRatgeber_Fenster::Blick_Abholen()
{
    if (!Laufender_Blick->Fertig()) {
        Abholen.start();
        return;
    }
    const TStand Stand = Laufender_Blick->Ergebnis();
    const bool Veraltet = Laufende_Nummer != Blick_Nummer;
    Laufender_Blick.reset();
    if (!isVisible())
        return;
    if (Veraltet) {
        Schauen();
        return;
    }
    // Counted from the end of this look, not from its start.
    Takt.start(500);
    // An unchanged file must leave the running calculation alone, or it would start over every 500
    // ms. An empty Gezeigt differs from every result.
    if (Gezeigt != Stand)
        Stand_Zeigen(Stand);
}

void TRatgeber_Fenster::Stand_Zeigen(const TStand& Stand)
{
    Gezeigt = Stand;
    Rechenwerk.Abbrechen(false);
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
        Spalte_Zeigen(Spalte, QStringLiteral("–"));
    const bool Netzwerk = Netzwerk_Radio->isChecked();
    if (!Stand.Vorhanden) {
        Lage_Label->setText(Netzwerk ? QStringLiteral("Im Netzwerk-Ordner liegt kein Netzwerk-Spiel.")
                                     : QStringLiteral("Es ist kein Standard-Spiel gespeichert."));
        return;
    }
    if (Stand.Code != TFehler_Code::Kein) {
        Lage_Label->setText(DateiFehler_Text(TDatei_Art::Spielstand, Stand.Code));
        return;
    }
    const auto Stellung = Stellung_Aus_Feld(Stand.Gelesen.Feld, Stand.Gelesen.AmZug);
    if (!Stellung) {
        Lage_Label->setText(QStringLiteral("Der Spielstand ist kein mögliches Spiel."));
        return;
    }
    if (Stellung_Beendet(*Stellung)) {
        Lage_Label->setText(QStringLiteral("Das Spiel ist zu Ende."));
        return;
    }
    Lage_Label->setText(QStringLiteral("%1 ist am Zug. Jede Spalte, wenn beide Seiten perfekt spielen:")
                            .arg(Stellung->Am_Zug == Gelb ? QStringLiteral("Gelb") : QStringLiteral("Rot")));
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
        Spalte_Zeigen(Spalte, QString::fromStdString(Spalte_Spielbar(*Stellung, Spalte)
                                                         ? Ratgeber_Rechnet
                                                         : Ratgeber_Text(std::nullopt, Stellung->Steine)));
    // The position is copied into the job, because the local one ends with this method while the
    // search goes on.
    Rechenwerk.Starten(
        [this, s = *Stellung](TSuche& Suche, const TRechenwerk::TMelden& Melden) {
            for (int Spalte : Reihenfolge) {
                if (!Spalte_Spielbar(s, Spalte))
                    continue;
                const auto Wert = Suche.Wert(Stellung_Ziehen(s, Spalte));
                // Without a score the whole job ends, and the columns not yet reached keep their
                // text.
                if (!Wert)
                    return;
                // The score is that of the opponent, who moves next, so it is negated: -5 for him
                // is 5 for the side to move. The label is set only in the function given to
                // Melden, as the search itself runs on the engine's thread.
                Melden([this, Spalte, Text = Ratgeber_Text(-*Wert, s.Steine)] {
                    Spalte_Zeigen(Spalte, QString::fromStdString(Text));
                });
            }
        },
        false);
}

void TRatgeber_Fenster::Spalte_Zeigen(int Spalte, const QString& Text)
{
    // Columns count from 0 inside and from 1 on the screen. The text is filled in last, so a
    // percent sign in it is not taken for a placeholder.
    Spalte_Label(Spalte)->setText(QStringLiteral("Spalte %1: %2").arg(Spalte + 1).arg(Text));
}
