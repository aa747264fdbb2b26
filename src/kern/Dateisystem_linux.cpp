#include "Dateisystem.h"

#include "Einhaengung.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <mutex>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <unistd.h>

const char Pfad_Trenner[] = "/";

namespace {

int Fd(const TGriff& Griff)
{
    return int(Griff.Wert);
}

// The result of a call that sets errno.
int Ergebnis(bool Gelungen)
{
    return Gelungen ? 0 : errno;
}

TDatei_Info Info_Aus(const struct stat& Status)
{
    TDatei_Info Info;
    if (S_ISREG(Status.st_mode))
        Info.Art = TEintrag_Art::Datei;
    else if (S_ISDIR(Status.st_mode))
        Info.Art = TEintrag_Art::Ordner;
    else if (S_ISLNK(Status.st_mode))
        Info.Art = TEintrag_Art::Verweis;
    Info.Id = {uint64_t(Status.st_dev), uint64_t(Status.st_ino), 0};
    Info.Verweise = uint64_t(Status.st_nlink);
    Info.Besitzer = Status.st_uid;
    Info.Gruppe = Status.st_gid;
    Info.Rechte = Status.st_mode & 07777;
    Info.Geaendert = Status.st_mtime;
    return Info;
}

TAntwort<TGriff> Offen_Lassen(int Fd)
{
    TAntwort<TGriff> Antwort;
    if (Fd < 0)
        Antwort.Fehlernummer = errno;
    else
        Antwort.Wert.Wert = Fd;
    return Antwort;
}

TAntwort<TDatei_Info> Info_Oder_Fehler(int Ergebnis, const struct stat& Status)
{
    if (Ergebnis != 0)
        return {errno, {}};
    return {0, Info_Aus(Status)};
}

int Oeffnungsart(TZugriff Zugriff)
{
    switch (Zugriff) {
    case TZugriff::Lesen: return O_RDONLY;
    case TZugriff::Schreiben: return O_WRONLY;
    case TZugriff::Lesen_Schreiben: break;
    }
    return O_RDWR;
}

}

int TGriff::Schliessen()
{
    if (!Offen())
        return 0;
    const bool Gelungen = ::close(int(Wert)) == 0;
    Wert = Kein_Wert;
    return Ergebnis(Gelungen);
}

