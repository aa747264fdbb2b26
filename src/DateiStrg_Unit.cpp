#include "DateiStrg_Unit.h"

#include "kern/Satzdatei.h"
#include "kern/Windows1252.h"

#include "Steuerelemente.h"
#include "kern/Auftrag.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

TSpielstand Spielstand;
TOptionen Optionen;
TFehler_Code Fehler = TFehler_Code::Kein;

namespace {

// Blocks until the box is closed and returns the clicked button's index in Knoepfe. The list must
// not be empty, because its first button becomes the default and its last the escape button.
int Meldung_Zeigen(QMessageBox::Icon Symbol, const QString& Titel, const QString& Text, const QStringList& Knoepfe)
{
    QMessageBox Box(Symbol, Titel, Text, QMessageBox::NoButton, QApplication::activeWindow());
    QList<QPushButton*> Liste;
    for (const QString& Beschriftung : Knoepfe)
        Liste << Box.addButton(Beschriftung, QMessageBox::AcceptRole);
    // Escape and the close box count as the last button.
    Box.setEscapeButton(Liste.last());
    Box.setDefaultButton(Liste.first());
    Box.exec();
    return int(Liste.indexOf(static_cast<QPushButton*>(Box.clickedButton())));
}

// Every directory that reaches the options has passed Ort_Passt; one that did
// not would be stored empty, that is as the current directory.
std::string Ort_Fuer_Datei(const QString& Ort)
{
    const auto Bytes = Ort_Kodieren(Ort);
    Q_ASSERT_X(Bytes.has_value(), "Optionen_Speichern", "Verzeichnis passt nicht in die Optionen-Datei");
    return Bytes.value_or(std::string());
}

}

std::optional<std::string> Ort_Kodieren(const QString& Ort)
{
    return Verzeichnis_Kodieren(Ort.toStdU16String());
}

QString Ort_Dekodieren(const std::string& Bytes)
{
    return QString::fromStdU16String(Verzeichnis_Dekodieren(Bytes));
}

void Meldung(const QString& Text)
{
    Meldung_Zeigen(QMessageBox::Information, QStringLiteral("Information"), Text, {QStringLiteral("OK")});
}

QString DateiFehler_Text(TDatei_Art Art, TFehler_Code Code)
{
    const QString Datei = Art == TDatei_Art::Optionen ? QStringLiteral("Optionen-Datei")
                                                      : QStringLiteral("Spielstand-Datei");
    switch (Code) {
    case TFehler_Code::Erstellen: return "Die " + Datei + " konnte nicht erstellt werden!";
    case TFehler_Code::Oeffnen: return "Die " + Datei + " konnte nicht geöffnet werden!";
    case TFehler_Code::Schreiben: return "Die " + Datei + " konnte nicht gespeichert werden!";
    case TFehler_Code::Lesen: return "Die " + Datei + " konnte nicht gelesen werden!";
    case TFehler_Code::Schliessen: return "Die " + Datei + " konnte nicht geschlossen werden!";
    case TFehler_Code::Zeit_Setzen: return "Die Zeit der " + Datei + " konnte nicht geändert werden!";
    default:
        Q_ASSERT_X(Code == TFehler_Code::Geaendert, "DateiFehler_Text", "Code außerhalb von 1 bis 7");
        return "Die " + Datei + " wurde geändert!";
    }
}

// Fehler is set before the box opens: code that runs inside the box's event
// loop already sees it.
void DateiFehler(TDatei_Art Art, TFehler_Code Code)
{
    const QString Text = DateiFehler_Text(Art, Code);
    Fehler = Code;
    Meldung_Zeigen(QMessageBox::Critical, QStringLiteral("Fehler"), Text, {QStringLiteral("OK")});
}

bool Bestaetigung_Erfragen(const QString& Text)
{
    // Nein is the last button, so Escape and the close box give 1 and count as a refusal.
    return Meldung_Zeigen(QMessageBox::Question, QStringLiteral("Bestätigen"), Text,
                          {QStringLiteral("&Ja"), QStringLiteral("&Nein")})
        == 0;
}

std::string Pfad_Kodieren(const QString& Pfad)
{
    return Pfad.toStdString();
}

