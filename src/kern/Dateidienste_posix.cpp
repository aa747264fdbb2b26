#include "Dateidienste.h"

#include "Datensatz.h"
#include "DosZeit.h"
#include "Schreib_Schritte.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Alles_Schreiben(int Fd, const uint8_t* Daten, std::size_t Groesse)
{
    while (Groesse > 0) {
        const ssize_t n = ::write(Fd, Daten, Groesse);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        Daten += n;
        Groesse -= std::size_t(n);
    }
    return true;
}

bool Alles_Lesen(int Fd, uint8_t* Puffer, std::size_t Groesse)
{
    while (Groesse > 0) {
        const ssize_t n = ::read(Fd, Puffer, Groesse);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        Puffer += n;
        Groesse -= std::size_t(n);
    }
    return true;
}

std::string Rechnername()
{
    char Rechner[64] = {};
    ::gethostname(Rechner, sizeof Rechner - 1);
    return Rechner;
}

// Unique among the processes of this machine and, through the host name,
// among the machines that share a network folder.
std::string Temp_Name(const std::string& Pfad)
{
    static std::atomic<unsigned> Zaehler{0};
    return Pfad + ".~" + Rechnername() + "." + std::to_string(::getpid()) + "." + std::to_string(Zaehler++);
}

// Closes the file unless that was done, and tested, already.
class TDatei {
public:
    TDatei() = default;
    TDatei(const TDatei&) = delete;
    TDatei& operator=(const TDatei&) = delete;
    ~TDatei() { Schliessen(); }
    bool Oeffnen(const std::string& Pfad, int Art)
    {
        Fd = ::open(Pfad.c_str(), Art | O_CLOEXEC, 0666);
        return Fd >= 0;
    }
    bool Schliessen()
    {
        if (Fd < 0)
            return true;
        const int Ergebnis = ::close(Fd);
        Fd = -1;
        return Ergebnis == 0;
    }
    int Fd = -1;
};

// Removes the file again unless it was kept.
class TTemp_Datei : public TDatei {
public:
    explicit TTemp_Datei(const std::string& Ziel) : Ziel_(Ziel) {}
    ~TTemp_Datei()
    {
        Schliessen();
        if (Angelegt_ && !Behalten_)
            ::unlink(Pfad_.c_str());
    }
    const std::string& Pfad() const { return Pfad_; }
    // A writer that was killed leaves its file behind, and a later process
    // with the same number may come to the same name: that name is skipped.
    bool Anlegen()
    {
        do
            Pfad_ = Temp_Name(Ziel_);
        while (!Oeffnen(Pfad_, O_WRONLY | O_CREAT | O_EXCL) && errno == EEXIST);
        Angelegt_ = Fd >= 0;
        return Angelegt_;
    }
    void Behalten() { Behalten_ = true; }

private:
    std::string Ziel_;
    std::string Pfad_;
    bool Angelegt_ = false;
    bool Behalten_ = false;
};

// The number of the process that made a temporary file, from the end of its
// name: "<pid>.<n>".
std::optional<pid_t> Prozess_Aus(std::string_view Rest)
{
    const char* const Ende = Rest.data() + Rest.size();
    pid_t Prozess = 0;
    const auto Nummer = std::from_chars(Rest.data(), Ende, Prozess);
    if (Nummer.ec != std::errc() || Prozess <= 0 || Nummer.ptr == Ende || *Nummer.ptr != '.')
        return std::nullopt;
    unsigned Zaehler = 0;
    const auto Zug = std::from_chars(Nummer.ptr + 1, Ende, Zaehler);
    if (Zug.ec != std::errc() || Zug.ptr != Ende)
        return std::nullopt;
    return Prozess;
}

