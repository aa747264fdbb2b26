#include "Dateidienste.h"

#include "Datensatz.h"
#include "Dateisystem.h"
#include "DosZeit.h"
#include "Schreib_Schritte.h"
#include "System.h"
#include "Zeitzone.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// Every decision of the stamped write and the verified read, for every
// platform; the system calls are in the layer below (Dateisystem.h).

namespace {

using S = TDatei_Schritt;
using C = TFehler_Code;

TDatei_Ergebnis Fehlschlag(TFehler_Code Code, TDatei_Schritt Schritt, int Fehlernummer = 0)
{
    return {Code, Fehlernummer, Schritt};
}

bool Gelungen(const TDatei_Ergebnis& Ergebnis)
{
    return Ergebnis.Code == TFehler_Code::Kein;
}

// The folder of a path, open, and the file's name in it. Every step of a
// write goes through the one handle, so that a folder that is renamed or
// replaced meanwhile cannot send a later step elsewhere.
struct TOrt {
    TGriff Ordner;
    std::string Name;
};

int Ort_Oeffnen(const std::string& Pfad, TOrt& Ort)
{
    const auto Trenner = Pfad.find_last_of(Pfad_Trenner);
    const bool Mit_Ordner = Trenner != std::string::npos;
    Ort.Name = Mit_Ordner ? Pfad.substr(Trenner + 1) : Pfad;
    TAntwort<TGriff> Ordner = Ordner_Oeffnen(Mit_Ordner ? Pfad.substr(0, Trenner + 1) : std::string());
    Ort.Ordner = std::move(Ordner.Wert);
    return Ordner.Fehlernummer;
}

// A step of the write: the errno with which the test seam refuses it, else
// that of the call, 0 when it succeeded.
template <typename TAufruf>
int Schritt_Tun(TSchreib_Schritt Schritt, TAufruf&& Aufruf)
{
    if (const int Fehlernummer = Schreib_Schritt_Pruefen(Schritt))
        return Fehlernummer;
    return Aufruf();
}

bool Fehlende_Rechte(int Fehlernummer)
{
    return Fehlernummer == EACCES || Fehlernummer == EPERM || Fehlernummer == EROFS;
}

// A directory text from the options file may hold a zero byte; the system
// would take the path as ending there and reach another file.
bool Benennt_Datei(const std::string& Pfad)
{
    return Pfad.find('\0') == std::string::npos;
}

// A moment as a local DOS date-time; nothing when it has no local time.
std::optional<int32_t> Dos_Zeit_Von(std::time_t Zeit)
{
    const std::optional<std::tm> Lokal = Lokale_Zeit(Zeit);
    if (!Lokal)
        return std::nullopt;
    return Dos_Zeit_Aus(*Lokal);
}

// The reader's local time of the file, as the old program required, or that
// of a writer in another time zone (Zeitzone.h).
bool Stempel_Passt(int32_t Stempel, std::time_t Dateizeit)
{
    return Dos_Zeit_Von(Dateizeit) == Stempel || Stempel_In_Einer_Zone(Stempel, Dateizeit);
}

// The entry's last-modified time as a stamp, when the entry is the file Id.
std::optional<int32_t> Stempel_Der_Datei(const TOrt& Ort, const std::string& Name, const TDatei_Id& Id)
{
    const TAntwort<TDatei_Info> Info = Eintrag_Info(Ort.Ordner, Name);
    if (Info.Fehlernummer != 0 || Info.Wert.Id != Id)
        return std::nullopt;
    return Dos_Zeit_Von(Info.Wert.Geaendert);
}

// Opens the entry once more and keeps the handle only when it is the file Id:
// meanwhile someone who may write the folder may have put another file, a
// link or a pipe at that name. A failed open is TFehler_Code::Oeffnen,
// another file TFehler_Code::Zeit_Setzen, at the step given.
TDatei_Ergebnis Wieder_Oeffnen(const TOrt& Ort, const std::string& Name, const TDatei_Id& Id, TGriff& Datei,
                               TDatei_Schritt Schritt)
{
    TAntwort<TGriff> Geoeffnet = Datei_Oeffnen(Ort.Ordner, Name, TZugriff::Lesen_Schreiben);
    if (Geoeffnet.Fehlernummer)
        return Fehlschlag(C::Oeffnen, Schritt, Geoeffnet.Fehlernummer);
    const TAntwort<TDatei_Info> Info = Datei_Info_Von(Geoeffnet.Wert);
    if (Info.Fehlernummer != 0 || Info.Wert.Id != Id)
        return Fehlschlag(C::Zeit_Setzen, Schritt, Info.Fehlernummer);
    Datei = std::move(Geoeffnet.Wert);
    return {};
}

// Unique among the processes of this machine and, through the host name,
// among the machines that share a network folder; the random part keeps a
// partner from planting the next names beforehand.
std::string Temp_Name(const std::string& Name)
{
    static std::atomic<uint64_t> Zaehler{0};
    uint64_t Zufall = 0;
    Zufall_Fuellen(std::span(reinterpret_cast<uint8_t*>(&Zufall), sizeof Zufall));
    return Name + ".~" + Rechnername() + "." + std::to_string(Prozessnummer()) + "."
         + std::to_string(Zufall + Zaehler++);
}

// A killed writer leaves its file behind, and a later process with the same
// number may draw a name that is taken: a few names are tried, no more, so
// that no folder content can hold the write up.
constexpr int Namensversuche = 4;

// Removes the file again unless it was kept, and only while its name is still
// the file's.
class TTemp_Datei {
public:
    explicit TTemp_Datei(const TOrt& Ort) : Ort_(Ort) {}
    ~TTemp_Datei()
    {
        Datei.Schliessen();
        if (!Angelegt_ || Behalten_)
            return;
        const TAntwort<TDatei_Info> Eintrag = Eintrag_Info(Ort_.Ordner, Name_);
        if (Eintrag.Fehlernummer == 0 && Eintrag.Wert.Id == Info.Id)
            Entfernen(Ort_.Ordner, Name_);
    }
    TTemp_Datei(const TTemp_Datei&) = delete;
    TTemp_Datei& operator=(const TTemp_Datei&) = delete;