void Optionen_Speichern()
{
    Fehler = TFehler_Code::Kein;
    TOptionen_Datensatz Datensatz;
    Datensatz.Spielstand_Ort = Ort_Fuer_Datei(Optionen.Spielstand_Ort);
    Datensatz.Spielstand_Ort_Netzwerk = Ort_Fuer_Datei(Optionen.Spielstand_Ort_Netzwerk);
    const TSchreib_Ergebnis Ergebnis = Optionen_Datei_Schreiben(Pfad_Kodieren(Optionen_Dateiname), Datensatz);
    Optionen.Zeit = Ergebnis.Stempel;
    if (Ergebnis.Code != TFehler_Code::Kein)
        DateiFehler(TDatei_Art::Optionen, Ergebnis.Code);
}

void Optionen_Laden()
{
    Fehler = TFehler_Code::Kein;
    const auto Gelesen = Optionen_Datei_Lesen(Pfad_Kodieren(Optionen_Dateiname));
    if (Gelesen.Code != TFehler_Code::Kein) {
        DateiFehler(TDatei_Art::Optionen, Gelesen.Code);
        return;
    }
    Optionen.Zeit = Gelesen.Satz.Zeit;
    Optionen.Spielstand_Ort = Ort_Dekodieren(Gelesen.Satz.Spielstand_Ort);
    Optionen.Spielstand_Ort_Netzwerk = Ort_Dekodieren(Gelesen.Satz.Spielstand_Ort_Netzwerk);
}

void Spielstand_Speichern(const QString& Verzeichnis, const QString& Dateiname)
{
    Fehler = TFehler_Code::Kein;
    const TSchreib_Ergebnis Ergebnis = Spielstand_Datei_Schreiben(Pfad_Kodieren(Verzeichnis + Dateiname), Spielstand);
    Spielstand.Zeit = Ergebnis.Stempel;
    if (Ergebnis.Code != TFehler_Code::Kein)
        DateiFehler(TDatei_Art::Spielstand, Ergebnis.Code);
}

namespace {

std::string Pfad_Von(TSpielstand_Datei Datei)
{
    return Datei == TSpielstand_Datei::Netzwerk ? Pfad_Kodieren(Optionen.Spielstand_Ort_Netzwerk + Spielstand_Netzwerk)
                                                : Pfad_Kodieren(Optionen.Spielstand_Ort + Spielstand_Normal);
}

}

namespace {

using TSpeichern = TAuftrag<std::pair<TFehler_Code, TSpielstand>>;

// A save that was given up while it hung; it may still end.
std::optional<TSpeichern> Laufendes_Speichern;

// Waits for the save with the event loop running but taking no input, so
// that the window is drawn and no second move can start. After a moment the
// wait cursor shows; after a while the player is asked whether to give the
// save up, and asked again if the answer is "Nein". False when given up.
bool Speichern_Abwarten(const TSpeichern& Speichern)
{
    using namespace std::chrono_literals;
    if (Speichern.Warten(100ms))
        return true;
    const TSpeedButton::TEingabe_Gesperrt Gesperrt;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QEventLoop Schleife;
    QTimer Takt;
    QObject::connect(&Takt, &QTimer::timeout, &Schleife, [&] {
        if (Speichern.Fertig())
            Schleife.quit();
    });
    Takt.start(5);
    bool Aufgegeben = false;
    // A save in the two-second step of the record it replaces first waits
    // for the next step, up to 2 s, before its share is asked anything.
    auto Frist = 2s + 2s;
    while (!Speichern.Fertig() && !Aufgegeben) {
        QTimer::singleShot(Frist, &Schleife, &QEventLoop::quit);
        Frist = 2s;
        Schleife.exec(QEventLoop::ExcludeUserInputEvents);
        if (Speichern.Fertig())
            break;
        QMessageBox Frage(QMessageBox::Question, QStringLiteral("Bestätigen"),
                          QStringLiteral("Der Ordner der Spielstand-Datei antwortet nicht: Das Speichern dauert an.\n"
                                         "Möchten Sie das Speichern aufgeben?"),
                          QMessageBox::NoButton, QApplication::activeWindow());
        QPushButton* const Ja = Frage.addButton(QStringLiteral("&Ja"), QMessageBox::AcceptRole);
        QPushButton* const Nein = Frage.addButton(QStringLiteral("&Nein"), QMessageBox::AcceptRole);
        Frage.setDefaultButton(Nein);
        Frage.setEscapeButton(Nein);
        // A save that ends while the question is open answers it.
        const QMetaObject::Connection Ende = QObject::connect(&Takt, &QTimer::timeout, &Frage, [&] {
            if (Speichern.Fertig())
                Frage.done(0);
        });
        Frage.exec();
        QObject::disconnect(Ende);
        Aufgegeben = Frage.clickedButton() == Ja && !Speichern.Fertig();
    }
    QGuiApplication::restoreOverrideCursor();
    return !Aufgegeben;
}

}