// Temporary files of this target that a killed writer of this machine left
// behind. Only this machine can tell whether the process that made one is
// gone; the files of other machines, and of processes that still run, are
// left alone.
void Reste_Entfernen(const std::string& Pfad)
{
    const auto Trenner = Pfad.rfind('/');
    const std::string Ordner = Trenner == std::string::npos ? std::string(".") : Pfad.substr(0, Trenner + 1);
    const std::string Anfang = Pfad.substr(Trenner + 1) + ".~" + Rechnername() + ".";
    DIR* Verzeichnis = ::opendir(Ordner.c_str());
    if (!Verzeichnis)
        return;
    const pid_t Selbst = ::getpid();
    while (const dirent* Eintrag = ::readdir(Verzeichnis)) {
        const std::string_view Name = Eintrag->d_name;
        if (!Name.starts_with(Anfang))
            continue;
        const auto Prozess = Prozess_Aus(Name.substr(Anfang.size()));
        if (Prozess && *Prozess != Selbst && ::kill(*Prozess, 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(Verzeichnis), Eintrag->d_name, 0);
    }
    ::closedir(Verzeichnis);
}

// A directory text from the options file may hold a zero byte; the system
// would take the path as ending there and reach another file.
bool Benennt_Datei(const std::string& Pfad)
{
    return Pfad.find('\0') == std::string::npos;
}

bool Verweigert(TSchreib_Schritt Schritt)
{
    const int Fehlernummer = Schreib_Schritt_Pruefen(Schritt);
    if (Fehlernummer != 0)
        errno = Fehlernummer;
    return Fehlernummer != 0;
}

bool Fehlende_Rechte(int Fehlernummer)
{
    return Fehlernummer == EACCES || Fehlernummer == EPERM || Fehlernummer == EROFS;
}

// A moment as a local DOS date-time; nothing when it has no local time.
std::optional<int32_t> Dos_Zeit_Von(std::time_t Zeit)
{
    std::tm Lokal{};
    if (::localtime_r(&Zeit, &Lokal) == nullptr)
        return std::nullopt;
    return Dos_Zeit_Aus(Lokal);
}

// The comparison of the verified read.
bool Stempel_Passt(const struct stat& Info, int32_t Stempel)
{
    return Dos_Zeit_Von(Info.st_mtime) == Stempel;
}

// The stamp that the file's last-modified time stands for.
std::optional<int32_t> Stempel_Der_Datei(const std::string& Pfad)
{
    struct stat Info;
    if (::stat(Pfad.c_str(), &Info) != 0)
        return std::nullopt;
    return Dos_Zeit_Von(Info.st_mtime);
}

bool Zeit_Setzen(int Fd, std::time_t Dateizeit)
{
    const timespec Zeiten[2] = {{Dateizeit, 0}, {Dateizeit, 0}};
    return ::futimens(Fd, Zeiten) == 0;
}

// Only the owner may give a file a time of his choice; whoever may write it
// may give it the time of now, and over SFTP not even that: writing the file
// has given it the time of the write already. False when even the owner's
// call failed; Gewaehlt tells whether the file has the chosen time.
bool Zeit_Setzen_Als_Schreiber(int Fd, std::time_t Dateizeit, bool& Gewaehlt)
{
    Gewaehlt = Zeit_Setzen(Fd, Dateizeit);
    if (Gewaehlt)
        return true;
    if (errno != EPERM && errno != EACCES)
        return false;
    ::futimens(Fd, nullptr);
    return true;
}

// A file whose time the writer could not choose has the time of its write,
// which is the stamp's own two-second step unless the write took until the
// next one, or the clock of the share's server is not the writer's. Then the
// record takes the file's own step as its stamp, written over the old one;
// that write gives the file the time of now once more, which a second round
// finds in the same step.
TFehler_Code Stempel_Nachziehen(const std::string& Pfad, int32_t& Stempel)
{
    for (int Runde = 0; Runde < 3; ++Runde) {
        const std::optional<int32_t> Dateistempel = Stempel_Der_Datei(Pfad);
        if (!Dateistempel)
            return Fehler_Zeit_Setzen;
        if (*Dateistempel == Stempel)
            return Kein_Fehler;
        Stempel = *Dateistempel;
        uint8_t Bytes[4];
        Zeit_Schreiben(Bytes, Stempel);
        TDatei Datei;
        if (!Datei.Oeffnen(Pfad, O_WRONLY | O_NONBLOCK | O_NOFOLLOW))
            return Fehler_Oeffnen;
        if (::pwrite(Datei.Fd, Bytes, sizeof Bytes, 0) != ssize_t(sizeof Bytes))
            return Fehler_Schreiben;
        if (!Datei.Schliessen())
            return Fehler_Schliessen;
    }
    return Fehler_Zeit_Setzen;
}

// A client of an SMB share renames over a file by deleting it first, which
// the server refuses while the partner's poll has the file open: EEXIST. A
// poll is over within milliseconds.
bool Umbenennen(const std::string& Von, const std::string& Nach)
{
    for (int Pause_ms = 5;; Pause_ms *= 2) {
        if (!Verweigert(TSchreib_Schritt::Umbenennen) && ::rename(Von.c_str(), Nach.c_str()) == 0)
            return true;
        if (errno != EEXIST || Pause_ms > 160)
            return false;
        const timespec Pause{0, Pause_ms * 1000000L};
        ::nanosleep(&Pause, nullptr);
    }
}

// The new file takes the owner, group and rights of the one it replaces. Only
// root may give a file to another owner, and only a member of a group to
// that group: a writer that cannot gets false and writes in place instead.
bool Besitz_Uebernehmen(int Fd, const struct stat& Ziel)
{
    struct stat Neu;
    if (::fstat(Fd, &Neu) != 0)
        return false;
    const mode_t Rechte = Ziel.st_mode & 07777;
    if (Neu.st_uid != Ziel.st_uid || Neu.st_gid != Ziel.st_gid) {
        if (Verweigert(TSchreib_Schritt::Besitzer_Setzen) || ::fchown(Fd, Ziel.st_uid, Ziel.st_gid) != 0)
            return false;
    } else if ((Neu.st_mode & 07777) == Rechte) {
        return true;
    }
    return ::fchmod(Fd, Rechte) == 0;
}

// The atomic way. Nothing when the folder or the target's owner refuses it
// for lack of rights and there is a target to write in place instead.
std::optional<TFehler_Code> Ersetzen(const std::string& Pfad, const struct stat* Ziel, const uint8_t* Daten,
                                     std::size_t Groesse, std::time_t Dateizeit)
{
    const auto Verweigert_Mit = [Ziel](TFehler_Code Code) -> std::optional<TFehler_Code> {
        if (Ziel && Fehlende_Rechte(errno))
            return std::nullopt;
        return Code;
    };
    TTemp_Datei Temp(Pfad);
    if (Verweigert(TSchreib_Schritt::Erstellen) || !Temp.Anlegen())
        return Verweigert_Mit(Fehler_Erstellen);
    if (Ziel && !Besitz_Uebernehmen(Temp.Fd, *Ziel))
        return std::nullopt;
    if (Verweigert(TSchreib_Schritt::Schreiben) || !Alles_Schreiben(Temp.Fd, Daten, Groesse))
        return Fehler_Schreiben;
    if (Verweigert(TSchreib_Schritt::Schliessen) || !Temp.Schliessen())
        return Fehler_Schliessen;
    if (Verweigert(TSchreib_Schritt::Oeffnen) || !Temp.Oeffnen(Temp.Pfad(), O_RDWR))
        return Fehler_Oeffnen;
    if (Verweigert(TSchreib_Schritt::Zeit_Setzen) || !Zeit_Setzen(Temp.Fd, Dateizeit))
        return Fehler_Zeit_Setzen;
    if (Verweigert(TSchreib_Schritt::Schliessen_Gestempelt) || !Temp.Schliessen())
        return Fehler_Schliessen;
    // Checked before the rename, so that a time that did not stick leaves the
    // old record in place. The rename moves the name, not the file: the times
    // found here are the target's afterwards.
    if (!Stempel_Gehalten(Temp.Pfad(), Zeit_Lesen(Daten)))
        return Fehler_Zeit_Setzen;
    // A rename that the share still refuses after that leaves the file to be
    // written in place.
    if (!Umbenennen(Temp.Pfad(), Pfad))
        return Ziel && errno == EEXIST ? std::nullopt : Verweigert_Mit(Fehler_Schreiben);
    Temp.Behalten();
    return Kein_Fehler;
}

// The write of the old program: empty the file, write, close, reopen and set
// the time. A reader in between finds an empty or unstamped file, and a
// failure or a crash leaves it so.
TFehler_Code Vor_Ort_Schreiben(const std::string& Pfad, const uint8_t* Daten, std::size_t Groesse,
                               std::time_t Dateizeit, int32_t& Stempel)
{
    bool Gewaehlt = false;
    TDatei Datei;
    struct stat Info;
    // Non-blocking, so that a pipe that took the file's place cannot stall the
    // game; it is no file to write. A link is not followed out of the folder.
    if (Verweigert(TSchreib_Schritt::Vor_Ort_Leeren)
        || !Datei.Oeffnen(Pfad, O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOFOLLOW)
        || ::fstat(Datei.Fd, &Info) != 0 || !S_ISREG(Info.st_mode))
        return Fehler_Erstellen;
    if (Verweigert(TSchreib_Schritt::Vor_Ort_Schreiben) || !Alles_Schreiben(Datei.Fd, Daten, Groesse))
        return Fehler_Schreiben;
    if (Verweigert(TSchreib_Schritt::Vor_Ort_Schliessen) || !Datei.Schliessen())
        return Fehler_Schliessen;
    if (Verweigert(TSchreib_Schritt::Vor_Ort_Oeffnen) || !Datei.Oeffnen(Pfad, O_RDWR | O_NOFOLLOW))
        return Fehler_Oeffnen;
    if (Verweigert(TSchreib_Schritt::Vor_Ort_Zeit_Setzen) || !Zeit_Setzen_Als_Schreiber(Datei.Fd, Dateizeit, Gewaehlt))
        return Fehler_Zeit_Setzen;
    if (Verweigert(TSchreib_Schritt::Vor_Ort_Schliessen_Gestempelt) || !Datei.Schliessen())
        return Fehler_Schliessen;
    if (!Gewaehlt)
        return Stempel_Nachziehen(Pfad, Stempel);
    if (!Stempel_Gehalten(Pfad, Stempel))
        return Fehler_Zeit_Setzen;
    return Kein_Fehler;
}

}

