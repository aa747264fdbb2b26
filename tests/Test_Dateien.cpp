#include "Test_Dateien.h"

#include "kern/Datensatz.h"
#include "kern/Dateisystem.h"
#include "kern/DosZeit.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

TTemp_Ordner::TTemp_Ordner(const char* Vorsilbe)
{
    const auto Basis = std::filesystem::temp_directory_path() / Vorsilbe;
#ifdef _WIN32
    // No mkdtemp: a random name, taken only when the folder is new.
    std::random_device Zufall;
    for (int Versuch = 0; Versuch < 100 && Pfad_.empty(); ++Versuch) {
        const std::string Name = Basis.string() + "-" + std::to_string(Zufall());
        std::error_code Fehler;
        if (std::filesystem::create_directory(Name, Fehler))
            Pfad_ = std::filesystem::path(Name).generic_string();
    }
#else
    std::string Vorlage = Basis.string() + "-XXXXXX";
    if (::mkdtemp(Vorlage.data()))
        Pfad_ = Vorlage;
#endif
}

TTemp_Ordner::~TTemp_Ordner()
{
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
#ifdef _WIN32
    {
        std::ofstream Datei(Pfad, std::ios::binary | std::ios::trunc);
        if (!Datei.write(static_cast<const char*>(Daten), std::streamsize(Groesse)) || !Datei.flush())
            return false;
    }
    std::error_code Fehler;
    std::filesystem::last_write_time(
        Pfad, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(Dateizeit)),
        Fehler);
    return !Fehler;
#else
    const int Fd = ::open(Pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (Fd < 0)
        return false;
    const bool Geschrieben = Groesse == 0 || ::write(Fd, Daten, Groesse) == ssize_t(Groesse);
    const timespec Zeiten[2] = {{0, UTIME_OMIT}, {Dateizeit, 0}};
    const bool Gestempelt = Geschrieben && ::futimens(Fd, Zeiten) == 0;
    return ::close(Fd) == 0 && Gestempelt;
#endif
}

bool Gestempelt_Ablegen(const std::string& Pfad, const void* Daten, std::size_t Groesse, std::time_t Verschiebung)
{
    const std::time_t Zeit = Groesse < 4 ? std::time(nullptr)
                                         : Dateizeit_Fuer(Zeit_Lesen(static_cast<const uint8_t*>(Daten)));
    return Datei_Ablegen(Pfad, Daten, Groesse, Zeit + Verschiebung);
}

#ifndef _WIN32
TKnapper_Datentraeger::TKnapper_Datentraeger(rlim_t Bytes)
{
    if (::getrlimit(RLIMIT_FSIZE, &Alt) != 0)
        return;
    Signal_Alt = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Knapp = Alt;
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
#endif