    const std::string& Name() const { return Name_; }
    int Anlegen()
    {
        int Fehlernummer = EEXIST;
        for (int Versuch = 0; Versuch < Namensversuche && Fehlernummer == EEXIST; ++Versuch) {
            Name_ = Temp_Name(Ort_.Name);
            TAntwort<TGriff> Neu = Datei_Anlegen(Ort_.Ordner, Name_);
            Fehlernummer = Neu.Fehlernummer;
            Datei = std::move(Neu.Wert);
        }
        if (Fehlernummer != 0)
            return Fehlernummer;
        // Without its status the file cannot be told from what may take its
        // name later: it goes at once.
        const TAntwort<TDatei_Info> Status = Datei_Info_Von(Datei);
        if (Status.Fehlernummer != 0) {
            Datei.Schliessen();
            Entfernen(Ort_.Ordner, Name_);
            return Status.Fehlernummer;
        }
        Info = Status.Wert;
        Angelegt_ = true;
        return 0;
    }
    void Behalten() { Behalten_ = true; }

    TGriff Datei;
    // The new file as it was made.
    TDatei_Info Info;

private:
    const TOrt& Ort_;
    std::string Name_;
    bool Angelegt_ = false;
    bool Behalten_ = false;
};

// The number of the process that made a temporary file, from the end of its
// name: "<pid>.<n>".
std::optional<uint32_t> Prozess_Aus(std::string_view Rest)
{
    const char* const Ende = Rest.data() + Rest.size();
    uint32_t Prozess = 0;
    const auto Nummer = std::from_chars(Rest.data(), Ende, Prozess);
    if (Nummer.ec != std::errc() || Prozess == 0 || Nummer.ptr == Ende || *Nummer.ptr != '.')
        return std::nullopt;
    uint64_t Zufall = 0;
    const auto Zug = std::from_chars(Nummer.ptr + 1, Ende, Zufall);
    if (Zug.ec != std::errc() || Zug.ptr != Ende)
        return std::nullopt;
    return Prozess;
}

// A write reads at most this many entries of its folder in search of
// leftovers, and the next write into the folder goes on from there: a folder
// of any size costs each write about the same.
constexpr std::size_t Reste_Je_Schreiben = 256;

// Where the search goes on, for the last few folders written.
class TFortsetzungen {
public:
    // The names of the folder that begin with Anfang, from the next part of
    // its list. A search that began in the middle and came to the end goes
    // on at the beginning, so that a small folder is searched whole each time.
    std::vector<std::string> Weiterlesen(const TGriff& Ordner, const TDatei_Id& Id, const std::string& Anfang)
    {
        const std::lock_guard Gesperrt(Sperre_);
        uint64_t& Weiter = Fuer(Id);
        const bool In_Der_Mitte = Weiter != 0;
        TAntwort<TNamen_Teil> Teil = Ordner_Lesen(Ordner, Anfang, Weiter, Reste_Je_Schreiben);
        std::vector<std::string> Namen = std::move(Teil.Wert.Namen);
        Weiter = Teil.Fehlernummer ? 0 : Teil.Wert.Weiter;
        if (Teil.Fehlernummer == 0 && In_Der_Mitte && Weiter == 0) {
            Teil = Ordner_Lesen(Ordner, Anfang, 0, Reste_Je_Schreiben);
            Namen.insert(Namen.end(), std::make_move_iterator(Teil.Wert.Namen.begin()),
                         std::make_move_iterator(Teil.Wert.Namen.end()));
            Weiter = Teil.Fehlernummer ? 0 : Teil.Wert.Weiter;
        }
        return Namen;
    }
    void Vergessen()
    {
        const std::lock_guard Gesperrt(Sperre_);
        for (TEintrag& Eintrag : Eintraege_)
            Eintrag = TEintrag();
        Naechster_ = 0;
    }

private:
    uint64_t& Fuer(const TDatei_Id& Ordner)
    {
        for (TEintrag& Eintrag : Eintraege_)
            if (Eintrag.Benutzt && Eintrag.Ordner == Ordner)
                return Eintrag.Weiter;
        TEintrag& Neu = Eintraege_[Naechster_++ % std::size(Eintraege_)];
        Neu = {true, Ordner, 0};
        return Neu.Weiter;
    }