TFehler_Code Datensatz_Schreiben(const std::string& Pfad, const uint8_t* Daten, std::size_t Groesse,
                                 std::time_t Dateizeit, int32_t* Neuer_Stempel)
{
    if (!Benennt_Datei(Pfad))
        return Fehler_Erstellen;
    struct stat Ziel;
    const bool Ziel_Vorhanden = ::stat(Pfad.c_str(), &Ziel) == 0;
    if (Ziel_Vorhanden && (S_ISDIR(Ziel.st_mode) || ::access(Pfad.c_str(), W_OK) != 0))
        return Fehler_Erstellen;
    Reste_Entfernen(Pfad);
    if (const auto Code = Ersetzen(Pfad, Ziel_Vorhanden ? &Ziel : nullptr, Daten, Groesse, Dateizeit))
        return *Code;
    if (!S_ISREG(Ziel.st_mode))
        return Fehler_Erstellen;
    int32_t Stempel = Zeit_Lesen(Daten);
    const TFehler_Code Code = Vor_Ort_Schreiben(Pfad, Daten, Groesse, Dateizeit, Stempel);
    if (Neuer_Stempel)
        *Neuer_Stempel = Stempel;
    return Code;
}

namespace {

// The file's size and times as the file system has them now. A FUSE client
// (sshfs, smbnetfs) lets the kernel keep them for a second by default, so a
// poll that met the partner's write in place would go on seeing the empty
// file, or the old time, for that second and longer; a forced look-up asks
// the client, which asks the server or has just done so when opening.
bool Frisch_Abfragen(int Fd, struct stat& Info)
{
    struct statx Frisch;
    if (::statx(Fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE | STATX_MTIME, &Frisch) != 0
        && errno != ENOSYS && errno != EINVAL)
        return false;
    return ::fstat(Fd, &Info) == 0;
}

}

