#include "Dateidienste.h"

#include "Datensatz.h"
#include "DosZeit.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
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

// Unique among the processes of this machine and, through the host name,
// among the machines that share a network folder.
std::string Temp_Name(const std::string& Pfad)
{
    static std::atomic<unsigned> Zaehler{0};
    char Rechner[64] = {};
    ::gethostname(Rechner, sizeof Rechner - 1);
    return Pfad + ".~" + Rechner + "." + std::to_string(::getpid()) + "."
         + std::to_string(Zaehler++);
}

// Removes the file again unless it was kept.
class TTemp_Datei {
public:
    explicit TTemp_Datei(const std::string& Ziel) : Ziel_(Ziel) {}
    ~TTemp_Datei()
    {
        Schliessen();
        if (Angelegt_ && !Behalten_)
            ::unlink(Pfad_.c_str());
    }
    const std::string& Pfad() const { return Pfad_; }
    int Fd = -1;
    // A writer that was killed leaves its file behind, and a later process
    // with the same number may come to the same name: that name is skipped.
    bool Anlegen()
    {
        do {
            Pfad_ = Temp_Name(Ziel_);
            Fd = ::open(Pfad_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (Fd < 0 && errno == EEXIST);
        Angelegt_ = Fd >= 0;
        return Angelegt_;
    }
    bool Schliessen()
    {
        if (Fd < 0)
            return true;
        const int Ergebnis = ::close(Fd);
        Fd = -1;
        return Ergebnis == 0;
    }
    void Behalten() { Behalten_ = true; }

private:
    std::string Ziel_;
    std::string Pfad_;
    bool Angelegt_ = false;
    bool Behalten_ = false;
};

// A directory text from the options file may hold a zero byte; the system
// would take the path as ending there and reach another file.
bool Benennt_Datei(const std::string& Pfad)
{
    return Pfad.find('\0') == std::string::npos;
}

TSchreib_Pruefer Pruefer = nullptr;

bool Verweigert(TSchreib_Schritt Schritt)
{
    const int Fehlernummer = Pruefer ? Pruefer(Schritt) : 0;
    if (Fehlernummer != 0)
        errno = Fehlernummer;
    return Fehlernummer != 0;
}

}

TFehler_Code Datensatz_Schreiben(const std::string& Pfad, const uint8_t* Daten, std::size_t Groesse)
{
    if (!Benennt_Datei(Pfad))
        return Fehler_Erstellen;
    struct stat Ziel;
    const bool Ziel_Vorhanden = ::stat(Pfad.c_str(), &Ziel) == 0;
    if (Ziel_Vorhanden && (S_ISDIR(Ziel.st_mode) || ::access(Pfad.c_str(), W_OK) != 0))
        return Fehler_Erstellen;

    TTemp_Datei Temp(Pfad);
    if (Verweigert(TSchreib_Schritt::Erstellen) || !Temp.Anlegen())
        return Fehler_Erstellen;
    if (Ziel_Vorhanden)
        ::fchmod(Temp.Fd, Ziel.st_mode & 07777);
    if (Verweigert(TSchreib_Schritt::Schreiben) || !Alles_Schreiben(Temp.Fd, Daten, Groesse))
        return Fehler_Schreiben;
    if (Verweigert(TSchreib_Schritt::Schliessen) || !Temp.Schliessen())
        return Fehler_Schliessen;

    if (!Verweigert(TSchreib_Schritt::Oeffnen))
        Temp.Fd = ::open(Temp.Pfad().c_str(), O_RDWR | O_CLOEXEC);
    if (Temp.Fd < 0)
        return Fehler_Oeffnen;
    std::tm Lokal = Dos_Zeit_Zerlegen(Zeit_Lesen(Daten));
    const std::time_t Dateizeit = std::mktime(&Lokal);
    const timespec Zeiten[2] = {{0, UTIME_OMIT}, {Dateizeit, 0}};
    if (Dateizeit == -1 || Verweigert(TSchreib_Schritt::Zeit_Setzen) || ::futimens(Temp.Fd, Zeiten) != 0)
        return Fehler_Zeit_Setzen;
    if (Verweigert(TSchreib_Schritt::Schliessen_Gestempelt) || !Temp.Schliessen())
        return Fehler_Schliessen;

    if (Verweigert(TSchreib_Schritt::Umbenennen) || ::rename(Temp.Pfad().c_str(), Pfad.c_str()) != 0)
        return Fehler_Schreiben;
    Temp.Behalten();
    return Kein_Fehler;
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
    if (::fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode)) {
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
    std::tm Lokal{};
    if (!Zeit_Gelesen || ::localtime_r(&Info.st_mtime, &Lokal) == nullptr
        || Dos_Zeit_Aus(Lokal) != Zeit_Lesen(Puffer))
        return Fehler_Geaendert;
    return Kein_Fehler;
}

void Schreib_Pruefer_Setzen(TSchreib_Pruefer Neuer_Pruefer)
{
    Pruefer = Neuer_Pruefer;
}

int32_t Dos_Zeit_Jetzt()
{
    const std::time_t Jetzt = std::time(nullptr);
    std::tm Lokal{};
    ::localtime_r(&Jetzt, &Lokal);
    return Dos_Zeit_Aus(Lokal);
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