    struct TEintrag {
        bool Benutzt = false;
        TDatei_Id Ordner;
        uint64_t Weiter = 0;
    };
    std::mutex Sperre_;
    TEintrag Eintraege_[8];
    std::size_t Naechster_ = 0;
};

TFortsetzungen Fortsetzungen;

// Temporary files of this target that a killed writer of this machine left
// behind. Only this machine can tell whether the process that made one is
// gone; the files of other machines, and of processes that still run, are
// left alone.
void Reste_Entfernen(const TOrt& Ort)
{
    const TAntwort<TDatei_Info> Ordner = Datei_Info_Von(Ort.Ordner);
    if (Ordner.Fehlernummer != 0)
        return;
    const std::string Anfang = Ort.Name + ".~" + Rechnername() + ".";
    const std::vector<std::string> Namen = Fortsetzungen.Weiterlesen(Ort.Ordner, Ordner.Wert.Id, Anfang);
    const uint32_t Selbst = Prozessnummer();
    for (const std::string& Name : Namen) {
        const auto Prozess = Prozess_Aus(std::string_view(Name).substr(Anfang.size()));
        if (Prozess && *Prozess != Selbst && Prozess_Zustand(*Prozess) == TProzess_Zustand::Beendet)
            Entfernen(Ort.Ordner, Name);
    }
}

// Only the owner may give a file a time of his choice; whoever may write it
// may give it the time of now, and over SFTP not even that: writing the file
// has given it the time of the write already. An errno when even the owner's
// call failed; Gewaehlt tells whether the file has the chosen time.
int Zeit_Setzen_Als_Schreiber(const TGriff& Datei, std::time_t Dateizeit, bool& Gewaehlt)
{
    const int Fehlernummer = Zeit_Setzen(Datei, Dateizeit);
    Gewaehlt = Fehlernummer == 0;
    if (Gewaehlt)
        return 0;
    if (Fehlernummer != EPERM && Fehlernummer != EACCES)
        return Fehlernummer;
    Zeit_Jetzt_Setzen(Datei);
    return 0;
}

TDatei_Ergebnis Gestempelt_Schliessen(TGriff& Datei)
{
    if (const int Fehlernummer = Schritt_Tun(TSchreib_Schritt::Vor_Ort_Schliessen_Gestempelt,
                                             [&] { return Datei.Schliessen(); }))
        return Fehlschlag(C::Schliessen, S::Vor_Ort_Schliessen_Gestempelt, Fehlernummer);
    return {};
}

// A file whose time the writer could not choose has the time of its write,
// which is the stamp's own two-second step unless the write took until the
// next one, or the clock of the share's server is not the writer's. Then the
// record takes the file's own step as its stamp, written over the old one
// through the handle whose time was set; that write gives the file the time
// of now once more, which a second round finds in the same step. A share that
// moves the time when the file is closed is met in the next round, through a
// handle opened again, on the same file only.
TDatei_Ergebnis Stempel_Nachziehen(const TOrt& Ort, TGriff& Datei, const TDatei_Id& Id, int32_t& Stempel)
{
    for (int Runde = 0; Runde < 3; ++Runde) {
        if (!Datei.Offen())
            if (const auto Ergebnis = Wieder_Oeffnen(Ort, Ort.Name, Id, Datei, S::Vor_Ort_Oeffnen); !Gelungen(Ergebnis))
                return Ergebnis;
        const TAntwort<TDatei_Info> Info = Datei_Info_Von(Datei);
        if (Info.Fehlernummer)
            return Fehlschlag(C::Zeit_Setzen, S::Vor_Ort_Stempel_Nachziehen, Info.Fehlernummer);
        const std::optional<int32_t> Dateistempel = Dos_Zeit_Von(Info.Wert.Geaendert);
        if (!Dateistempel)
            return Fehlschlag(C::Zeit_Setzen, S::Vor_Ort_Stempel_Nachziehen);
        if (*Dateistempel != Stempel) {
            Stempel = *Dateistempel;
            std::array<uint8_t, Zeit_Groesse> Bytes;
            Zeit_Schreiben(Bytes, Stempel);
            if (const int Fehlernummer = Schreiben_An(Datei, Zeit_Stelle, Bytes))
                return Fehlschlag(C::Schreiben, S::Vor_Ort_Stempel_Nachziehen, Fehlernummer);
            continue;
        }
        if (const auto Ergebnis = Gestempelt_Schliessen(Datei); !Gelungen(Ergebnis))
            return Ergebnis;
        if (Stempel_Der_Datei(Ort, Ort.Name, Id) == Stempel)
            return {};
    }
    return Fehlschlag(C::Zeit_Setzen, S::Vor_Ort_Zeit_Pruefen);
}

// A client of an SMB share renames over a file by deleting it first, which
// the server refuses while the partner's poll has the file open: EEXIST. A
// poll is over within milliseconds.
int Umbenennen_Ueber(const TOrt& Ort, const std::string& Temp, bool Ziel_Vorhanden)
{
    for (int Pause_ms = 5;; Pause_ms *= 2) {
        const int Fehlernummer = Schritt_Tun(TSchreib_Schritt::Umbenennen, [&] {
            return Ziel_Vorhanden ? Ersetzen(Ort.Ordner, Temp, Ort.Name) : Umbenennen(Ort.Ordner, Temp, Ort.Name);
        });
        if (Fehlernummer != EEXIST || Pause_ms > 160)
            return Fehlernummer;
        std::this_thread::sleep_for(std::chrono::milliseconds(Pause_ms));
    }
}

// The new file takes the owner, group and rights of the one it replaces,
// without set-id and sticky bits, which no save file needs and which would
// make a file that a partner planted a program of the writer's. Only root may
// give a file to another owner, and only a member of a group to that group: a
// writer that cannot gets an errno and writes in place instead.
int Besitz_Uebernehmen(const TGriff& Datei, const TDatei_Info& Neu, const TDatei_Info& Ziel)
{
    const uint32_t Rechte = Ziel.Rechte & 0777;
    if (Neu.Besitzer != Ziel.Besitzer || Neu.Gruppe != Ziel.Gruppe) {
        if (const int Fehlernummer = Schritt_Tun(TSchreib_Schritt::Besitzer_Setzen,
                                                 [&] { return Besitz_Setzen(Datei, Ziel.Besitzer, Ziel.Gruppe); }))
            return Fehlernummer;
    } else if (Neu.Rechte == Rechte) {
        return 0;
    }
    return Rechte_Setzen(Datei, Rechte);
}

// An access ACL that names further users or groups goes with the file too:
// without it, those would be shut out, and the group bits taken over, which
// are the ACL's mask, would give the file's own group what the ACL gave only
// to them. Setting the ACL sets the mode's bits from it as well, which must
// then be the old file's. An errno where the ACL cannot be read or given to
// the new file, -1 where the bits differ then: the write goes in place.
int Zugriffsliste_Uebernehmen(const TOrt& Ort, const TGriff& Datei, const TDatei_Info& Ziel)
{
    const TAntwort<std::vector<uint8_t>> Liste = Zugriffsliste_Lesen(Ort.Ordner, Ort.Name, Ziel.Id);
    if (Liste.Fehlernummer != 0 || Liste.Wert.empty())
        return Liste.Fehlernummer;
    if (const int Fehlernummer = Schritt_Tun(TSchreib_Schritt::Zugriffsliste_Setzen,
                                             [&] { return Zugriffsliste_Setzen(Datei, Liste.Wert); }))
        return Fehlernummer;
    const TAntwort<TDatei_Info> Neu = Datei_Info_Von(Datei);
    if (Neu.Fehlernummer != 0)
        return Neu.Fehlernummer;
    return (Neu.Wert.Rechte & 0777) == (Ziel.Rechte & 0777) ? 0 : -1;
}

// What stands at the file's name when the write begins.
struct TZiel {
    bool Vorhanden = false;
    TDatei_Info Eintrag;
    // A file of its own: a regular file with no other name, whose owner,
    // group and rights a save keeps and which it may write in place. A link,
    // a pipe or a file that has another name elsewhere is none: it may stand
    // for any file of the writer's.
    bool Eigene_Datei() const { return Vorhanden && Eintrag.Art == TEintrag_Art::Datei && Eintrag.Verweise == 1; }
};

// What the atomic way gives: its result, or, where the folder or the
// target's owner refused it for lack of rights (or a share the rename over a
// file its partner holds open) and there is a target to write in place
// instead, that refusal with Vor_Ort.
struct TAtomarer_Weg {
    TDatei_Ergebnis Ergebnis;
    bool Vor_Ort = false;
};

TAtomarer_Weg Atomar_Schreiben(const TOrt& Ort, const TZiel& Ziel, std::span<const uint8_t> Daten,
                               std::time_t Dateizeit)
{
    const auto Verweigert_Mit = [&Ziel](TDatei_Ergebnis Ergebnis) {
        return TAtomarer_Weg{Ergebnis, Ziel.Vorhanden && Fehlende_Rechte(Ergebnis.Fehlernummer)};
    };
    // Leftovers come from this way alone; a write in place makes none.
    Reste_Entfernen(Ort);
    TTemp_Datei Temp(Ort);
    if (const int Fehlernummer = Schritt_Tun(TSchreib_Schritt::Erstellen, [&] { return Temp.Anlegen(); }))
        return Verweigert_Mit(Fehlschlag(C::Erstellen, S::Erstellen, Fehlernummer));
    if (Ziel.Eigene_Datei()) {
        if (const int Fehlernummer = Besitz_Uebernehmen(Temp.Datei, Temp.Info, Ziel.Eintrag))
            return {Fehlschlag(C::Erstellen, S::Besitzer_Setzen, Fehlernummer), true};
        if (const int Fehlernummer = Zugriffsliste_Uebernehmen(Ort, Temp.Datei, Ziel.Eintrag))
            return {Fehlschlag(C::Erstellen, S::Zugriffsliste_Setzen, Fehlernummer < 0 ? 0 : Fehlernummer), true};
    }
    if (const int Fehlernummer = Schritt_Tun(TSchreib_Schritt::Schreiben,
                                             [&] { return Schreiben_An(Temp.Datei, 0, Daten); }))
        return {Fehlschlag(C::Schreiben, S::Schreiben, Fehlernummer)};
    if (const int Fehlernummer = Schritt_Tun(TSchreib_Schritt::Schliessen, [&] { return Temp.Datei.Schliessen(); }))
        return {Fehlschlag(C::Schliessen, S::Schliessen, Fehlernummer)};
    if (const int Fehlernummer = Schreib_Schritt_Pruefen(TSchreib_Schritt::Oeffnen))
        return {Fehlschlag(C::Oeffnen, S::Oeffnen, Fehlernummer)};
    if (const auto Ergebnis = Wieder_Oeffnen(Ort, Temp.Name(), Temp.Info.Id, Temp.Datei, S::Oeffnen);
        !Gelungen(Ergebnis))
        return {Ergebnis};
    if (const int Fehlernummer = Schritt_Tun(TSchreib_Schritt::Zeit_Setzen,
                                             [&] { return Zeit_Setzen(Temp.Datei, Dateizeit); }))
        return {Fehlschlag(C::Zeit_Setzen, S::Zeit_Setzen, Fehlernummer)};
    if (const int Fehlernummer = Schritt_Tun(TSchreib_Schritt::Schliessen_Gestempelt,
                                             [&] { return Temp.Datei.Schliessen(); }))
        return {Fehlschlag(C::Schliessen, S::Schliessen_Gestempelt, Fehlernummer)};
    // Checked before the rename, so that a time that did not stick leaves the
    // old record in place. The rename moves the name, not the file: the times
    // found here are the target's afterwards.
    if (Stempel_Der_Datei(Ort, Temp.Name(), Temp.Info.Id) != Zeit_Lesen(Daten))
        return {Fehlschlag(C::Zeit_Setzen, S::Zeit_Pruefen)};
    // A rename that the share still refuses after that leaves the file to be
    // written in place.
    if (const int Fehlernummer = Umbenennen_Ueber(Ort, Temp.Name(), Ziel.Vorhanden)) {
        const TDatei_Ergebnis Ergebnis = Fehlschlag(C::Schreiben, S::Umbenennen, Fehlernummer);
        return Ziel.Vorhanden && Fehlernummer == EEXIST ? TAtomarer_Weg{Ergebnis, true} : Verweigert_Mit(Ergebnis);
    }
    Temp.Behalten();
    // Whoever may write the folder may have put something else at the
    // temporary name after the check: then the rename has moved that into the
    // save's place, and the record is not saved.
    const TAntwort<TDatei_Info> Gespeichert = Eintrag_Info(Ort.Ordner, Ort.Name);
    if (Gespeichert.Fehlernummer == 0 && Gespeichert.Wert.Id != Temp.Info.Id)
        return {Fehlschlag(C::Schreiben, S::Umbenannt_Pruefen)};
    return {};
}

// The write of the old program: empty the file, write, close, reopen and set
// the time. A reader in between finds an empty or unstamped file, and a
// failure or a crash leaves it so. Every step is on the file found at the
// start: whatever took its name since is left alone.
TDatei_Ergebnis Vor_Ort_Schreiben(const TOrt& Ort, const TDatei_Id& Id, std::span<const uint8_t> Daten,
                                  std::time_t Dateizeit, int32_t& Stempel)
{
    TGriff Datei;
    // Opened without emptying and without waiting for a pipe, and not through
    // a link: emptied only once it is known to be that file, with no other
    // name. For reading too, as the reopen below opens it anyway: smbnetfs
    // empties a file opened only for writing not at all, after seconds.
    const int Geleert = Schritt_Tun(TSchreib_Schritt::Vor_Ort_Leeren, [&] {
        TAntwort<TGriff> Geoeffnet = Datei_Oeffnen(Ort.Ordner, Ort.Name, TZugriff::Lesen_Schreiben);
        if (Geoeffnet.Fehlernummer)
            return Geoeffnet.Fehlernummer;
        Datei = std::move(Geoeffnet.Wert);
        const TAntwort<TDatei_Info> Info = Datei_Info_Von(Datei);
        if (Info.Fehlernummer)
            return Info.Fehlernummer;
        if (Info.Wert.Art != TEintrag_Art::Datei || Info.Wert.Verweise != 1 || Info.Wert.Id != Id)
            return -1;
        return Leeren(Datei);
    });
    if (Geleert)
        return Fehlschlag(C::Erstellen, S::Vor_Ort_Leeren, Geleert < 0 ? 0 : Geleert);
    if (const int Fehlernummer = Schritt_Tun(TSchreib_Schritt::Vor_Ort_Schreiben,
                                             [&] { return Schreiben_An(Datei, 0, Daten); }))
        return Fehlschlag(C::Schreiben, S::Vor_Ort_Schreiben, Fehlernummer);
    if (const int Fehlernummer = Schritt_Tun(TSchreib_Schritt::Vor_Ort_Schliessen, [&] { return Datei.Schliessen(); }))
        return Fehlschlag(C::Schliessen, S::Vor_Ort_Schliessen, Fehlernummer);
    // Reopened for the time, which a network file system sets on the close of
    // a written file otherwise.
    if (const int Fehlernummer = Schreib_Schritt_Pruefen(TSchreib_Schritt::Vor_Ort_Oeffnen))
        return Fehlschlag(C::Oeffnen, S::Vor_Ort_Oeffnen, Fehlernummer);
    if (const auto Ergebnis = Wieder_Oeffnen(Ort, Ort.Name, Id, Datei, S::Vor_Ort_Oeffnen); !Gelungen(Ergebnis))
        return Ergebnis;
    bool Gewaehlt = false;
    if (const int Fehlernummer = Schritt_Tun(TSchreib_Schritt::Vor_Ort_Zeit_Setzen,
                                             [&] { return Zeit_Setzen_Als_Schreiber(Datei, Dateizeit, Gewaehlt); }))
        return Fehlschlag(C::Zeit_Setzen, S::Vor_Ort_Zeit_Setzen, Fehlernummer);
    if (!Gewaehlt)
        return Stempel_Nachziehen(Ort, Datei, Id, Stempel);
    if (const auto Ergebnis = Gestempelt_Schliessen(Datei); !Gelungen(Ergebnis))
        return Ergebnis;
    if (Stempel_Der_Datei(Ort, Ort.Name, Id) != Stempel)
        return Fehlschlag(C::Zeit_Setzen, S::Vor_Ort_Zeit_Pruefen);
    return {};
}

// The file of the last save to a share that sends it to its server later.
class TEigene_Kopie {
public:
    void Merken(const std::string& Pfad, const std::optional<TDatei_Id>& Id)
    {
        const std::lock_guard Gesperrt(Sperre_);
        if (Id)
            Gemerkt_ = {Pfad, *Id};
        else if (Gemerkt_ && Gemerkt_->first == Pfad)
            Gemerkt_.reset();
    }
    std::optional<TDatei_Id> Von(const std::string& Pfad)
    {
        const std::lock_guard Gesperrt(Sperre_);
        if (!Gemerkt_ || Gemerkt_->first != Pfad)
            return std::nullopt;
        return Gemerkt_->second;
    }
    void Vergessen()
    {
        const std::lock_guard Gesperrt(Sperre_);
        Gemerkt_.reset();
    }

private:
    std::mutex Sperre_;
    std::optional<std::pair<std::string, TDatei_Id>> Gemerkt_;
};

TEigene_Kopie Eigene_Kopie;

// What a save left at the name. A look-up asks the client's cache, not the
// server, and does not make davfs2 wait longer before sending, as an open
// does.
std::optional<TDatei_Id> Datei_Am_Namen(const TOrt& Ort)
{
    const TAntwort<TDatei_Info> Info = Eintrag_Info(Ort.Ordner, Ort.Name);
    if (Info.Fehlernummer != 0)
        return std::nullopt;
    return Info.Wert.Id;
}

using Millisekunden = std::chrono::milliseconds;

// How far the precise clock is into the two-second step that begins at
// Dateizeit.
Millisekunden Im_Schritt(std::time_t Dateizeit)
{
    using namespace std::chrono;
    const auto Jetzt = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    return Jetzt - duration_cast<milliseconds>(seconds(Dateizeit));
}

// Whether Dateizeit is the step the clock is in: the writer stamps now. A
// stamp's second comes from time(), which may lag the precise clock by a
// tick of the kernel.
bool Stempel_Von_Jetzt(std::time_t Dateizeit)
{
    using namespace std::chrono;
    constexpr Millisekunden Zwei_Sekunden_Und_Ein_Tick{2050};
    const Millisekunden Vergangen = Im_Schritt(Dateizeit);
    return Vergangen >= 0s && Vergangen < Zwei_Sekunden_Und_Ein_Tick;
}

// Until the clock has left the step that begins at Dateizeit. The stamp's
// second comes from time(), which may lag the precise clock by a tick of the
// kernel: the step has passed once time() says so.
void Schritt_Verstreichen_Lassen(std::time_t Dateizeit)
{
    using namespace std::chrono;
    if (const Millisekunden Vergangen = Im_Schritt(Dateizeit); Vergangen >= 0s && Vergangen < 2s)
        std::this_thread::sleep_for(2s - Vergangen);
    while (Zeitstempel_Jetzt().Dateizeit == Dateizeit)
        std::this_thread::sleep_for(1ms);
}

// Where the server stamps the upload (docs/Netzwerk.md#a-save-stamped-by-the-server):
// true when the stamp of now was to be saved in the last half second of its
// step, or after it, and the step has passed since.
bool Naechsten_Schritt_Abwarten(std::time_t Dateizeit)
{
    using namespace std::chrono;
    constexpr Millisekunden Reserve{500};
    if (Im_Schritt(Dateizeit) < 2s - Reserve)
        return false;
    Schritt_Verstreichen_Lassen(Dateizeit);
    return true;
}

// A record that waited for a later step, given the stamp of that step in a
// copy, at which Daten then looks.
void Neu_Stempeln(std::vector<uint8_t>& Kopie, std::span<const uint8_t>& Daten, std::time_t& Dateizeit)
{
    const TZeitstempel Stempel = Zeitstempel_Jetzt();
    Kopie.assign(Daten.begin(), Daten.end());
    Zeit_Schreiben(Kopie, Stempel.Dos);
    Daten = Kopie;
    Dateizeit = Stempel.Dateizeit;
}

TSchreib_Ergebnis Datensatz_Ablegen(const TOrt& Ort, std::span<const uint8_t> Daten, std::time_t Dateizeit,
                                    bool Eigener_Schritt)
{
    const auto Mit_Stempel = [&Daten](const TDatei_Ergebnis& Ergebnis) {
        return TSchreib_Ergebnis{Ergebnis, Zeit_Lesen(Daten)};
    };
    // The entry itself, not what a link there points to. A link is no file
    // whose rights count: the save replaces it.
    TZiel Ziel;
    const TAntwort<TDatei_Info> Eintrag = Eintrag_Info(Ort.Ordner, Ort.Name);
    Ziel.Vorhanden = Eintrag.Fehlernummer == 0;
    Ziel.Eintrag = Eintrag.Wert;
    const TEintrag_Art Art = Ziel.Eintrag.Art;
    if (Ziel.Vorhanden
        && (Art == TEintrag_Art::Ordner
            || (Art != TEintrag_Art::Verweis && !Eintrag_Beschreibbar(Ort.Ordner, Ort.Name))))
        return Mit_Stempel(Fehlschlag(C::Erstellen, S::Ziel_Pruefen));
    // A sync tool (Syncthing) tells a changed file by its time and size, and
    // every record of a kind has the same size: a save of the stamp of now in
    // the step of the record it replaces, a quick answer to the partner's
    // move, would never be sent. It waits for the next step. A link or a pipe
    // in the file's place holds no record: it is replaced at once.
    std::vector<uint8_t> Neu_Gestempelt;
    if (Eigener_Schritt && Ziel.Vorhanden && Art == TEintrag_Art::Datei && Ziel.Eintrag.Geaendert == Dateizeit
        && Stempel_Von_Jetzt(Dateizeit)) {
        Schritt_Verstreichen_Lassen(Dateizeit);
        Neu_Stempeln(Neu_Gestempelt, Daten, Dateizeit);
    }
    // Where other machines' readers would find no file while the replace
    // runs, the file of one's own is written in place instead: a reader then
    // meets the emptied or unstamped file for a moment, as it does with a
    // partner that writes in place, and never a missing one.
    if (!Ziel.Eigene_Datei() || Ersetzen_Fuer_Leser_Atomar(Ort.Ordner, Ziel.Eintrag.Id)) {
        const TAtomarer_Weg Weg = Atomar_Schreiben(Ort, Ziel, Daten, Dateizeit);
        if (!Weg.Vor_Ort)
            return Mit_Stempel(Weg.Ergebnis);
        // A link, a pipe or a file of two names is written in place by nobody.
        if (!Ziel.Eigene_Datei())
            return Mit_Stempel({C::Erstellen, Weg.Ergebnis.Fehlernummer, Weg.Ergebnis.Schritt});
    }
    TSchreib_Ergebnis Ergebnis;
    Ergebnis.Stempel = Zeit_Lesen(Daten);
    static_cast<TDatei_Ergebnis&>(Ergebnis) = Vor_Ort_Schreiben(Ort, Ziel.Eintrag.Id, Daten, Dateizeit,
                                                                Ergebnis.Stempel);
    return Ergebnis;
}

}

