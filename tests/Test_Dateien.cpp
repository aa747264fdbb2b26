/*
 * Gives tests temporary folders, files with a chosen modification time and a limit on file size,
 * using POSIX calls. Failures come back as an empty path or false. Both classes undo their effect
 * in the destructor.
 */
#include "Test_Dateien.h"

#include "kern/Datensatz.h"
#include "kern/Dateisystem.h"
#include "kern/DosZeit.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

TTemp_Ordner::TTemp_Ordner(const char* Vorsilbe)
{
    // mkdtemp replaces the six X in place, so it needs a writable string.
    std::string Vorlage = (std::filesystem::temp_directory_path() / (std::string(Vorsilbe) + "-XXXXXX")).string();
    if (::mkdtemp(Vorlage.data()))
        Pfad_ = Vorlage;
}

TTemp_Ordner::~TTemp_Ordner()
{
    // With an error code remove_all reports failure without throwing, which would end the program
    // in a destructor.
    std::error_code Fehler;
    if (!Pfad_.empty())
        std::filesystem::remove_all(Pfad_, Fehler);
}

std::time_t Dateizeit_Fuer(int32_t Stempel)
{
    return Zeit_Aus_Lokal(Dos_Zeit_Zerlegen(Stempel)).value_or(-1);
}

bool Datei_Ablegen(const std::string& Pfad, const void* Daten, std::size_t Groesse, std::time_t Dateizeit)
{
    const int Fd = ::open(Pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (Fd < 0)
        return false;
    // A short write counts as a failure.
    const bool Geschrieben = Groesse == 0 || ::write(Fd, Daten, Groesse) == ssize_t(Groesse);
    // The access time is left alone. The stamp follows the write, which would otherwise reset the
    // modification time.
    const timespec Zeiten[2] = {{0, UTIME_OMIT}, {Dateizeit, 0}};
    const bool Gestempelt = Geschrieben && ::futimens(Fd, Zeiten) == 0;
    // close comes first in the condition, so the descriptor is closed even after a failed step.
    return ::close(Fd) == 0 && Gestempelt;
}

bool Gestempelt_Ablegen(const std::string& Pfad, const void* Daten, std::size_t Groesse, std::time_t Verschiebung)
{
    const std::time_t Zeit = Groesse < 4 ? std::time(nullptr)
                                         : Dateizeit_Fuer(Zeit_Lesen(static_cast<const uint8_t*>(Daten)));
    return Datei_Ablegen(Pfad, Daten, Groesse, Zeit + Verschiebung);
}

TKnapper_Datentraeger::TKnapper_Datentraeger(rlim_t Bytes)
{
    if (::getrlimit(RLIMIT_FSIZE, &Alt) != 0)
        return;
    Signal_Alt = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Knapp = Alt;
    // Only the soft limit drops; the hard one stays, so the destructor may raise it again.
    Knapp.rlim_cur = Bytes;
    Gesetzt_ = ::setrlimit(RLIMIT_FSIZE, &Knapp) == 0;
}

TKnapper_Datentraeger::~TKnapper_Datentraeger()
{
    if (Gesetzt_)
        ::setrlimit(RLIMIT_FSIZE, &Alt);
    if (Signal_Alt != SIG_ERR)
        std::signal(SIGXFSZ, Signal_Alt);
}
