#pragma once

#include "kern/Rechner/Bewerten.h"

#include <QString>
#include <QStringList>

#include <optional>

// The command line of the partner program (its arguments without the
// program's name):
//   --ordner DIR          the network folder, watched at once
//   --stufe N             the level, 1 the weakest; above the strongest the strongest
//   --beginnt gelb|rot    a new network game with the computer's first move in that colour
//   --bewerten, --zug     the command-line scoring instead of the window (Bewerten.h), alone
//   --hilfe               the usage
// Fehler is a German message when the line is not one of these; Hilfe
// asks for the usage.
struct TComputer_Aufruf {
    std::optional<QString> Ordner;
    std::optional<int> Stufe;
    std::optional<char> Beginnt;
    std::optional<TBewerten_Art> Bewerten;
    bool Hilfe = false;
    QString Fehler;
};

TComputer_Aufruf Aufruf_Lesen(const QStringList& Argumente);

// The usage, for --hilfe and after a message.
QString Aufruf_Hilfe();
