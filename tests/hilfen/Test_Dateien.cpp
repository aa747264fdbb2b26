/*
 * Sets up real files and system limits for the tests: temporary folders, files with a chosen
 * modification time, a cap on file size, and a read lease held by a child process. The objects
 * undo in their destructors what their constructors achieved, and an empty path or a false
 * accessor tells the test that the set-up failed. Gestempelt_Ablegen is shared by both platforms
 * and rests on Dateizeit_Fuer and the platform's Datei_Ablegen.
 */
#include "Test_Dateien.h"

#include "kern/Datensatz.h"
#include "kern/DosZeit.h"
#include "kern/System.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#ifdef _WIN32
#include "kern/Win32_Hilfen.h"
#else
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifdef _WIN32
TTemp_Ordner::TTemp_Ordner(const char* Vorsilbe)
{
    const std::filesystem::path Basis = std::filesystem::temp_directory_path();
    for (int Versuch = 0; Versuch < 100 && Pfad_.empty(); ++Versuch) {
        uint8_t Zufall[6];
        if (!Zufall_Fuellen(Zufall))
            return;
        std::string Name = std::string(Vorsilbe) + "-";
        // Six characters of 32 choices each; 256 is a multiple of 32, so all are equally likely.
        // Byte 37 gives index 5, the character '5'.
        for (const uint8_t Byte : Zufall)
            Name += "0123456789abcdefghijklmnopqrstuv"[Byte % 32];
        std::error_code Fehler;
        // False as well when the name is already taken, and then the next attempt draws a new one.
        if (std::filesystem::create_directory(Basis / Name, Fehler))
            Pfad_ = (Basis / Name).string();
    }
}
#else
TTemp_Ordner::TTemp_Ordner(const char* Vorsilbe)
{
    std::string Vorlage = (std::filesystem::temp_directory_path() / (std::string(Vorsilbe) + "-XXXXXX")).string();
    // mkdtemp writes the final name over the X's, so Vorlage is the folder's path only after it
    // succeeds.
    if (::mkdtemp(Vorlage.data()))
        Pfad_ = Vorlage;
}
#endif

TTemp_Ordner::~TTemp_Ordner()
{
    // With an error code, a file that cannot be removed does not throw out of the destructor.
    std::error_code Fehler;
    if (!Pfad_.empty())
        std::filesystem::remove_all(Pfad_, Fehler);
}

std::time_t Dateizeit_Fuer(int32_t Stempel)
{
    return Zeit_Aus_Lokal(Dos_Zeit_Zerlegen(Stempel)).value_or(-1);
}

