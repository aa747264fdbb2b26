#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The thin layer of file calls under the file services (Dateidienste.cpp),
// one implementation per platform. It decides nothing: which way a write
// goes, what is retried, what a failure means, all that is above it.
//
// Every routine that can fail gives 0 or the errno value of <cerrno> that
// names the failure (in a TAntwort beside what it gives), on every platform:
// EACCES, EPERM or EROFS where rights refuse it, EEXIST where a name is
// taken, ENOENT where there is none, ELOOP where a link stands at a name that
// is not followed. Paths are UTF-8 (Linux takes any bytes as they are; on
// Windows bytes that are no UTF-8 name no file: ENOENT). Names are single
// entries of a folder, without separator.

// A call's errno (0: it succeeded) and what it gives, empty where it failed.
template <typename T>
struct TAntwort {
    int Fehlernummer = 0;
    T Wert{};
};

// Where a path's folder ends: the characters that separate its entries.
extern const char Pfad_Trenner[];

// What a handle carries beside the system's value. Win32 knows no step
// relative to an open folder: a folder's handle carries the folder's own
// path, found when it was opened, for each step by name in it.
#ifdef _WIN32
struct TGriff_Zusatz {
    std::wstring Ordnerpfad;
};
#else
struct TGriff_Zusatz {};
#endif

// One open handle of the system, closed when the object ends.
class TGriff {
public:
    TGriff() = default;
    ~TGriff() { Schliessen(); }
    TGriff(TGriff&& Anderer) noexcept { Uebernehmen(Anderer); }
    TGriff& operator=(TGriff&& Anderer) noexcept
    {
        if (this != &Anderer) {
            Schliessen();
            Uebernehmen(Anderer);
        }
        return *this;
    }
    TGriff(const TGriff&) = delete;
    TGriff& operator=(const TGriff&) = delete;

    bool Offen() const { return Wert != Kein_Wert; }
    // 0 also when nothing was open; the handle is closed in any case.
    int Schliessen();

    static constexpr std::intptr_t Kein_Wert = -1;
    std::intptr_t Wert = Kein_Wert;
    [[no_unique_address]] TGriff_Zusatz Zusatz;

private:
    void Uebernehmen(TGriff& Anderer) noexcept
    {
        Wert = std::exchange(Anderer.Wert, Kein_Wert);
        Zusatz = std::exchange(Anderer.Zusatz, {});
    }
};

// A file's identity on its machine: device and inode, or the volume's serial
// number and the file's id.
struct TDatei_Id {
    uint64_t Geraet = 0;
    uint64_t Nummer = 0;
    uint64_t Nummer_Hoch = 0;
    friend bool operator==(const TDatei_Id&, const TDatei_Id&) = default;
};

enum class TEintrag_Art : uint8_t { Datei, Ordner, Verweis, Anderes };

struct TDatei_Info {
    TEintrag_Art Art = TEintrag_Art::Anderes;
    TDatei_Id Id;
    uint64_t Verweise = 0; // the names the file has (hard links)
    uint32_t Besitzer = 0; // where the system has no such numbers: 0 for
    uint32_t Gruppe = 0; // every file, and Rechte 0666, or 0444 for a
    uint32_t Rechte = 0; // read-only file; set-id and sticky bits included
    std::time_t Geaendert = 0; // last-modified, whole seconds since 1970 UTC
};

// The folder at Pfad ("" is the current one), following links in the path
// once, now: every later step relative to the handle stays in that folder,
// whatever happens to the path.
TAntwort<TGriff> Ordner_Oeffnen(const std::string& Pfad);

// The entry itself, a link not followed. ENOENT when there is none.
TAntwort<TDatei_Info> Eintrag_Info(const TGriff& Ordner, const std::string& Name);

// Whether this process may write the file of that entry (the read-only
// attribute, the file's rights).
bool Eintrag_Beschreibbar(const TGriff& Ordner, const std::string& Name);

enum class TZugriff : uint8_t { Lesen, Schreiben, Lesen_Schreiben };

// Opens an existing entry: never follows a link at Name (ELOOP), never waits
// for a pipe or device, never empties the file, and lets others read, write,
// rename and remove it meanwhile.
TAntwort<TGriff> Datei_Oeffnen(const TGriff& Ordner, const std::string& Name, TZugriff Zugriff);

// Creates a new empty file for writing, with the rights new files get here;
// EEXIST when any entry has that name, a link included.
TAntwort<TGriff> Datei_Anlegen(const TGriff& Ordner, const std::string& Name);

