#include "Dateidienste.h"

#include "Datensatz.h"
#include "Dateisystem.h"
#include "DosZeit.h"
#include "Schreib_Schritte.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// Every decision of the stamped write and the verified read, for every
// platform; the system calls are in the layer below (Dateisystem.h).

namespace {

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
    return Ordner_Oeffnen(Mit_Ordner ? Pfad.substr(0, Trenner + 1) : std::string(), Ort.Ordner);
}

// A non-zero errno when the test seam refuses the step.
int Verweigert(TSchreib_Schritt Schritt)
{
    return Schreib_Schritt_Pruefen(Schritt);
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

// The entry's last-modified time as a stamp, when the entry is the file Id.
std::optional<int32_t> Stempel_Der_Datei(const TOrt& Ort, const std::string& Name, const TDatei_Id& Id)
{
    TDatei_Info Info;
    if (Eintrag_Info(Ort.Ordner, Name, Info) != 0 || Info.Id != Id)
        return std::nullopt;
    return Dos_Zeit_Von(Info.Geaendert);
}

// Opens the entry once more and keeps the handle only when it is the file Id:
// meanwhile someone who may write the folder may have put another file, a
// link or a pipe at that name. A failed open gives its errno, another file -1.
int Wieder_Oeffnen(const TOrt& Ort, const std::string& Name, const TDatei_Id& Id, TGriff& Datei)
{
    if (const int Fehlernummer = Datei_Oeffnen(Ort.Ordner, Name, TZugriff::Lesen_Schreiben, Datei))
        return Fehlernummer;
    TDatei_Info Info;
    if (Datei_Info_Von(Datei, Info) != 0 || Info.Id != Id) {
        Datei.Schliessen();
        return -1;
    }
    return 0;
}

// Unique among the processes of this machine and, through the host name,
// among the machines that share a network folder; the random part keeps a
// partner from planting the next names beforehand.
std::string Temp_Name(const std::string& Name)
{
    static std::atomic<uint64_t> Zaehler{0};
    uint64_t Zufall = 0;
    Zufall_Fuellen(reinterpret_cast<uint8_t*>(&Zufall), sizeof Zufall);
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
        TDatei_Info Eintrag;
        if (Angelegt_ && !Behalten_ && Eintrag_Info(Ort_.Ordner, Name_, Eintrag) == 0 && Eintrag.Id == Info.Id)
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
            Fehlernummer = Datei_Anlegen(Ort_.Ordner, Name_, Datei);
        }
        // Without its status the file cannot be told from what may take its
        // name later: it goes at once.
        if (Fehlernummer == 0 && (Fehlernummer = Datei_Info_Von(Datei, Info)) != 0) {
            Datei.Schliessen();
            Entfernen(Ort_.Ordner, Name_);
        }
        Angelegt_ = Fehlernummer == 0;
        return Fehlernummer;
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
    uint64_t& Fuer(const TDatei_Id& Ordner)
    {
        for (TEintrag& Eintrag : Eintraege_)
            if (Eintrag.Benutzt && Eintrag.Ordner == Ordner)
                return Eintrag.Weiter;
        TEintrag& Neu = Eintraege_[Naechster_++ % std::size(Eintraege_)];
        Neu = {true, Ordner, 0};
        return Neu.Weiter;
    }

private:
    struct TEintrag {
        bool Benutzt = false;
        TDatei_Id Ordner;
        uint64_t Weiter = 0;
    };
    TEintrag Eintraege_[8];
    std::size_t Naechster_ = 0;
};

