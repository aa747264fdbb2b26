#pragma once

#include <QString>

// The folders the game in the same current folder would use, read from its
// "Optionen.cfg" there without a message and without writing it: the one
// the options name, or the current folder, where the game keeps its files
// when the options are missing, unreadable or empty. The partner writes
// neither the options nor the standard save.
QString Optionen_Netzwerk_Ordner();
QString Optionen_Standard_Ordner();
