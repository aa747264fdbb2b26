/*
 * Finds the conflict copies of a file, reads the records in them and words the message about a
 * lost move. Konfliktkopien_Von splits the path, lets Konfliktkopien_Suchen list the folder and
 * reads each copy found. The listing is given the common start of the names, but Ist_Konfliktkopie
 * has the last word on each one. Konfliktkopie_Text works apart from the disk, on one copy's board
 * and the current one.
 */
#include "Konfliktkopie.h"

#include "Dateisystem.h"
#include "Satzdatei.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

constexpr std::string_view Konflikt = ".sync-conflict-";

bool Ziffern(std::string_view Text)
{
    return std::all_of(Text.begin(), Text.end(), [](char Zeichen) { return Zeichen >= '0' && Zeichen <= '9'; });
}

// "<yyyymmdd>-<hhmmss>-<device>", the device's short id in letters and digits.
bool Konflikt_Kennung(std::string_view Kennung)
{
    // Eight digits, a hyphen, six digits, a hyphen and at least one device character make 17. The
    // size is tested first so that the indexes 8 and 15 exist; the digits are not checked as a
    // calendar date.
    if (Kennung.size() < 17 || Kennung[8] != '-' || Kennung[15] != '-' || !Ziffern(Kennung.substr(0, 8))
        || !Ziffern(Kennung.substr(9, 6)))
        return false;
    const std::string_view Geraet = Kennung.substr(16);
    return std::all_of(Geraet.begin(), Geraet.end(),
                       [](char Zeichen) { return std::isalnum(static_cast<unsigned char>(Zeichen)) != 0; });
}

// The name without and with its extension's dot.
std::pair<std::string_view, std::string_view> Stamm_Und_Endung(std::string_view Dateiname)
{
    const auto Punkt = Dateiname.rfind('.');
    // A dot in front belongs to the name: ".stand" is all stem with no extension, while "a.b.dat"
    // splits into "a.b" and ".dat".
    if (Punkt == std::string_view::npos || Punkt == 0)
        return {Dateiname, {}};
    return {Dateiname.substr(0, Punkt), Dateiname.substr(Punkt)};
}

// A folder of any size costs a look about the same.
constexpr std::size_t Eintraege_Je_Lesen = 256;
// 16 rounds of 256 ask for at most 4096 entries.
constexpr int Lesen_Hoechstens = 16;

}

bool Ist_Konfliktkopie(std::string_view Name, std::string_view Dateiname)
{
    const auto [Stamm, Endung] = Stamm_Und_Endung(Dateiname);
    const std::size_t Rahmen = Stamm.size() + Konflikt.size() + Endung.size();
    // The size test keeps stem, marker and extension from overlapping and leaves at least one
    // character between them. For "spiel.dat" the frame is 5 + 15 + 4 = 24, so a name needs 25 or
    // more.
    if (Stamm.empty() || Name.size() <= Rahmen || Name.substr(0, Stamm.size()) != Stamm
        || Name.substr(Stamm.size(), Konflikt.size()) != Konflikt || Name.substr(Name.size() - Endung.size()) != Endung)
        return false;
    return Konflikt_Kennung(Name.substr(Stamm.size() + Konflikt.size(), Name.size() - Rahmen));
}

std::vector<std::string> Konfliktkopien_Suchen(const std::string& Ordner, const std::string& Dateiname)
{
    std::vector<std::string> Kopien;
    // A C string ends at a NUL byte, so such a path could name a different folder; it counts as
    // unreadable.
    if (Ordner.find('\0') != std::string::npos)
        return Kopien;
    const TAntwort<TGriff> Griff = Ordner_Oeffnen(Ordner);
    if (Griff.Fehlernummer != 0)
        return Kopien;
    const std::string Anfang = std::string(Stamm_Und_Endung(Dateiname).first) + std::string(Konflikt);
    std::vector<std::string> Namen;
    uint64_t Weiter = 0;
    for (int Runde = 0; Runde < Lesen_Hoechstens; ++Runde) {
        TAntwort<TNamen_Teil> Teil = Ordner_Lesen(Griff.Wert, Anfang, Weiter, Eintraege_Je_Lesen);
        // Names are taken over before the error is looked at, so what a failing round still
        // delivered is kept.
        Namen.insert(Namen.end(), std::make_move_iterator(Teil.Wert.Namen.begin()),
                     std::make_move_iterator(Teil.Wert.Namen.end()));
        Weiter = Teil.Wert.Weiter;
        if (Teil.Fehlernummer != 0 || Weiter == 0)
            break;
    }
    for (std::string& Name : Namen)
        if (Ist_Konfliktkopie(Name, Dateiname))
            Kopien.push_back(std::move(Name));
    std::sort(Kopien.begin(), Kopien.end());
    return Kopien;
}

TKonfliktkopien Konfliktkopien_Von(const std::string& Pfad)
{
    const auto Trenner = Pfad.find_last_of(Pfad_Trenner);
    // The separator stays with the folder, so folder and name can simply be joined again. A path
    // without one gives an empty folder.
    const std::size_t Name_Ab = Trenner == std::string::npos ? 0 : Trenner + 1;
    TKonfliktkopien Gefunden;
    Gefunden.Ordner = Pfad.substr(0, Name_Ab);
    for (std::string& Kopie : Konfliktkopien_Suchen(Gefunden.Ordner, Pfad.substr(Name_Ab))) {
        const TGelesen<TSpielstand> Gelesen = Spielstand_Datei_Lesen(Gefunden.Ordner + Kopie);
        Gefunden.Kopien.emplace_back(std::move(Kopie),
                                     Gelesen.Code == TFehler_Code::Kein ? std::optional(Gelesen.Satz) : std::nullopt);
    }
    return Gefunden;
}

std::string Konfliktkopie_Text(const std::string& Kopie, const std::optional<TSpielstand>& Verloren,
                               const TSpielstand& Jetzt)
{
    std::string Zug = "Ein Zug ist";
    if (Verloren) {
        int Fehlende = 0;
        std::size_t Zelle_Verloren = 0;
        for (std::size_t Zelle = 0; Zelle < Verloren->Feld.size(); ++Zelle)
            if (Verloren->Feld[Zelle] != Leer && Verloren->Feld[Zelle] != Jetzt.Feld[Zelle]) {
                ++Fehlende;
                Zelle_Verloren = Zelle;
            }
        // Cells run column by column, six to each: cell 13 gives 13 / 6 + 1 = column 3. With no
        // differing disc or several, the general wording stays.
        if (Fehlende == 1)
            Zug = std::string("Der Zug von Spieler ") + (Verloren->Feld[Zelle_Verloren] == Gelb ? "Gelb" : "Rot")
                + " in Spalte " + std::to_string(Zelle_Verloren / Zeilen_Anzahl + 1) + " ist";
    }
    return "Beide Rechner haben zugleich im Netzwerk-Ordner gespeichert: " + Zug
         + " dabei verloren gegangen.\nDer Synchronisationsdienst hat ihn in der Konfliktkopie „" + Kopie
         + "“ abgelegt.";
}