// Temporary files of this target that a killed writer of this machine left
// behind. Only this machine can tell whether the process that made one is
// gone; the files of other machines, and of processes that still run, are
// left alone.
void Reste_Entfernen(const TOrt& Ort)
{
    static std::mutex Sperre;
    static TFortsetzungen Fortsetzungen;
    TDatei_Info Ordner;
    if (Datei_Info_Von(Ort.Ordner, Ordner) != 0)
        return;
    const std::string Anfang = Ort.Name + ".~" + Rechnername() + ".";
    std::vector<std::string> Namen;
    {
        const std::lock_guard Gesperrt(Sperre);
        uint64_t& Weiter = Fortsetzungen.Fuer(Ordner.Id);
        // A search that began in the middle and came to the end goes on at
        // the beginning, so that a small folder is searched whole every time.
        const bool In_Der_Mitte = Weiter != 0;
        if (Ordner_Lesen(Ort.Ordner, Anfang, Weiter, Reste_Je_Schreiben, Namen) != 0)
            Weiter = 0;
        else if (In_Der_Mitte && Weiter == 0 && Ordner_Lesen(Ort.Ordner, Anfang, Weiter, Reste_Je_Schreiben, Namen))
            Weiter = 0;
    }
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

int Gestempelt_Schliessen(TGriff& Datei)
{
    if (const int Fehlernummer = Verweigert(TSchreib_Schritt::Vor_Ort_Schliessen_Gestempelt))
        return Fehlernummer;
    return Datei.Schliessen();
}

// A file whose time the writer could not choose has the time of its write,
// which is the stamp's own two-second step unless the write took until the
// next one, or the clock of the share's server is not the writer's. Then the
// record takes the file's own step as its stamp, written over the old one
// through the handle whose time was set; that write gives the file the time
// of now once more, which a second round finds in the same step. A share that
// moves the time when the file is closed is met in the next round, through a
// handle opened again, on the same file only.
TFehler_Code Stempel_Nachziehen(const TOrt& Ort, TGriff& Datei, const TDatei_Id& Id, int32_t& Stempel)
{
    for (int Runde = 0; Runde < 3; ++Runde) {
        if (!Datei.Offen()) {
            const int Fehlernummer = Wieder_Oeffnen(Ort, Ort.Name, Id, Datei);
            if (Fehlernummer)
                return Fehlernummer < 0 ? TFehler_Code::Zeit_Setzen : TFehler_Code::Oeffnen;
        }
        TDatei_Info Info;
        const std::optional<int32_t> Dateistempel = Datei_Info_Von(Datei, Info) == 0 ? Dos_Zeit_Von(Info.Geaendert)
                                                                                     : std::nullopt;
        if (!Dateistempel)
            return TFehler_Code::Zeit_Setzen;
        if (*Dateistempel != Stempel) {
            Stempel = *Dateistempel;
            uint8_t Bytes[4];
            Zeit_Schreiben(Bytes, Stempel);
            if (Schreiben_An(Datei, 0, Bytes, sizeof Bytes) != 0)
                return TFehler_Code::Schreiben;
            continue;
        }
        if (Gestempelt_Schliessen(Datei))
            return TFehler_Code::Schliessen;
        if (Stempel_Der_Datei(Ort, Ort.Name, Id) == Stempel)
            return TFehler_Code::Kein;
    }
    return TFehler_Code::Zeit_Setzen;
}

// A client of an SMB share renames over a file by deleting it first, which
// the server refuses while the partner's poll has the file open: EEXIST. A
// poll is over within milliseconds.
int Umbenennen_Ueber(const TOrt& Ort, const std::string& Temp, bool Ziel_Vorhanden)
{
    for (int Pause_ms = 5;; Pause_ms *= 2) {
        int Fehlernummer = Verweigert(TSchreib_Schritt::Umbenennen);
        if (Fehlernummer == 0)
            Fehlernummer = Ziel_Vorhanden ? Ersetzen(Ort.Ordner, Temp, Ort.Name)
                                          : Umbenennen(Ort.Ordner, Temp, Ort.Name);
        if (Fehlernummer != EEXIST || Pause_ms > 160)
            return Fehlernummer;
        std::this_thread::sleep_for(std::chrono::milliseconds(Pause_ms));
    }
}

// The new file takes the owner, group and rights of the one it replaces,
// without set-id and sticky bits, which no save file needs and which would
// make a file that a partner planted a program of the writer's. Only root may
// give a file to another owner, and only a member of a group to that group: a
// writer that cannot gets false and writes in place instead.
bool Besitz_Uebernehmen(const TGriff& Datei, const TDatei_Info& Neu, const TDatei_Info& Ziel)
{
    const uint32_t Rechte = Ziel.Rechte & 0777;
    if (Neu.Besitzer != Ziel.Besitzer || Neu.Gruppe != Ziel.Gruppe) {
        if (Verweigert(TSchreib_Schritt::Besitzer_Setzen) || Besitz_Setzen(Datei, Ziel.Besitzer, Ziel.Gruppe) != 0)
            return false;
    } else if (Neu.Rechte == Rechte) {
        return true;
    }
    return Rechte_Setzen(Datei, Rechte) == 0;
}

// An access ACL that names further users or groups goes with the file too:
// without it, those would be shut out, and the group bits taken over, which
// are the ACL's mask, would give the file's own group what the ACL gave only
// to them. Setting the ACL sets the mode's bits from it as well, which must
// then be the old file's. Where the ACL cannot be read or given to the new
// file, false: the write goes in place.
bool Zugriffsliste_Uebernehmen(const TOrt& Ort, const TGriff& Datei, const TDatei_Info& Ziel)
{
    std::vector<uint8_t> Liste;
    if (Zugriffsliste_Lesen(Ort.Ordner, Ort.Name, Ziel.Id, Liste) != 0)
        return false;
    if (Liste.empty())
        return true;
    TDatei_Info Neu;
    return Verweigert(TSchreib_Schritt::Zugriffsliste_Setzen) == 0 && Zugriffsliste_Setzen(Datei, Liste) == 0
        && Datei_Info_Von(Datei, Neu) == 0 && (Neu.Rechte & 0777) == (Ziel.Rechte & 0777);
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

// The atomic way. Nothing when the folder or the target's owner refuses it
// for lack of rights and there is a target to write in place instead.
std::optional<TFehler_Code> Atomar_Schreiben(const TOrt& Ort, const TZiel& Ziel, const uint8_t* Daten,
                                             std::size_t Groesse, std::time_t Dateizeit)
{
    const auto Verweigert_Mit = [&Ziel](int Fehlernummer, TFehler_Code Code) -> std::optional<TFehler_Code> {
        if (Ziel.Vorhanden && Fehlende_Rechte(Fehlernummer))
            return std::nullopt;
        return Code;
    };
    // Leftovers come from this way alone; a write in place makes none.
    Reste_Entfernen(Ort);
    TTemp_Datei Temp(Ort);
    int Fehlernummer = Verweigert(TSchreib_Schritt::Erstellen);
    if (Fehlernummer || (Fehlernummer = Temp.Anlegen()))
        return Verweigert_Mit(Fehlernummer, TFehler_Code::Erstellen);
    if (Ziel.Eigene_Datei()
        && (!Besitz_Uebernehmen(Temp.Datei, Temp.Info, Ziel.Eintrag)
            || !Zugriffsliste_Uebernehmen(Ort, Temp.Datei, Ziel.Eintrag)))
        return std::nullopt;
    if (Verweigert(TSchreib_Schritt::Schreiben) || Schreiben_An(Temp.Datei, 0, Daten, Groesse))
        return TFehler_Code::Schreiben;
    if (Verweigert(TSchreib_Schritt::Schliessen) || Temp.Datei.Schliessen())
        return TFehler_Code::Schliessen;
    if (Verweigert(TSchreib_Schritt::Oeffnen))
        return TFehler_Code::Oeffnen;
    if ((Fehlernummer = Wieder_Oeffnen(Ort, Temp.Name(), Temp.Info.Id, Temp.Datei)))
        return Fehlernummer < 0 ? TFehler_Code::Zeit_Setzen : TFehler_Code::Oeffnen;
    if (Verweigert(TSchreib_Schritt::Zeit_Setzen) || Zeit_Setzen(Temp.Datei, Dateizeit))
        return TFehler_Code::Zeit_Setzen;
    if (Verweigert(TSchreib_Schritt::Schliessen_Gestempelt) || Temp.Datei.Schliessen())
        return TFehler_Code::Schliessen;
    // Checked before the rename, so that a time that did not stick leaves the
    // old record in place. The rename moves the name, not the file: the times
    // found here are the target's afterwards.
    if (Stempel_Der_Datei(Ort, Temp.Name(), Temp.Info.Id) != Zeit_Lesen(Daten))
        return TFehler_Code::Zeit_Setzen;
    // A rename that the share still refuses after that leaves the file to be
    // written in place.
    Fehlernummer = Umbenennen_Ueber(Ort, Temp.Name(), Ziel.Vorhanden);
    if (Fehlernummer)
        return Ziel.Vorhanden && Fehlernummer == EEXIST ? std::nullopt
                                                        : Verweigert_Mit(Fehlernummer, TFehler_Code::Schreiben);
    Temp.Behalten();
    // Whoever may write the folder may have put something else at the
    // temporary name after the check: then the rename has moved that into the
    // save's place, and the record is not saved.
    TDatei_Info Gespeichert;
    if (Eintrag_Info(Ort.Ordner, Ort.Name, Gespeichert) == 0 && Gespeichert.Id != Temp.Info.Id)
        return TFehler_Code::Schreiben;
    return TFehler_Code::Kein;
}

// The write of the old program: empty the file, write, close, reopen and set
// the time. A reader in between finds an empty or unstamped file, and a
// failure or a crash leaves it so. Every step is on the file found at the
// start: whatever took its name since is left alone.
TFehler_Code Vor_Ort_Schreiben(const TOrt& Ort, const TDatei_Id& Id, const uint8_t* Daten, std::size_t Groesse,
                               std::time_t Dateizeit, int32_t& Stempel)
{
    bool Gewaehlt = false;
    TGriff Datei;
    TDatei_Info Info;
    // Opened without emptying and without waiting for a pipe, and not through
    // a link: emptied only once it is known to be that file, with no other
    // name. For reading too, as the reopen below opens it anyway: smbnetfs
    // empties a file opened only for writing not at all, after seconds.
    if (Verweigert(TSchreib_Schritt::Vor_Ort_Leeren)
        || Datei_Oeffnen(Ort.Ordner, Ort.Name, TZugriff::Lesen_Schreiben, Datei) || Datei_Info_Von(Datei, Info)
        || Info.Art != TEintrag_Art::Datei || Info.Verweise != 1 || Info.Id != Id || Leeren(Datei))
        return TFehler_Code::Erstellen;
    if (Verweigert(TSchreib_Schritt::Vor_Ort_Schreiben) || Schreiben_An(Datei, 0, Daten, Groesse))
        return TFehler_Code::Schreiben;
    if (Verweigert(TSchreib_Schritt::Vor_Ort_Schliessen) || Datei.Schliessen())
        return TFehler_Code::Schliessen;
    // Reopened for the time, which a network file system sets on the close of
    // a written file otherwise.
    if (Verweigert(TSchreib_Schritt::Vor_Ort_Oeffnen))
        return TFehler_Code::Oeffnen;
    if (const int Fehlernummer = Wieder_Oeffnen(Ort, Ort.Name, Id, Datei))
        return Fehlernummer < 0 ? TFehler_Code::Zeit_Setzen : TFehler_Code::Oeffnen;
    if (Verweigert(TSchreib_Schritt::Vor_Ort_Zeit_Setzen) || Zeit_Setzen_Als_Schreiber(Datei, Dateizeit, Gewaehlt))
        return TFehler_Code::Zeit_Setzen;
    if (!Gewaehlt)
        return Stempel_Nachziehen(Ort, Datei, Id, Stempel);
    if (Gestempelt_Schliessen(Datei))
        return TFehler_Code::Schliessen;
    if (Stempel_Der_Datei(Ort, Ort.Name, Id) != Stempel)
        return TFehler_Code::Zeit_Setzen;
    return TFehler_Code::Kein;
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

private:
    std::mutex Sperre_;
    std::optional<std::pair<std::string, TDatei_Id>> Gemerkt_;
};

TEigene_Kopie& Eigene_Kopie()
{
    static TEigene_Kopie Kopie;
    return Kopie;
}

// What a save left at the name. A look-up asks the client's cache, not the
// server, and does not make davfs2 wait longer before sending, as an open
// does.
std::optional<TDatei_Id> Datei_Am_Namen(const TOrt& Ort)
{
    TDatei_Info Info;
    if (Eintrag_Info(Ort.Ordner, Ort.Name, Info) != 0)
        return std::nullopt;
    return Info.Id;
}

// An upload reaches the server 35-85 ms after the stamp at 20 ms round trip;
// half a second leaves room for a slower network. True when the stamp of now
// was to be saved late in its step, or after it, and the step has passed
// since. The stamp's second comes from time(), which may lag the precise
// clock by a tick of the kernel: the step has passed once time() says so.
bool Naechsten_Schritt_Abwarten(std::time_t Dateizeit)
{
    using namespace std::chrono;
    constexpr milliseconds Reserve{500};
    const auto Jetzt = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    const milliseconds Im_Schritt = Jetzt - duration_cast<milliseconds>(seconds(Dateizeit));
    if (Im_Schritt < seconds(2) - Reserve)
        return false;
    if (Im_Schritt < seconds(2))
        std::this_thread::sleep_for(seconds(2) - Im_Schritt);
    while (Zeitstempel_Jetzt().Dateizeit == Dateizeit)
        std::this_thread::sleep_for(milliseconds(1));
    return true;
}

TFehler_Code Datensatz_Ablegen(const TOrt& Ort, const uint8_t* Daten, std::size_t Groesse, std::time_t Dateizeit,
                               int32_t* Neuer_Stempel)
{
    // The entry itself, not what a link there points to. A link is no file
    // whose rights count: the save replaces it.
    TZiel Ziel;
    Ziel.Vorhanden = Eintrag_Info(Ort.Ordner, Ort.Name, Ziel.Eintrag) == 0;
    const TEintrag_Art Art = Ziel.Eintrag.Art;
    if (Ziel.Vorhanden
        && (Art == TEintrag_Art::Ordner
            || (Art != TEintrag_Art::Verweis && !Eintrag_Beschreibbar(Ort.Ordner, Ort.Name))))
        return TFehler_Code::Erstellen;
    // Where other machines' readers would find no file while the replace
    // runs, the file of one's own is written in place instead: a reader then
    // meets the emptied or unstamped file for a moment, as it does with a
    // partner that writes in place, and never a missing one.
    const bool Atomar = !Ziel.Eigene_Datei() || Ersetzen_Fuer_Leser_Atomar(Ort.Ordner, Ziel.Eintrag.Id);
    if (const auto Code = Atomar ? Atomar_Schreiben(Ort, Ziel, Daten, Groesse, Dateizeit) : std::nullopt)
        return *Code;
    if (!Ziel.Eigene_Datei())
        return TFehler_Code::Erstellen;
    int32_t Stempel = Zeit_Lesen(Daten);
    const TFehler_Code Code = Vor_Ort_Schreiben(Ort, Ziel.Eintrag.Id, Daten, Groesse, Dateizeit, Stempel);
    if (Neuer_Stempel)
        *Neuer_Stempel = Stempel;
    return Code;
}

}

TFehler_Code Datensatz_Schreiben(const std::string& Pfad, const uint8_t* Daten, std::size_t Groesse,
                                 std::time_t Dateizeit, int32_t* Neuer_Stempel)
{
    TOrt Ort;
    if (!Benennt_Datei(Pfad) || Ort_Oeffnen(Pfad, Ort) != 0 || Ort.Name.empty()) {
        Eigene_Kopie().Merken(Pfad, std::nullopt);
        return TFehler_Code::Erstellen;
    }
    const bool Spaeter_Hochgeladen = Laedt_Spaeter_Hoch(Ort.Ordner);
    std::vector<uint8_t> Neu_Gestempelt;
    if (Spaeter_Hochgeladen && Groesse >= 4 && Naechsten_Schritt_Abwarten(Dateizeit)) {
        const TZeitstempel Stempel = Zeitstempel_Jetzt();
        Neu_Gestempelt.assign(Daten, Daten + Groesse);
        Zeit_Schreiben(Neu_Gestempelt.data(), Stempel.Dos);
        Daten = Neu_Gestempelt.data();
        Dateizeit = Stempel.Dateizeit;
        if (Neuer_Stempel)
            *Neuer_Stempel = Stempel.Dos;
    }
    const TFehler_Code Code = Datensatz_Ablegen(Ort, Daten, Groesse, Dateizeit, Neuer_Stempel);
    Eigene_Kopie().Merken(Pfad, Code == TFehler_Code::Kein && Spaeter_Hochgeladen ? Datei_Am_Namen(Ort) : std::nullopt);
    return Code;
}

TFehler_Code Datensatz_Lesen(const std::string& Pfad, uint8_t* Puffer, std::size_t Groesse)
{
    TGriff Datei;
    TDatei_Info Info;
    // A pipe in the file's place cannot stall the game.
    if (!Benennt_Datei(Pfad) || Datei_Oeffnen_Zum_Lesen(Pfad, Datei) || Datei_Info_Von(Datei, Info)
        || Info.Art != TEintrag_Art::Datei)
        return TFehler_Code::Oeffnen;
    if (Lesen_Vom_Anfang(Datei, Puffer, Groesse))
        return TFehler_Code::Lesen;
    // The time of the file that was read, not of whatever the path names later.
    const bool Zeit_Gelesen = Datei_Info_Von(Datei, Info) == 0;
    if (Datei.Schliessen())
        return TFehler_Code::Schliessen;
    if (!Zeit_Gelesen || Dos_Zeit_Von(Info.Geaendert) != Zeit_Lesen(Puffer))
        return TFehler_Code::Geaendert;
    return TFehler_Code::Kein;
}

bool Stempel_Gehalten(const std::string& Pfad, int32_t Stempel)
{
    TDatei_Info Info;
    return Benennt_Datei(Pfad) && Pfad_Info(Pfad, Info) == 0 && Dos_Zeit_Von(Info.Geaendert) == Stempel;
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
    const std::optional<TDatei_Id> Gespeichert = Eigene_Kopie().Von(Pfad);
    TDatei_Info Info;
    return Gespeichert && Pfad_Info(Pfad, Info) == 0 && Info.Id == *Gespeichert;
}

bool Datei_Existiert(const std::string& Pfad)
{
    TDatei_Info Info;
    return Benennt_Datei(Pfad) && Pfad_Info(Pfad, Info) == 0 && Info.Art != TEintrag_Art::Ordner;
}

bool Verzeichnis_Existiert(const std::string& Pfad)
{
    TDatei_Info Info;
    return Benennt_Datei(Pfad) && Pfad_Info(Pfad, Info) == 0 && Info.Art == TEintrag_Art::Ordner;
}