// Opens the file at Pfad for reading, as above otherwise, and has the file
// system look the file's size and times up afresh, past the cache of a network
// client, for the read and the look-ups that follow. A link at Pfad is
// followed. On Linux only a regular file is opened, not even for a moment
// anything else: ENXIO where the entry, or what the link names, is a pipe, a
// device, a folder, or no longer the file that was looked at. Windows cannot
// look at a file without opening it, and no name the program reads is a
// device's name there.
TAntwort<TGriff> Datei_Oeffnen_Zum_Lesen(const std::string& Pfad);

// The file at Pfad, following links.
TAntwort<TDatei_Info> Pfad_Info(const std::string& Pfad);

// Of an open file or folder.
TAntwort<TDatei_Info> Datei_Info_Von(const TGriff& Datei);

// All the bytes at the offset, or an error (a short write gives ENOSPC).
int Schreiben_An(const TGriff& Datei, uint64_t Stelle, std::span<const uint8_t> Daten);
// Exactly the buffer's size from the start; a shorter file gives EIO.
int Lesen_Vom_Anfang(const TGriff& Datei, std::span<uint8_t> Puffer);
// Empties the file.
int Leeren(const TGriff& Datei);

// The last-modified time (and, where the system keeps it beside, the last
// access), to the second; EPERM or EACCES where only the owner may choose it.
int Zeit_Setzen(const TGriff& Datei, std::time_t Zeit);
// The time of now, which whoever may write the file may give it.
int Zeit_Jetzt_Setzen(const TGriff& Datei);

int Besitz_Setzen(const TGriff& Datei, uint32_t Besitzer, uint32_t Gruppe);
int Rechte_Setzen(const TGriff& Datei, uint32_t Rechte);

// What a file's rights are beyond its owner, group and Rechte: on Linux its
// POSIX access ACL, in the kernel's own bytes, which may give further users
// and groups rights of their own, and whose mask the group bits of Rechte
// show. Read only while the entry at Name is the file Id (ESTALE otherwise);
// empty where the file has none or its file system keeps none. Windows gives
// none: a new file there takes its rights from its folder.
TAntwort<std::vector<uint8_t>> Zugriffsliste_Lesen(const TGriff& Ordner, const std::string& Name, const TDatei_Id& Id);
// Gives the open file that list in place of its own, its mode's bits too.
int Zugriffsliste_Setzen(const TGriff& Datei, std::span<const uint8_t> Liste);

// Gives the complete file at Von the name Nach in one step, so that Nach
// names the old file or the new one and never neither. Ersetzen where the
// caller found an entry at Nach (the entry is replaced, a link at Nach not
// followed; EEXIST where a share refuses it now because another holds Nach
// open, docs/Dateien.md#a-folder-that-others-may-write), Umbenennen where it
// found none.
int Ersetzen(const TGriff& Ordner, const std::string& Von, const std::string& Nach);
int Umbenennen(const TGriff& Ordner, const std::string& Von, const std::string& Nach);

int Entfernen(const TGriff& Ordner, const std::string& Name);

// False where the file's file system replaces a file by removing it first,
// so that a reader on another machine may find no file for a moment
// (TFreigabe_Art::Smbnetfs); true elsewhere, also where it cannot be told
// (docs/Netzwerk.md#shared-folders-that-work).
bool Ersetzen_Fuer_Leser_Atomar(const TGriff& Ordner, const TDatei_Id& Datei);

// True where the folder's client sends a closed file to its server only
// later and the server stamps it with the time of its upload
// (TFreigabe_Art::Davfs2); false elsewhere, also where it cannot be told
// (docs/Netzwerk.md#a-save-stamped-by-the-server).
bool Laedt_Spaeter_Hoch(const TGriff& Ordner);

// A part of a folder's list: the names read, and the place where a later
// call, with another handle of the same folder, goes on (0: the list ended).
struct TNamen_Teil {
    std::vector<std::string> Namen;
    uint64_t Weiter = 0;
};

// Reads on in the folder's list of entries from Ab (0: the first), at most
// Hoechstens of them, and gives the names of those that begin with Anfang;
// after a failure, those read before it.
TAntwort<TNamen_Teil> Ordner_Lesen(const TGriff& Ordner, const std::string& Anfang, uint64_t Ab,
                                   std::size_t Hoechstens);

// Forgets what the layer keeps between calls (on Linux the devices found to
// be FUSE file systems): the next calls ask the system as a new process would.
void Dateisystem_Vergessen();
