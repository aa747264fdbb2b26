#pragma once

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/types.h>
#endif

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

// Files as the tests need them, for the core's, the windows' and the network
// tests and the fuzzers alike: no Qt, no test framework.

// A fresh folder below the temporary directory (TMPDIR, else /tmp), removed
// with everything in it at the end. Pfad() is empty when it could not be made.
class TTemp_Ordner {
public:
    explicit TTemp_Ordner(const char* Vorsilbe = "kullerreihe");
    ~TTemp_Ordner();
    TTemp_Ordner(const TTemp_Ordner&) = delete;
    TTemp_Ordner& operator=(const TTemp_Ordner&) = delete;

    const std::string& Pfad() const { return Pfad_; }
    std::string Datei(const std::string& Name) const { return Pfad_ + "/" + Name; }

private:
    std::string Pfad_;
};

// The file time that a writer in this time zone gives a stamp. Only for
// stamps outside the repeated hour of autumn, which has two such times.
std::time_t Dateizeit_Fuer(int32_t Stempel);

// What another program does when it saves a file: the bytes, then the
// last-modified time. False when a step failed.
bool Datei_Ablegen(const std::string& Pfad, const void* Daten, std::size_t Groesse, std::time_t Dateizeit);

// The same with the time that the stamp in the first four bytes names, moved
// by Verschiebung seconds; a file too short for a stamp gets the time of now.
bool Gestempelt_Ablegen(const std::string& Pfad, const void* Daten, std::size_t Groesse, std::time_t Verschiebung = 0);

// A disk that takes only the first Bytes of any file while the object lives:
// the file-size limit binds root as well, and the signal it raises is ignored,
// so the write comes back short, as the program sees it. Windows has no such
// limit: there it is never set.
class TKnapper_Datentraeger {
public:
    explicit TKnapper_Datentraeger(uint64_t Bytes = 10);
    ~TKnapper_Datentraeger();
    TKnapper_Datentraeger(const TKnapper_Datentraeger&) = delete;
    TKnapper_Datentraeger& operator=(const TKnapper_Datentraeger&) = delete;

    // False when the limit could not be set.
    bool Gesetzt() const { return Gesetzt_; }

private:
#ifndef _WIN32
    rlimit Alt{};
    void (*Signal_Alt)(int) = SIG_ERR;
#endif
    bool Gesetzt_ = false;
};

#ifndef _WIN32
// A read lease on the file, as a partner's file server takes one for a client
// that caches it (Samba's kernel oplocks): a process of its own with the
// user's ids, since only a file's owner may take one, holds the file open for
// reading while the object lives. It ignores SIGIO, the kernel's request to
// give the lease up, so that every open for writing meets the lease until the
// kernel revokes it after /proc/sys/fs/lease-break-time seconds. Needs root
// for another user's ids; stopped by its number when the object ends.
class TLese_Pacht {
public:
    TLese_Pacht(const std::string& Pfad, uid_t Besitzer, gid_t Gruppe);
    ~TLese_Pacht();
    TLese_Pacht(const TLese_Pacht&) = delete;
    TLese_Pacht& operator=(const TLese_Pacht&) = delete;

    // False when the process could not take the lease; it has ended then.
    bool Gehalten() const { return Pid_ > 0; }

private:
    pid_t Pid_ = -1;
};
#endif
