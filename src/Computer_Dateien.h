#pragma once

#include "kern/Spielablauf.h"

#include <QString>

// The partner's save files: the network file in the folder it watches, and
// no standard file, since the partner plays network games alone and never
// touches the player's standard save (a write of it fails with
// TFehler_Code::Erstellen, a read with TFehler_Code::Oeffnen, and it is
// never there). Each call does its file work with the program's own file
// services on a thread of its own (Auftrag.h) and waits for it with the
// window drawn but taking no input, so that a share that hangs holds that
// thread and not the window.
class TComputer_Dateien : public TSpielstand_Dateien {
public:
    // The folder as the window shows it, with or without a separator at its end.
    void Ordner_Setzen(const QString& Ordner);
    const QString& Ordner() const { return Ordner_; }
    // The network file's path, and the files for work on another thread.
    std::string Netzwerk_Pfad() const;
    TPfad_Dateien Jetzt() const;

    TFehler_Code Schreiben(TSpielstand_Datei Datei, TSpielstand& Spielstand) override;
    TFehler_Code Lesen(TSpielstand_Datei Datei, TSpielstand& Gelesen) override;
    bool Vorhanden(TSpielstand_Datei Datei) override;
    bool Zurueckgehalten(TSpielstand_Datei Datei) override;

private:
    QString Ordner_;
};