std::string_view Schritt_Name(TDatei_Schritt Schritt)
{
    switch (Schritt) {
    case S::Keiner: return "Keiner";
    case S::Ordner_Oeffnen: return "Ordner_Oeffnen";
    case S::Ziel_Pruefen: return "Ziel_Pruefen";
    case S::Erstellen: return "Erstellen";
    case S::Besitzer_Setzen: return "Besitzer_Setzen";
    case S::Zugriffsliste_Setzen: return "Zugriffsliste_Setzen";
    case S::Schreiben: return "Schreiben";
    case S::Schliessen: return "Schliessen";
    case S::Oeffnen: return "Oeffnen";
    case S::Zeit_Setzen: return "Zeit_Setzen";
    case S::Schliessen_Gestempelt: return "Schliessen_Gestempelt";
    case S::Zeit_Pruefen: return "Zeit_Pruefen";
    case S::Umbenennen: return "Umbenennen";
    case S::Umbenannt_Pruefen: return "Umbenannt_Pruefen";
    case S::Vor_Ort_Leeren: return "Vor_Ort_Leeren";
    case S::Vor_Ort_Schreiben: return "Vor_Ort_Schreiben";
    case S::Vor_Ort_Schliessen: return "Vor_Ort_Schliessen";
    case S::Vor_Ort_Oeffnen: return "Vor_Ort_Oeffnen";
    case S::Vor_Ort_Zeit_Setzen: return "Vor_Ort_Zeit_Setzen";
    case S::Vor_Ort_Stempel_Nachziehen: return "Vor_Ort_Stempel_Nachziehen";
    case S::Vor_Ort_Schliessen_Gestempelt: return "Vor_Ort_Schliessen_Gestempelt";
    case S::Vor_Ort_Zeit_Pruefen: return "Vor_Ort_Zeit_Pruefen";
    case S::Lese_Oeffnen: return "Lese_Oeffnen";
    case S::Lesen: return "Lesen";
    case S::Lese_Schliessen: return "Lese_Schliessen";
    case S::Zeit_Vergleichen: return "Zeit_Vergleichen";
    case S::Satz_Pruefen: return "Satz_Pruefen";
    }
    return "?";
}