#ifdef _WIN32
bool Datei_Ablegen(const std::string& Pfad, const void* Daten, std::size_t Groesse, std::time_t Dateizeit)
{
    const std::optional<std::wstring> Breit = Utf16_Aus(Pfad);
    if (!Breit)
        return false;
    const HANDLE Datei = ::CreateFileW(Breit->c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (Datei == INVALID_HANDLE_VALUE)
        return false;
    DWORD Geschrieben = 0;
    const bool Alles = Groesse == 0
                    || (::WriteFile(Datei, Daten, DWORD(Groesse), &Geschrieben, nullptr) && Geschrieben == Groesse);
    // A FILETIME counts steps of 100 ns from 1601, and 11644473600 seconds lie between that and
    // 1970. The result is then split into its low and high 32 bits.
    const uint64_t Schritte = uint64_t((int64_t(Dateizeit) + 11644473600LL) * 10000000LL);
    const FILETIME Zeit{DWORD(Schritte), DWORD(Schritte >> 32)};
    const bool Gestempelt = Alles && ::SetFileTime(Datei, nullptr, nullptr, &Zeit);
    // CloseHandle stands first so that it runs even when the write or the stamp failed.
    return ::CloseHandle(Datei) && Gestempelt;
}
#else
bool Datei_Ablegen(const std::string& Pfad, const void* Daten, std::size_t Groesse, std::time_t Dateizeit)
{
    const int Fd = ::open(Pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (Fd < 0)
        return false;
    const bool Geschrieben = Groesse == 0 || ::write(Fd, Daten, Groesse) == ssize_t(Groesse);
    // UTIME_OMIT leaves the access time alone. The stamp has to follow the write, which would set
    // the modification time anew.
    const timespec Zeiten[2] = {{0, UTIME_OMIT}, {Dateizeit, 0}};
    const bool Gestempelt = Geschrieben && ::futimens(Fd, Zeiten) == 0;
    return ::close(Fd) == 0 && Gestempelt;
}
#endif

bool Gestempelt_Ablegen(const std::string& Pfad, const void* Daten, std::size_t Groesse, std::time_t Verschiebung)
{
    // Three bytes get the current time, four are enough for a stamp; Verschiebung is added in both
    // cases.
    const std::time_t Zeit = Groesse < 4
                               ? std::time(nullptr)
                               : Dateizeit_Fuer(Zeit_Lesen(std::span(static_cast<const uint8_t*>(Daten), Groesse)));
    return Datei_Ablegen(Pfad, Daten, Groesse, Zeit + Verschiebung);
}

#ifdef _WIN32
TKnapper_Datentraeger::TKnapper_Datentraeger(uint64_t) {}
TKnapper_Datentraeger::~TKnapper_Datentraeger() = default;
#else
TKnapper_Datentraeger::TKnapper_Datentraeger(uint64_t Bytes)
{
    if (::getrlimit(RLIMIT_FSIZE, &Alt) != 0)
        return;
    // Ignored before the limit is set, since the signal would by default end the process. Only the
    // soft limit is lowered, so the destructor can raise it again without privileges.
    Signal_Alt = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Knapp = Alt;
    Knapp.rlim_cur = Bytes;
    Gesetzt_ = ::setrlimit(RLIMIT_FSIZE, &Knapp) == 0;
}

TKnapper_Datentraeger::~TKnapper_Datentraeger()
{
    if (Gesetzt_)
        ::setrlimit(RLIMIT_FSIZE, &Alt);
    // SIG_ERR means that the handler was never replaced, so there is nothing to put back.
    if (Signal_Alt != SIG_ERR)
        std::signal(SIGXFSZ, Signal_Alt);
}
#endif

#ifndef _WIN32
TLese_Pacht::TLese_Pacht(const std::string& Pfad, uid_t Besitzer, gid_t Gruppe)
{
    int Rohr[2];
    // The child answers with one byte through the pipe, so the constructor returns only once the
    // lease is held or has failed.
    if (::pipe2(Rohr, O_CLOEXEC) != 0)
        return;
    const pid_t Kind = ::fork();
    if (Kind == 0) {
        std::signal(SIGIO, SIG_IGN);
        // Opened before the ids are given up, so that the folder need not
        // let the user through.
        const int Datei = ::open(Pfad.c_str(), O_RDONLY | O_CLOEXEC);
        // Groups go before the user id, because without root's id the process could no longer
        // change them.
        const bool Benutzer = ::setgroups(0, nullptr) == 0 && ::setresgid(Gruppe, Gruppe, Gruppe) == 0
                           && ::setresuid(Besitzer, Besitzer, Besitzer) == 0;
        const char Antwort = Datei >= 0 && Benutzer && ::fcntl(Datei, F_SETLEASE, F_RDLCK) == 0 ? 'j' : 'n';
        // _exit skips the exit handlers and the buffered output that the child inherited from the
        // test.
        if (::write(Rohr[1], &Antwort, 1) != 1 || Antwort != 'j')
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(Rohr[1]);
    char Antwort = 'n';
    // With the parent's write end closed, a child that dies without an answer makes read return 0
    // rather than wait for ever.
    const bool Gelesen = Kind > 0 && ::read(Rohr[0], &Antwort, 1) == 1;
    ::close(Rohr[0]);
    if (Kind > 0 && (!Gelesen || Antwort != 'j')) {
        ::kill(Kind, SIGKILL);
        ::waitpid(Kind, nullptr, 0);
        return;
    }
    // After a failed fork this is -1, and Gehalten is false.
    Pid_ = Kind;
}

TLese_Pacht::~TLese_Pacht()
{
    // kill with -1 would signal every process it may reach.
    if (Pid_ <= 0)
        return;
    ::kill(Pid_, SIGKILL);
    ::waitpid(Pid_, nullptr, 0);
}
#endif
