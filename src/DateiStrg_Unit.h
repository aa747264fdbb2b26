#pragma once

#include "kern/Datensatz.h"
#include "kern/Dateidienste.h"
#include "kern/Spielablauf.h"

#include <QString>

#include <optional>
#include <string>

struct TOptionen {
    int32_t Zeit = 0;
    QString Spielstand_Ort;
    QString Spielstand_Ort_Netzwerk;
};

extern TSpielstand Spielstand;
extern TOptionen Optionen;
extern TFehler_Code Fehler;

// Which file a message names: "Optionen-Datei" or "Spielstand-Datei".
enum class TDatei_Art : uint8_t { Optionen = 1, Spielstand = 2 };

inline const QString Optionen_Dateiname = QStringLiteral("Optionen.cfg");
inline const QString Spielstand_Normal = QStringLiteral("KR - Spielstand - Normal.sav");
inline const QString Spielstand_Netzwerk = QStringLiteral("KR - Spielstand - Netzwerk.sav");

// The three kinds of message box of the program.
void Meldung(const QString& Text);
void DateiFehler(TDatei_Art Art, TFehler_Code Code);
bool Bestaetigung_Erfragen(const QString& Text);

QString DateiFehler_Text(TDatei_Art Art, TFehler_Code Code);

void Optionen_Speichern();
void Optionen_Laden();
void Spielstand_Speichern(const QString& Verzeichnis, const QString& Dateiname);
void Spielstand_Laden(const QString& Verzeichnis, const QString& Dateiname);

// The two save files where Optionen names them at the moment of each call,
// for the game's flow. A save runs on a thread of its own, the window taking
// no input meanwhile: one that hangs on its share shows the wait cursor after
// a moment and, 2 s later than a save that waits out a two-second step may
// take, asks whether to give it up (TFehler_Code::Aufgegeben);
// the next save begins only once the one before has ended.
class TOptionen_Dateien : public TSpielstand_Dateien {
public:
    TFehler_Code Schreiben(TSpielstand_Datei Datei, TSpielstand& Stand) override;
    TFehler_Code Lesen(TSpielstand_Datei Datei, TSpielstand& Gelesen) override;
    bool Vorhanden(TSpielstand_Datei Datei) override;
    bool Zurueckgehalten(TSpielstand_Datei Datei) override;
    TKonfliktkopien Konfliktkopien(TSpielstand_Datei Datei) override;
    // The files where Optionen names them now, for work on another thread.
    TPfad_Dateien Jetzt() const;
};

QString Standard_Verzeichnis();
void Optionen_Standard();

// A directory fits the options file when it is Windows-1252 text of at most
// 255 bytes; one that does not is refused rather than stored cut.
bool Ort_Passt(const QString& Ort);

// A directory as the options file holds it; nullopt when it does not fit.
std::optional<std::string> Ort_Kodieren(const QString& Ort);
QString Ort_Dekodieren(const std::string& Bytes);

// A path as the core takes it: UTF-8 on every platform, whatever the ANSI
// code page of Windows.
std::string Pfad_Kodieren(const QString& Pfad);