TAntwort<TGriff> Ordner_Oeffnen(const std::string& Pfad)
{
    // O_PATH needs no right to read the folder, only to pass through it, as
    // every step in it by name needs.
    return Offen_Lassen(::open(Pfad.empty() ? "." : Pfad.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

TAntwort<TDatei_Info> Eintrag_Info(const TGriff& Ordner, const std::string& Name)
{
    struct stat Status;
    const int Ergebnis = ::fstatat(Fd(Ordner), Name.c_str(), &Status, AT_SYMLINK_NOFOLLOW);
    return Info_Oder_Fehler(Ergebnis, Status);
}

bool Eintrag_Beschreibbar(const TGriff& Ordner, const std::string& Name)
{
    return ::faccessat(Fd(Ordner), Name.c_str(), W_OK, 0) == 0;
}

TAntwort<TGriff> Datei_Oeffnen(const TGriff& Ordner, const std::string& Name, TZugriff Zugriff)
{
    return Offen_Lassen(
        ::openat(Fd(Ordner), Name.c_str(), Oeffnungsart(Zugriff) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

TAntwort<TGriff> Datei_Anlegen(const TGriff& Ordner, const std::string& Name)
{
    return Offen_Lassen(
        ::openat(Fd(Ordner), Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
}

namespace {

// What a handle that opens nothing (O_PATH) stands for, from what the kernel
// knows already: a file's type and number never change, so no network file
// system is asked.
int Art_Und_Nummer(const TGriff& Eintrag, struct statx& Status)
{
    return Ergebnis(::statx(Fd(Eintrag), "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_TYPE | STATX_INO, &Status) == 0);
}

// The name of a handle in /proc, through which a call by path reaches the
// very file of the handle, whatever has taken its name since.
std::string Ueber_Proc(const TGriff& Eintrag)
{
    return "/proc/self/fd/" + std::to_string(Fd(Eintrag));
}

// The file of such a handle, opened for reading through /proc. Without /proc,
// by its name in the folder once more, and kept only while it is the file of
// the handle: a pipe put there meanwhile is opened then, but never read.
TAntwort<TGriff> Wieder_Oeffnen_Zum_Lesen(const TGriff& Eintrag, const struct statx& Gesehen, int Ordner,
                                          const char* Name, int Folgen)
{
    constexpr int Art = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (TAntwort<TGriff> Datei = Offen_Lassen(::open(Ueber_Proc(Eintrag).c_str(), Art)); Datei.Fehlernummer != ENOENT)
        return Datei;
    TAntwort<TGriff> Datei = Offen_Lassen(::openat(Ordner, Name, Art | Folgen));
    if (Datei.Fehlernummer)
        return Datei;
    struct stat Status;
    if (::fstat(Fd(Datei.Wert), &Status) != 0 || Status.st_ino != Gesehen.stx_ino
        || Status.st_dev != makedev(Gesehen.stx_dev_major, Gesehen.stx_dev_minor))
        return {ENXIO, {}};
    return Datei;
}

}

// The entry is looked at, and what a link there names, through handles that
// open nothing: a pipe or a device, whose mere open may act (a tape rewinds,
// a terminal becomes the process's own), is left unopened.
//
// A FUSE client (sshfs, smbnetfs) lets the kernel keep a file's size and
// times for a second by default; a forced look-up asks the client, which asks
// the server or has just done so when opening. A kernel or file system that
// knows no such look-up answers from what it has, which is all it has.
TAntwort<TGriff> Datei_Oeffnen_Zum_Lesen(const std::string& Pfad)
{
    struct statx Status;
    int Folgen = O_NOFOLLOW;
    TAntwort<TGriff> Eintrag = Offen_Lassen(::open(Pfad.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (Eintrag.Fehlernummer)
        return Eintrag;
    if (const int Fehlernummer = Art_Und_Nummer(Eintrag.Wert, Status))
        return {Fehlernummer, {}};
    if (S_ISLNK(Status.stx_mode)) {
        Folgen = 0;
        Eintrag = Offen_Lassen(::open(Pfad.c_str(), O_PATH | O_CLOEXEC));
        if (Eintrag.Fehlernummer)
            return Eintrag;
        if (const int Fehlernummer = Art_Und_Nummer(Eintrag.Wert, Status))
            return {Fehlernummer, {}};
    }
    if (!S_ISREG(Status.stx_mode))
        return {ENXIO, {}};
    TAntwort<TGriff> Datei = Wieder_Oeffnen_Zum_Lesen(Eintrag.Wert, Status, AT_FDCWD, Pfad.c_str(), Folgen);
    if (Datei.Fehlernummer)
        return Datei;
    struct statx Frisch;
    if (::statx(Fd(Datei.Wert), "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE | STATX_MTIME, &Frisch) != 0
        && errno != ENOSYS && errno != EINVAL) {
        Datei.Fehlernummer = errno;
        Datei.Wert.Schliessen();
    }
    return Datei;
}

TAntwort<TDatei_Info> Pfad_Info(const std::string& Pfad)
{
    struct stat Status;
    const int Ergebnis = ::stat(Pfad.c_str(), &Status);
    return Info_Oder_Fehler(Ergebnis, Status);
}

TAntwort<TDatei_Info> Datei_Info_Von(const TGriff& Datei)
{
    struct stat Status;
    const int Ergebnis = ::fstat(Fd(Datei), &Status);
    return Info_Oder_Fehler(Ergebnis, Status);
}

int Schreiben_An(const TGriff& Datei, uint64_t Stelle, std::span<const uint8_t> Daten)
{
    while (!Daten.empty()) {
        const ssize_t n = ::pwrite(Fd(Datei), Daten.data(), Daten.size(), off_t(Stelle));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        Daten = Daten.subspan(std::size_t(n));
        Stelle += uint64_t(n);
    }
    return 0;
}

int Lesen_Vom_Anfang(const TGriff& Datei, std::span<uint8_t> Puffer)
{
    off_t Stelle = 0;
    while (!Puffer.empty()) {
        const ssize_t n = ::pread(Fd(Datei), Puffer.data(), Puffer.size(), Stelle);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        Puffer = Puffer.subspan(std::size_t(n));
        Stelle += n;
    }
    return 0;
}

int Leeren(const TGriff& Datei)
{
    return Ergebnis(::ftruncate(Fd(Datei), 0) == 0);
}

int Zeit_Setzen(const TGriff& Datei, std::time_t Zeit)
{
    const timespec Zeiten[2] = {{Zeit, 0}, {Zeit, 0}};
    return Ergebnis(::futimens(Fd(Datei), Zeiten) == 0);
}

int Zeit_Jetzt_Setzen(const TGriff& Datei)
{
    return Ergebnis(::futimens(Fd(Datei), nullptr) == 0);
}

int Besitz_Setzen(const TGriff& Datei, uint32_t Besitzer, uint32_t Gruppe)
{
    return Ergebnis(::fchown(Fd(Datei), Besitzer, Gruppe) == 0);
}

int Rechte_Setzen(const TGriff& Datei, uint32_t Rechte)
{
    return Ergebnis(::fchmod(Fd(Datei), mode_t(Rechte)) == 0);
}

namespace {

constexpr char Zugriffsliste_Name[] = "system.posix_acl_access";

// The list as Lesen(Puffer, Groesse) gives it, which answers as getxattr
// does: a first call for its size, which is all a file without one costs.
template <typename TLesen>
TAntwort<std::vector<uint8_t>> Zugriffsliste_Holen(TLesen Lesen)
{
    std::vector<uint8_t> Liste;
    for (int Versuch = 0; Versuch < 3; ++Versuch) {
        ssize_t Laenge = Lesen(nullptr, 0);
        if (Laenge > 0) {
            Liste.resize(std::size_t(Laenge));
            Laenge = Lesen(Liste.data(), Liste.size());
        }
        if (Laenge >= 0) {
            Liste.resize(std::size_t(Laenge));
            return {0, std::move(Liste)};
        }
        Liste.clear();
        // ENODATA: the file has none; EOPNOTSUPP: its file system keeps none.
        if (errno == ENODATA || errno == EOPNOTSUPP)
            return {};
        // ERANGE: the list grew in between.
        if (errno != ERANGE)
            return {errno, {}};
    }
    return {ERANGE, {}};
}

}

// Through /proc the list is read without opening the file, which on a network
// share is a request to its server. Without /proc through the file opened for
// reading, while it is still that file.
TAntwort<std::vector<uint8_t>> Zugriffsliste_Lesen(const TGriff& Ordner, const std::string& Name, const TDatei_Id& Id)
{
    struct statx Status;
    const TAntwort<TGriff> Eintrag = Offen_Lassen(::openat(Fd(Ordner), Name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (Eintrag.Fehlernummer)
        return {Eintrag.Fehlernummer, {}};
    if (const int Fehlernummer = Art_Und_Nummer(Eintrag.Wert, Status))
        return {Fehlernummer, {}};
    if (Status.stx_ino != Id.Nummer || makedev(Status.stx_dev_major, Status.stx_dev_minor) != dev_t(Id.Geraet))
        return {ESTALE, {}};
    const std::string Pfad = Ueber_Proc(Eintrag.Wert);
    TAntwort<std::vector<uint8_t>> Liste = Zugriffsliste_Holen([&Pfad](void* Puffer, std::size_t Groesse) {
        return ::getxattr(Pfad.c_str(), Zugriffsliste_Name, Puffer, Groesse);
    });
    if (Liste.Fehlernummer != ENOENT)
        return Liste;
    const TAntwort<TGriff> Datei = Wieder_Oeffnen_Zum_Lesen(Eintrag.Wert, Status, Fd(Ordner), Name.c_str(), O_NOFOLLOW);
    if (Datei.Fehlernummer)
        return {Datei.Fehlernummer, {}};
    return Zugriffsliste_Holen([&Datei](void* Puffer, std::size_t Groesse) {
        return ::fgetxattr(Fd(Datei.Wert), Zugriffsliste_Name, Puffer, Groesse);
    });
}

int Zugriffsliste_Setzen(const TGriff& Datei, std::span<const uint8_t> Liste)
{
    return Ergebnis(::fsetxattr(Fd(Datei), Zugriffsliste_Name, Liste.data(), Liste.size(), 0) == 0);
}

int Ersetzen(const TGriff& Ordner, const std::string& Von, const std::string& Nach)
{
    return Umbenennen(Ordner, Von, Nach);
}

int Umbenennen(const TGriff& Ordner, const std::string& Von, const std::string& Nach)
{
    return Ergebnis(::renameat(Fd(Ordner), Von.c_str(), Fd(Ordner), Nach.c_str()) == 0);
}

namespace {

// Devices found to be FUSE file systems: asking such a file system for its
// type is a request to its server (sshfs), which each save would pay for.
// What the device is comes from the mount table all the same, so a device
// number that a later mount takes over costs one look there, no wrong answer.
class TFuse_Geraete {
public:
    bool Ist_Fuse(const TGriff& Ordner, dev_t Geraet)
    {
        const std::lock_guard Gesperrt(Sperre_);
        if (std::find(Bekannt_.begin(), Bekannt_.end(), Geraet) != Bekannt_.end())
            return true;
        struct statfs Art;
        if (::fstatfs(Fd(Ordner), &Art) == 0 && Art.f_type != FUSE_SUPER_MAGIC)
            return false;
        if (Bekannt_.size() < 64)
            Bekannt_.push_back(Geraet);
        return true;
    }
    void Vergessen()
    {
        const std::lock_guard Gesperrt(Sperre_);
        Bekannt_.clear();
    }

private:
    std::mutex Sperre_;
    std::vector<dev_t> Bekannt_;
};

TFuse_Geraete Fuse_Geraete;

// The share of a device by the mount table, Lokal when it has no entry.
// Reading the table costs no request to any server.
TFreigabe_Art Freigabe_Von(dev_t Geraet)
{
    std::FILE* Tabelle = std::fopen("/proc/self/mountinfo", "re");
    if (!Tabelle)
        return TFreigabe_Art::Lokal;
    TFreigabe_Art Art = TFreigabe_Art::Lokal;
    char* Zeile = nullptr;
    std::size_t Platz = 0;
    while (::getline(&Zeile, &Platz, Tabelle) > 0) {
        const auto Einhaengung = Einhaengung_Lesen(Zeile);
        if (Einhaengung && Einhaengung->Major == major(Geraet) && Einhaengung->Minor == minor(Geraet)) {
            Art = Einhaengung->Art;
            break;
        }
    }
    std::free(Zeile);
    std::fclose(Tabelle);
    return Art;
}

}

// Only FUSE file systems need the look in the mount table, which every save
// would pay for otherwise.
bool Ersetzen_Fuer_Leser_Atomar(const TGriff& Ordner, const TDatei_Id& Datei)
{
    const auto Geraet = static_cast<dev_t>(Datei.Geraet);
    return !Fuse_Geraete.Ist_Fuse(Ordner, Geraet) || Freigabe_Von(Geraet) != TFreigabe_Art::Smbnetfs;
}

// Like every FUSE mount davfs2 has a device without a major number of its
// own. The device is the kernel's own, without fresh attributes, which over a
// mount with attr_timeout=0 would be a request to the server on every save.
bool Laedt_Spaeter_Hoch(const TGriff& Ordner)
{
    struct statx Status;
    if (::statx(Fd(Ordner), "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, 0, &Status) != 0 || Status.stx_dev_major != 0)
        return false;
    const dev_t Geraet = makedev(Status.stx_dev_major, Status.stx_dev_minor);
    return Fuse_Geraete.Ist_Fuse(Ordner, Geraet) && Freigabe_Von(Geraet) == TFreigabe_Art::Davfs2;
}

void Dateisystem_Vergessen()
{
    Fuse_Geraete.Vergessen();
}

int Entfernen(const TGriff& Ordner, const std::string& Name)
{
    return Ergebnis(::unlinkat(Fd(Ordner), Name.c_str(), 0) == 0);
}

TAntwort<TNamen_Teil> Ordner_Lesen(const TGriff& Ordner, const std::string& Anfang, uint64_t Ab, std::size_t Hoechstens)
{
    TAntwort<TNamen_Teil> Antwort;
    std::vector<std::string>& Namen = Antwort.Wert.Namen;
    uint64_t& Weiter = Antwort.Wert.Weiter = Ab;
    // The handle of the folder is for its path only; reading the list takes
    // one of its own. getdents64 gives the file system's own place of each
    // entry, which lseek takes back on another handle of the same folder.
    const TAntwort<TGriff> Liste = Offen_Lassen(::openat(Fd(Ordner), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if ((Antwort.Fehlernummer = Liste.Fehlernummer))
        return Antwort;
    if (Weiter != 0 && ::lseek(Fd(Liste.Wert), off_t(Weiter), SEEK_SET) < 0) {
        Antwort.Fehlernummer = errno;
        return Antwort;
    }
    struct Eintrag64 {
        uint64_t d_ino;
        int64_t d_off;
        unsigned short d_reclen;
        unsigned char d_type;
        char d_name[1];
    };
    alignas(8) char Puffer[8192];
    while (Hoechstens > 0) {
        const long Laenge = ::syscall(SYS_getdents64, Fd(Liste.Wert), Puffer, sizeof Puffer);
        if (Laenge < 0) {
            Antwort.Fehlernummer = errno;
            return Antwort;
        }
        if (Laenge == 0) {
            Weiter = 0;
            return Antwort;
        }
        for (long Stelle = 0; Stelle < Laenge && Hoechstens > 0;) {
            const auto* Eintrag = reinterpret_cast<const Eintrag64*>(Puffer + Stelle);
            const char* Name = Puffer + Stelle + offsetof(Eintrag64, d_name);
            if (std::strncmp(Name, Anfang.c_str(), Anfang.size()) == 0)
                Namen.emplace_back(Name);
            Weiter = uint64_t(Eintrag->d_off);
            Stelle += Eintrag->d_reclen;
            --Hoechstens;
        }
    }
    return Antwort;
}
