#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

// The thin layer of system calls under the file services (Dateidienste.cpp),
// one implementation per platform. It decides nothing: which way a write
// goes, what is retried, what a failure means, all that is above it.
//
// Every routine that can fail returns 0 or the errno value of <cerrno> that
// names the failure, on every platform: EACCES, EPERM or EROFS where rights
// refuse it, EEXIST where a name is taken, ENOENT where there is none, ELOOP
// where a link stands at a name that is not followed. Names are single
// entries of a folder, in the bytes the caller got them, without separator.

// Where a path's folder ends: the characters that separate its entries.
extern const char Pfad_Trenner[];

// One open handle of the system, closed when the object ends.
class TGriff {
public:
    TGriff() = default;
    ~TGriff() { Schliessen(); }
    TGriff(TGriff&& Anderer) noexcept : Wert(Anderer.Wert) { Anderer.Wert = Kein_Wert; }
    TGriff& operator=(TGriff&& Anderer) noexcept
    {
        if (this != &Anderer) {
            Schliessen();
            Wert = Anderer.Wert;
            Anderer.Wert = Kein_Wert;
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
int Ordner_Oeffnen(const std::string& Pfad, TGriff& Ordner);

// The entry itself, a link not followed. ENOENT when there is none.
int Eintrag_Info(const TGriff& Ordner, const std::string& Name, TDatei_Info& Info);

// Whether this process may write the file of that entry (the read-only
// attribute, the file's rights).
bool Eintrag_Beschreibbar(const TGriff& Ordner, const std::string& Name);

enum class TZugriff : uint8_t { Lesen, Schreiben, Lesen_Schreiben };

// Opens an existing entry: never follows a link at Name (ELOOP), never waits
// for a pipe or device, never empties the file, and lets others read, write,
// rename and remove it meanwhile.
int Datei_Oeffnen(const TGriff& Ordner, const std::string& Name, TZugriff Zugriff, TGriff& Datei);

// Creates a new empty file for writing, with the rights new files get here;
// EEXIST when any entry has that name, a link included.
int Datei_Anlegen(const TGriff& Ordner, const std::string& Name, TGriff& Datei);

// Opens the file at Pfad for reading, as above otherwise, and has the file
// system look the file's size and times up afresh, past the cache of a network
// client, for the read and the look-ups that follow. A link at Pfad is
// followed. On Linux only a regular file is opened, not even for a moment
// anything else: ENXIO where the entry, or what the link names, is a pipe, a
// device, a folder, or no longer the file that was looked at. Windows cannot
// look at a file without opening it, and no name the program reads is a
// device's name there.
int Datei_Oeffnen_Zum_Lesen(const std::string& Pfad, TGriff& Datei);

// The file at Pfad, following links.
int Pfad_Info(const std::string& Pfad, TDatei_Info& Info);

// Of an open file or folder.
int Datei_Info_Von(const TGriff& Datei, TDatei_Info& Info);

// All the bytes at the offset, or an error (a short write gives ENOSPC).
int Schreiben_An(const TGriff& Datei, uint64_t Stelle, const uint8_t* Daten, std::size_t Groesse);
// Exactly Groesse bytes from the start; a shorter file gives EIO.
int Lesen_Vom_Anfang(const TGriff& Datei, uint8_t* Puffer, std::size_t Groesse);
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
int Zugriffsliste_Lesen(const TGriff& Ordner, const std::string& Name, const TDatei_Id& Id,
                        std::vector<uint8_t>& Liste);
// Gives the open file that list in place of its own, its mode's bits too.
int Zugriffsliste_Setzen(const TGriff& Datei, const std::vector<uint8_t>& Liste);

// Gives the complete file at Von the name Nach in one step, so that Nach
// names the old file or the new one and never neither. Ersetzen where the
// caller found an entry at Nach (the entry is replaced, a link at Nach not
// followed; EEXIST where a share refuses it now because another holds Nach
// open), Umbenennen where it found none.
int Ersetzen(const TGriff& Ordner, const std::string& Von, const std::string& Nach);
int Umbenennen(const TGriff& Ordner, const std::string& Von, const std::string& Nach);

int Entfernen(const TGriff& Ordner, const std::string& Name);

// False where the file system that holds the file, in the folder, replaces
// a file by removing it first and then renaming the new one in, so that a
// reader on another machine may find no file at all for a moment (smbnetfs, a
// client on Samba's libsmbclient); true elsewhere, also where it cannot be
// told.
bool Ersetzen_Fuer_Leser_Atomar(const TGriff& Ordner, const TDatei_Id& Datei);

// True where the folder's file system keeps a written file in a cache of its
// own and sends it to the server only some time after it was closed, and the
// server then gives it the time of that upload, which no client can set
// (davfs2, a WebDAV client). Meanwhile this machine sees its own copy, the
// very file it wrote; once the client has sent it and reads the folder again,
// it shows the server's copy as a file of another identity. False elsewhere,
// also where it cannot be told.
bool Laedt_Spaeter_Hoch(const TGriff& Ordner);

// Reads on in the folder's list of entries from Weiter (0: the first), at
// most Hoechstens of them, and adds the names of those that begin with
// Anfang to Namen. Weiter becomes the place where a later call, with another
// handle of the same folder, goes on; 0 when the list has ended.
int Ordner_Lesen(const TGriff& Ordner, const std::string& Anfang, uint64_t& Weiter, std::size_t Hoechstens,
                 std::vector<std::string>& Namen);

std::string Rechnername();
uint32_t Prozessnummer();

enum class TProzess_Zustand : uint8_t { Lebt, Beendet, Unbekannt };
// Unbekannt where the system does not tell (another user's process, say).
TProzess_Zustand Prozess_Zustand(uint32_t Nummer);

// Bytes nobody can predict; false when the system gave none.
bool Zufall_Fuellen(uint8_t* Puffer, std::size_t Groesse);

// The local date and time of the moment, with the difference from UTC in
// force at that date, not now; nothing where it has none.
std::optional<std::tm> Lokale_Zeit(std::time_t Zeit);
// The moment of a local date and time, the difference from UTC found from the
// date itself (tm_isdst is ignored).
std::optional<std::time_t> Zeit_Aus_Lokal(const std::tm& Lokal);