TSchreib_Ergebnis Datensatz_Schreiben(const std::string& Pfad, std::span<const uint8_t> Daten, std::time_t Dateizeit,
                                      bool Eigener_Schritt)
{
    TOrt Ort;
    int Fehlernummer = 0;
    if (!Benennt_Datei(Pfad) || (Fehlernummer = Ort_Oeffnen(Pfad, Ort)) != 0 || Ort.Name.empty()) {
        Eigene_Kopie.Merken(Pfad, std::nullopt);
        return {Fehlschlag(C::Erstellen, S::Ordner_Oeffnen, Fehlernummer), Zeit_Lesen(Daten)};
    }
    const bool Spaeter_Hochgeladen = Laedt_Spaeter_Hoch(Ort.Ordner);
    std::vector<uint8_t> Neu_Gestempelt;
    if (Spaeter_Hochgeladen && Naechsten_Schritt_Abwarten(Dateizeit))
        Neu_Stempeln(Neu_Gestempelt, Daten, Dateizeit);
    const TSchreib_Ergebnis Ergebnis = Datensatz_Ablegen(Ort, Daten, Dateizeit, Eigener_Schritt);
    Eigene_Kopie.Merken(Pfad, Gelungen(Ergebnis) && Spaeter_Hochgeladen ? Datei_Am_Namen(Ort) : std::nullopt);
    return Ergebnis;
}