TFehler_Code Datensatz_Lesen(const std::string& Pfad, uint8_t* Puffer, std::size_t Groesse)
{
    if (!Benennt_Datei(Pfad))
        return Fehler_Oeffnen;
    // Non-blocking, so that a pipe in the file's place cannot stall the game.
    const int Fd = ::open(Pfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0)
        return Fehler_Oeffnen;
    struct stat Info;
    if (!Frisch_Abfragen(Fd, Info) || !S_ISREG(Info.st_mode)) {
        ::close(Fd);
        return Fehler_Oeffnen;
    }
    if (!Alles_Lesen(Fd, Puffer, Groesse)) {
        ::close(Fd);
        return Fehler_Lesen;
    }
    // The time of the file that was read, not of whatever the path names later.
    const bool Zeit_Gelesen = ::fstat(Fd, &Info) == 0;
    if (::close(Fd) != 0)
        return Fehler_Schliessen;
    if (!Zeit_Gelesen || !Stempel_Passt(Info, Zeit_Lesen(Puffer)))
        return Fehler_Geaendert;
    return Kein_Fehler;
}

bool Stempel_Gehalten(const std::string& Pfad, int32_t Stempel)
{
    return Stempel_Der_Datei(Pfad) == Stempel;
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

bool Datei_Existiert(const std::string& Pfad)
{
    struct stat Info;
    return Benennt_Datei(Pfad) && ::stat(Pfad.c_str(), &Info) == 0 && !S_ISDIR(Info.st_mode);
}

bool Verzeichnis_Existiert(const std::string& Pfad)
{
    struct stat Info;
    return Benennt_Datei(Pfad) && ::stat(Pfad.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
}