TFehler_Code TOptionen_Dateien::Schreiben(TSpielstand_Datei Datei, TSpielstand& Stand)
{
    if (Laufendes_Speichern) {
        if (!Speichern_Abwarten(*Laufendes_Speichern))
            return TFehler_Code::Aufgegeben;
        Laufendes_Speichern.reset();
    }
    TSpeichern Speichern([Dateien = Jetzt(), Datei, Stand]() mutable {
        const TFehler_Code Code = Dateien.Schreiben(Datei, Stand);
        return std::pair{Code, Stand};
    });
    if (!Speichern_Abwarten(Speichern)) {
        Laufendes_Speichern = Speichern;
        return TFehler_Code::Aufgegeben;
    }
    Stand.Zeit = Speichern.Ergebnis().second.Zeit;
    return Speichern.Ergebnis().first;
}

TPfad_Dateien TOptionen_Dateien::Jetzt() const
{
    return TPfad_Dateien(Pfad_Von(TSpielstand_Datei::Normal), Pfad_Von(TSpielstand_Datei::Netzwerk));
}

TFehler_Code TOptionen_Dateien::Lesen(TSpielstand_Datei Datei, TSpielstand& Gelesen)
{
    return Jetzt().Lesen(Datei, Gelesen);
}

bool TOptionen_Dateien::Vorhanden(TSpielstand_Datei Datei)
{
    return Jetzt().Vorhanden(Datei);
}

bool TOptionen_Dateien::Zurueckgehalten(TSpielstand_Datei Datei)
{
    return Jetzt().Zurueckgehalten(Datei);
}

TKonfliktkopien TOptionen_Dateien::Konfliktkopien(TSpielstand_Datei Datei)
{
    return Jetzt().Konfliktkopien(Datei);
}

void Spielstand_Laden(const QString& Verzeichnis, const QString& Dateiname)
{
    Fehler = TFehler_Code::Kein;
    const TGelesen<TSpielstand> Gelesen = Spielstand_Datei_Lesen(Pfad_Kodieren(Verzeichnis + Dateiname));
    if (Gelesen.Code == TFehler_Code::Kein)
        Spielstand = Gelesen.Satz;
    else
        DateiFehler(TDatei_Art::Spielstand, Gelesen.Code);
}

QString Standard_Verzeichnis()
{
    // A separator is added only where it is missing: "/tmp" becomes "/tmp/", while the root "/"
    // stays as it is.
    QString Verzeichnis = QDir::toNativeSeparators(QDir::currentPath());
    // A current directory that cannot be found (it was removed) gives the
    // empty text, not the root.
    if (!Verzeichnis.isEmpty() && !Verzeichnis.endsWith(QDir::separator()))
        Verzeichnis += QDir::separator();
    return Verzeichnis;
}

bool Ort_Passt(const QString& Ort)
{
    // Runs the same encoding that saving uses and drops the result, so this check and the save
    // cannot disagree.
    return Ort_Kodieren(Ort).has_value();
}

// A default directory that the file cannot hold is stored empty: that too
// means the current directory.
void Optionen_Standard()
{
    const QString Verzeichnis = Standard_Verzeichnis();
    Optionen.Spielstand_Ort = Ort_Passt(Verzeichnis) ? Verzeichnis : QString();
    Optionen.Spielstand_Ort_Netzwerk = Optionen.Spielstand_Ort;
    // If this write fails, the user gets the message, and the defaults still apply in memory.
    Optionen_Speichern();
}
