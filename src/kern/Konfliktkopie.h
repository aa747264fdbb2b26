#pragma once

#include "Datensatz.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A folder kept in sync between two machines by Syncthing: when both change
// the file before either has the other's change, Syncthing keeps one version
// at the file's name and renames the other, on both machines,
// "<name>.sync-conflict-<yyyymmdd>-<hhmmss>-<device><extension>". In a network
// game that is a move of one machine that the other never sees.

// Whether Name is such a copy of the file Dateiname.
bool Ist_Konfliktkopie(std::string_view Name, std::string_view Dateiname);

// The conflict copies of Dateiname in the folder Ordner (a directory as the
// options hold it: ending with its separator, or empty for the current
// directory), sorted; none where the folder cannot be read. Reads at most a
// few thousand entries of a folder.
std::vector<std::string> Konfliktkopien_Suchen(const std::string& Ordner, const std::string& Dateiname);

// What one look for the conflict copies of a file found: the folder looked
// in, and each copy with the record in it, nothing where it could not be read
// with the verified read.
struct TKonfliktkopien {
    std::string Ordner;
    std::vector<std::pair<std::string, std::optional<TSpielstand>>> Kopien;
};

// The conflict copies of the file at Pfad, in the file's folder.
TKonfliktkopien Konfliktkopien_Von(const std::string& Pfad);

// What the user is told of the conflict copy named Kopie: that both machines
// saved at once, which move was lost and where it lies. Verloren is the
// record in the copy, nothing where it could not be read; Jetzt the record
// at the file's name. The lost move is the one disc of the copy that the
// record now lacks; where there is not exactly one, the text names none.
std::string Konfliktkopie_Text(const std::string& Kopie, const std::optional<TSpielstand>& Verloren,
                               const TSpielstand& Jetzt);