TDatei_Ergebnis Datensatz_Lesen(const std::string& Pfad, std::span<uint8_t> Puffer)
{
    // A pipe in the file's place cannot stall the game.
    if (!Benennt_Datei(Pfad))
        return Fehlschlag(C::Oeffnen, S::Lese_Oeffnen);
    TAntwort<TGriff> Datei = Datei_Oeffnen_Zum_Lesen(Pfad);
    if (Datei.Fehlernummer)
        return Fehlschlag(C::Oeffnen, S::Lese_Oeffnen, Datei.Fehlernummer);
    if (const TAntwort<TDatei_Info> Info = Datei_Info_Von(Datei.Wert); Info.Fehlernummer)
        return Fehlschlag(C::Oeffnen, S::Lese_Oeffnen, Info.Fehlernummer);
    else if (Info.Wert.Art != TEintrag_Art::Datei)
        return Fehlschlag(C::Oeffnen, S::Lese_Oeffnen);
    if (const int Fehlernummer = Lesen_Vom_Anfang(Datei.Wert, Puffer))
        return Fehlschlag(C::Lesen, S::Lesen, Fehlernummer);
    // The time of the file that was read, not of whatever the path names later.
    const TAntwort<TDatei_Info> Gelesen = Datei_Info_Von(Datei.Wert);
    if (const int Fehlernummer = Datei.Wert.Schliessen())
        return Fehlschlag(C::Schliessen, S::Lese_Schliessen, Fehlernummer);
    if (Gelesen.Fehlernummer)
        return Fehlschlag(C::Geaendert, S::Zeit_Vergleichen, Gelesen.Fehlernummer);
    if (!Stempel_Passt(Zeit_Lesen(Puffer), Gelesen.Wert.Geaendert))
        return Fehlschlag(C::Geaendert, S::Zeit_Vergleichen);
    return {};
}

