#pragma once

#include "kern/Datensatz.h"
#include "kern/Dateidienste.h"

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

// The verified read of Spielstand_Laden without its message: the code of the
// failed step, and Spielstand untouched, or TFehler_Code::Kein with the record in
// Spielstand. Fehler is left as it is.
TFehler_Code Spielstand_Lesen(const QString& Verzeichnis, const QString& Dateiname);

// Whether this machine's last save of the file is still held back by a share
// that sends it to its server only later (Eigene_Kopie_Zurueckgehalten).
bool Spielstand_Zurueckgehalten(const QString& Verzeichnis, const QString& Dateiname);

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