namespace {

// The file at Pfad, when it names one at all.
std::optional<TDatei_Info> Info_Am_Pfad(const std::string& Pfad)
{
    if (!Benennt_Datei(Pfad))
        return std::nullopt;
    const TAntwort<TDatei_Info> Info = Pfad_Info(Pfad);
    if (Info.Fehlernummer != 0)
        return std::nullopt;
    return Info.Wert;
}

}

bool Stempel_Gehalten(const std::string& Pfad, int32_t Stempel)
{
    const std::optional<TDatei_Info> Info = Info_Am_Pfad(Pfad);
    return Info && Dos_Zeit_Von(Info->Geaendert) == Stempel;
}

TZeitstempel Zeitstempel_Aus(std::time_t Zeit)
{
    // The stamp's own two-second step, so that the file's time is the stamp
    // exactly and not up to a second after it.
    Zeit -= (Zeit % 2 + 2) % 2;
    return {Dos_Zeit_Von(Zeit).value_or(0), Zeit};
}

TZeitstempel Zeitstempel_Jetzt()
{
    return Zeitstempel_Aus(std::time(nullptr));
}

int32_t Dos_Zeit_Jetzt()
{
    return Zeitstempel_Jetzt().Dos;
}

bool Eigene_Kopie_Zurueckgehalten(const std::string& Pfad)
{
    const std::optional<TDatei_Id> Gespeichert = Eigene_Kopie.Von(Pfad);
    if (!Gespeichert)
        return false;
    const TAntwort<TDatei_Info> Info = Pfad_Info(Pfad);
    return Info.Fehlernummer == 0 && Info.Wert.Id == *Gespeichert;
}

bool Datei_Existiert(const std::string& Pfad)
{
    const std::optional<TDatei_Info> Info = Info_Am_Pfad(Pfad);
    return Info && Info->Art != TEintrag_Art::Ordner;
}

bool Verzeichnis_Existiert(const std::string& Pfad)
{
    const std::optional<TDatei_Info> Info = Info_Am_Pfad(Pfad);
    return Info && Info->Art == TEintrag_Art::Ordner;
}

void Dateidienste_Vergessen()
{
    Fortsetzungen.Vergessen();
    Eigene_Kopie.Vergessen();
    Dateisystem_Vergessen();
}
