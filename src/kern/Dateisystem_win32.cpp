#include "Dateisystem.h"

#include "Win32_Hilfen.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

// The core's paths are UTF-8, the system's UTF-16 (Win32_Hilfen.h).
// Win32 knows no step relative to an open folder: each step names its file by
// the folder's own path, which the folder's handle gives (resolved once, when
// the folder was opened), and never follows a link at the entry's name. The
// handle's file id lets the layer above tell when the file is not the one it
// checked.

const char Pfad_Trenner[] = "/\\:";

namespace {

// Every handle lets others read, write, rename and remove the file meanwhile:
// the partner's program must never find the file locked by this one.
constexpr DWORD Alle_Teilen = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE Handle(const TGriff& Griff)
{
    return reinterpret_cast<HANDLE>(Griff.Wert);
}

int Errno_Aus(DWORD Systemfehler)
{
    switch (Systemfehler) {
    case ERROR_SUCCESS: return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_NETWORK_ACCESS_DENIED: return EACCES;
    case ERROR_PRIVILEGE_NOT_HELD: return EPERM;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_CANT_RESOLVE_FILENAME:
    case ERROR_CANT_ACCESS_FILE: return ELOOP;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION: return ENOTSUP;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    default: return EIO;
    }
}

int Letzter_Fehler()
{
    return Errno_Aus(::GetLastError());
}

// The folder's own path, found once when it was opened, for every later step
// by the folder's handle: the final path of the handle, "\\?\" in front so
// that no name is cut at the old limit of 260 characters, or, where the
// folder's file system does not tell it (some network redirectors), the full
// path as given.
std::wstring Endgueltiger_Pfad(HANDLE Ordner, const std::wstring& Gegeben)
{
    std::wstring Pfad(MAX_PATH, L'\0');
    for (;;) {
        const DWORD Laenge = ::GetFinalPathNameByHandleW(Ordner, Pfad.data(), DWORD(Pfad.size()),
                                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (Laenge == 0)
            break;
        if (Laenge < Pfad.size()) {
            Pfad.resize(Laenge);
            return Pfad;
        }
        Pfad.resize(Laenge + 1);
    }
    const DWORD Laenge = ::GetFullPathNameW(Gegeben.c_str(), 0, nullptr, nullptr);
    if (Laenge == 0)
        return {};
    Pfad.assign(Laenge, L'\0');
    Pfad.resize(::GetFullPathNameW(Gegeben.c_str(), Laenge, Pfad.data(), nullptr));
    return Pfad;
}

// An entry's name is one entry: a separator in it would reach another folder.
bool Ist_Eintrag(const std::string& Name)
{
    return !Name.empty() && Name.find_first_of("/\\:") == std::string::npos && Name != "." && Name != "..";
}

int Eintragspfad(const TGriff& Ordner, const std::string& Name, std::wstring& Pfad)
{
    if (!Ist_Eintrag(Name))
        return ENOENT;
    const std::optional<std::wstring> Breit = Utf16_Aus(Name);
    if (!Breit)
        return ENOENT;
    Pfad = Ordner.Zusatz.Ordnerpfad;
    if (Pfad.empty())
        return ENOTDIR;
    Pfad += *Breit;
    return 0;
}

TAntwort<TGriff> Offen_Lassen(HANDLE Neu)
{
    TAntwort<TGriff> Antwort;
    if (Neu == INVALID_HANDLE_VALUE)
        Antwort.Fehlernummer = Letzter_Fehler();
    else
        Antwort.Wert.Wert = reinterpret_cast<std::intptr_t>(Neu);
    return Antwort;
}

TAntwort<TDatei_Info> Info_Von(HANDLE Datei)
{
    BY_HANDLE_FILE_INFORMATION Daten;
    if (!::GetFileInformationByHandle(Datei, &Daten))
        return {Letzter_Fehler(), {}};
    TDatei_Info Info;
    if (Daten.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        Info.Art = TEintrag_Art::Verweis;
    else if (Daten.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        Info.Art = TEintrag_Art::Ordner;
    else if (::GetFileType(Datei) == FILE_TYPE_DISK)
        Info.Art = TEintrag_Art::Datei;
    Info.Id = {Daten.dwVolumeSerialNumber, uint64_t(Daten.nFileIndexHigh) << 32 | Daten.nFileIndexLow, 0};
    Info.Verweise = Daten.nNumberOfLinks;
    Info.Rechte = Daten.dwFileAttributes & FILE_ATTRIBUTE_READONLY ? 0444 : 0666;
    Info.Geaendert = Zeit_Aus(Daten.ftLastWriteTime);
    return {0, Info};
}

// Only to look at the entry: asking for no access to its bytes, the open
// conflicts with no other program's share mode.
TAntwort<TDatei_Info> Info_Am_Pfad(const std::wstring& Pfad, DWORD Folgen)
{
    const HANDLE Datei = ::CreateFileW(Pfad.c_str(), FILE_READ_ATTRIBUTES, Alle_Teilen, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS | Folgen, nullptr);
    if (Datei == INVALID_HANDLE_VALUE)
        return {Letzter_Fehler(), {}};
    const TAntwort<TDatei_Info> Info = Info_Von(Datei);
    ::CloseHandle(Datei);
    return Info;
}

// Every handle may also be asked for the file's id, link count and time.
DWORD Zugriffsart(TZugriff Zugriff)
{
    switch (Zugriff) {
    case TZugriff::Lesen: return GENERIC_READ;
    case TZugriff::Schreiben: return GENERIC_WRITE | FILE_READ_ATTRIBUTES;
    case TZugriff::Lesen_Schreiben: break;
    }
    return GENERIC_READ | GENERIC_WRITE;
}

bool Ist_Verweis(HANDLE Datei)
{
    FILE_BASIC_INFO Basis;
    return ::GetFileInformationByHandleEx(Datei, FileBasicInfo, &Basis, sizeof Basis)
        && (Basis.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

OVERLAPPED An_Stelle(uint64_t Stelle)
{
    OVERLAPPED Ort{};
    Ort.Offset = DWORD(Stelle);
    Ort.OffsetHigh = DWORD(Stelle >> 32);
    return Ort;
}

}

int TGriff::Schliessen()
{
    if (!Offen())
        return 0;
    Zusatz = {};
    const bool Gelungen = ::CloseHandle(Handle(*this));
    Wert = Kein_Wert;
    return Gelungen ? 0 : Letzter_Fehler();
}

TAntwort<TGriff> Ordner_Oeffnen(const std::string& Pfad)
{
    const std::optional<std::wstring> Breit = Pfad.empty() ? std::wstring(L".") : Utf16_Aus(Pfad);
    if (!Breit)
        return {ENOENT, {}};
    const std::wstring& Breiter_Pfad = *Breit;
    // Backup semantics is what opens a folder at all; the handle asks for no
    // access that could keep another program from the folder.
    const HANDLE Neu = ::CreateFileW(Breiter_Pfad.c_str(), FILE_READ_ATTRIBUTES, Alle_Teilen, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (Neu == INVALID_HANDLE_VALUE)
        return {Letzter_Fehler(), {}};
    const TAntwort<TDatei_Info> Info = Info_Von(Neu);
    std::wstring Eigener_Pfad = Info.Fehlernummer == 0 && Info.Wert.Art == TEintrag_Art::Ordner
                                  ? Endgueltiger_Pfad(Neu, Breiter_Pfad)
                                  : std::wstring();
    if (Eigener_Pfad.empty()) {
        ::CloseHandle(Neu);
        return {Info.Fehlernummer != 0 ? Info.Fehlernummer : ENOTDIR, {}};
    }
    if (Eigener_Pfad.back() != L'\\' && Eigener_Pfad.back() != L'/')
        Eigener_Pfad += L'\\';
    TAntwort<TGriff> Ordner = Offen_Lassen(Neu);
    Ordner.Wert.Zusatz.Ordnerpfad = std::move(Eigener_Pfad);
    return Ordner;
}

TAntwort<TDatei_Info> Eintrag_Info(const TGriff& Ordner, const std::string& Name)
{
    std::wstring Pfad;
    if (const int Fehlernummer = Eintragspfad(Ordner, Name, Pfad))
        return {Fehlernummer, {}};
    return Info_Am_Pfad(Pfad, FILE_FLAG_OPEN_REPARSE_POINT);
}

bool Eintrag_Beschreibbar(const TGriff& Ordner, const std::string& Name)
{
    std::wstring Pfad;
    if (Eintragspfad(Ordner, Name, Pfad) != 0)
        return false;
    // Opening for writing asks the read-only attribute and the file's rights
    // at once. A program that holds the file without letting others write is
    // no question of rights: that refusal comes, if it lasts, at the write.
    const HANDLE Datei = ::CreateFileW(Pfad.c_str(), FILE_WRITE_DATA, Alle_Teilen, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (Datei == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_SHARING_VIOLATION;
    ::CloseHandle(Datei);
    return true;
}

TAntwort<TGriff> Datei_Oeffnen(const TGriff& Ordner, const std::string& Name, TZugriff Zugriff)
{
    std::wstring Pfad;
    if (const int Fehlernummer = Eintragspfad(Ordner, Name, Pfad))
        return {Fehlernummer, {}};
    const HANDLE Neu = ::CreateFileW(Pfad.c_str(), Zugriffsart(Zugriff), Alle_Teilen, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (Neu != INVALID_HANDLE_VALUE && Ist_Verweis(Neu)) {
        ::CloseHandle(Neu);
        return {ELOOP, {}};
    }
    return Offen_Lassen(Neu);
}

TAntwort<TGriff> Datei_Anlegen(const TGriff& Ordner, const std::string& Name)
{
    std::wstring Pfad;
    if (const int Fehlernummer = Eintragspfad(Ordner, Name, Pfad))
        return {Fehlernummer, {}};
    return Offen_Lassen(::CreateFileW(Pfad.c_str(), GENERIC_READ | GENERIC_WRITE, Alle_Teilen, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// Opening a file on an SMB share asks the server, so the handle's size and
// times are those of now.
TAntwort<TGriff> Datei_Oeffnen_Zum_Lesen(const std::string& Pfad)
{
    const std::optional<std::wstring> Breit = Utf16_Aus(Pfad);
    if (!Breit)
        return {ENOENT, {}};
    return Offen_Lassen(::CreateFileW(Breit->c_str(), GENERIC_READ, Alle_Teilen, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
}

TAntwort<TDatei_Info> Pfad_Info(const std::string& Pfad)
{
    const std::optional<std::wstring> Breit = Utf16_Aus(Pfad);
    if (!Breit)
        return {ENOENT, {}};
    return Info_Am_Pfad(*Breit, 0);
}

TAntwort<TDatei_Info> Datei_Info_Von(const TGriff& Datei)
{
    return Info_Von(Handle(Datei));
}

// At most this much per call, which a DWORD counts.
constexpr std::size_t Stueck_Hoechstens = std::size_t(1) << 30;

int Schreiben_An(const TGriff& Datei, uint64_t Stelle, std::span<const uint8_t> Daten)
{
    while (!Daten.empty()) {
        OVERLAPPED Ort = An_Stelle(Stelle);
        const DWORD Stueck = DWORD(std::min(Daten.size(), Stueck_Hoechstens));
        DWORD Geschrieben = 0;
        if (!::WriteFile(Handle(Datei), Daten.data(), Stueck, &Geschrieben, &Ort))
            return Letzter_Fehler();
        if (Geschrieben == 0)
            return ENOSPC;
        Daten = Daten.subspan(Geschrieben);
        Stelle += Geschrieben;
    }
    return 0;
}

int Lesen_Vom_Anfang(const TGriff& Datei, std::span<uint8_t> Puffer)
{
    uint64_t Stelle = 0;
    while (!Puffer.empty()) {
        OVERLAPPED Ort = An_Stelle(Stelle);
        const DWORD Stueck = DWORD(std::min(Puffer.size(), Stueck_Hoechstens));
        DWORD Gelesen = 0;
        if (!::ReadFile(Handle(Datei), Puffer.data(), Stueck, &Gelesen, &Ort))
            return ::GetLastError() == ERROR_HANDLE_EOF ? EIO : Letzter_Fehler();
        if (Gelesen == 0)
            return EIO;
        Puffer = Puffer.subspan(Gelesen);
        Stelle += Gelesen;
    }
    return 0;
}

int Leeren(const TGriff& Datei)
{
    FILE_END_OF_FILE_INFO Ende{};
    if (!::SetFileInformationByHandle(Handle(Datei), FileEndOfFileInfo, &Ende, sizeof Ende))
        return Letzter_Fehler();
    return 0;
}

int Zeit_Setzen(const TGriff& Datei, std::time_t Zeit)
{
    const FILETIME Dateizeit = Dateizeit_Aus(Zeit);
    return ::SetFileTime(Handle(Datei), nullptr, &Dateizeit, &Dateizeit) ? 0 : Letzter_Fehler();
}

int Zeit_Jetzt_Setzen(const TGriff& Datei)
{
    FILETIME Jetzt;
    ::GetSystemTimeAsFileTime(&Jetzt);
    return ::SetFileTime(Handle(Datei), nullptr, &Jetzt, &Jetzt) ? 0 : Letzter_Fehler();
}

// Windows has no owner and group numbers: every file has 0 and 0.
int Besitz_Setzen(const TGriff&, uint32_t Besitzer, uint32_t Gruppe)
{
    return Besitzer == 0 && Gruppe == 0 ? 0 : EPERM;
}

// The rights a file can have here: read-only or not.
int Rechte_Setzen(const TGriff& Datei, uint32_t Rechte)
{
    FILE_BASIC_INFO Basis;
    if (!::GetFileInformationByHandleEx(Handle(Datei), FileBasicInfo, &Basis, sizeof Basis))
        return Letzter_Fehler();
    const DWORD Vorher = Basis.FileAttributes;
    if (Rechte & 0222)
        Basis.FileAttributes &= ~DWORD(FILE_ATTRIBUTE_READONLY);
    else
        Basis.FileAttributes |= FILE_ATTRIBUTE_READONLY;
    if (Basis.FileAttributes == Vorher)
        return 0;
    if (Basis.FileAttributes == 0)
        Basis.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    // Zero leaves a time as it is.
    Basis.CreationTime.QuadPart = Basis.LastAccessTime.QuadPart = 0;
    Basis.LastWriteTime.QuadPart = Basis.ChangeTime.QuadPart = 0;
    return ::SetFileInformationByHandle(Handle(Datei), FileBasicInfo, &Basis, sizeof Basis) ? 0 : Letzter_Fehler();
}

// The explicit entries of a file's access control list are not taken over:
// a new file gets those its folder passes on (docs/Dateien.md, On Windows).
TAntwort<std::vector<uint8_t>> Zugriffsliste_Lesen(const TGriff&, const std::string&, const TDatei_Id&)
{
    return {};
}

int Zugriffsliste_Setzen(const TGriff&, std::span<const uint8_t> Liste)
{
    return Liste.empty() ? 0 : ENOTSUP;
}

int Ersetzen(const TGriff& Ordner, const std::string& Von, const std::string& Nach)
{
    std::wstring Alt, Neu;
    if (const int Fehlernummer = Eintragspfad(Ordner, Von, Neu))
        return Fehlernummer;
    if (const int Fehlernummer = Eintragspfad(Ordner, Nach, Alt))
        return Fehlernummer;
    const TAntwort<TDatei_Info> Ziel = Info_Am_Pfad(Alt, FILE_FLAG_OPEN_REPARSE_POINT);
    if (Ziel.Fehlernummer == ENOENT)
        return Umbenennen(Ordner, Von, Nach);
    // A link in the file's place is replaced itself, never the file it names.
    if (Ziel.Fehlernummer == 0 && Ziel.Wert.Art == TEintrag_Art::Verweis)
        return ::MoveFileExW(Neu.c_str(), Alt.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : Letzter_Fehler();
    // The rename first, ReplaceFileW only while the partner holds the old
    // file open; EEXIST where the partner does not let others remove it,
    // asked before ReplaceFileW, which under Wine leaves an "rf*.tmp" behind
    // when it fails so (docs/Dateien.md#on-windows).
    if (::MoveFileExW(Neu.c_str(), Alt.c_str(), MOVEFILE_REPLACE_EXISTING))
        return 0;
    if (::GetLastError() != ERROR_ACCESS_DENIED)
        return Letzter_Fehler();
    const HANDLE Entfernbar = ::CreateFileW(Alt.c_str(), DELETE, Alle_Teilen, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (Entfernbar == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_SHARING_VIOLATION)
        return EEXIST;
    if (Entfernbar != INVALID_HANDLE_VALUE)
        ::CloseHandle(Entfernbar);
    if (::ReplaceFileW(Alt.c_str(), Neu.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return 0;
    const DWORD Systemfehler = ::GetLastError();
    switch (Systemfehler) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_UNABLE_TO_REMOVE_REPLACED: return EEXIST;
    case ERROR_FILE_NOT_FOUND:
        // The old file went in between: the new one takes the free name.
        if (Info_Am_Pfad(Alt, FILE_FLAG_OPEN_REPARSE_POINT).Fehlernummer == ENOENT)
            return Umbenennen(Ordner, Von, Nach);
        return ENOENT;
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2: return EACCES;
    default: return Errno_Aus(Systemfehler);
    }
}

int Umbenennen(const TGriff& Ordner, const std::string& Von, const std::string& Nach)
{
    std::wstring Alt, Neu;
    if (const int Fehlernummer = Eintragspfad(Ordner, Von, Alt))
        return Fehlernummer;
    if (const int Fehlernummer = Eintragspfad(Ordner, Nach, Neu))
        return Fehlernummer;
    return ::MoveFileExW(Alt.c_str(), Neu.c_str(), 0) ? 0 : Letzter_Fehler();
}

// Windows renames over a file, locally and through an SMB server, in one step
// that no reader can fall between.
bool Ersetzen_Fuer_Leser_Atomar(const TGriff&, const TDatei_Id&)
{
    return true;
}

// No client of Windows is known here to hold a closed file back; its own
// WebDAV client was not tried.
bool Laedt_Spaeter_Hoch(const TGriff&)
{
    return false;
}

int Entfernen(const TGriff& Ordner, const std::string& Name)
{
    std::wstring Pfad;
    if (const int Fehlernummer = Eintragspfad(Ordner, Name, Pfad))
        return Fehlernummer;
    return ::DeleteFileW(Pfad.c_str()) ? 0 : Letzter_Fehler();
}

// The system picks the names by their beginning; Weiter counts the names of
// that beginning passed so far, since no place in a folder's list outlives
// the search that found it.
TAntwort<TNamen_Teil> Ordner_Lesen(const TGriff& Ordner, const std::string& Anfang, uint64_t Ab, std::size_t Hoechstens)
{
    TAntwort<TNamen_Teil> Antwort{0, {{}, Ab}};
    std::wstring Muster = Ordner.Zusatz.Ordnerpfad;
    if (Muster.empty())
        return {ENOTDIR, {{}, Ab}};
    const std::optional<std::wstring> Breiter_Anfang = Utf16_Aus(Anfang);
    if (!Breiter_Anfang || (!Anfang.empty() && !Ist_Eintrag(Anfang)))
        return Antwort;
    Muster += *Breiter_Anfang + L"*";
    WIN32_FIND_DATAW Eintrag;
    const HANDLE Suche = ::FindFirstFileExW(Muster.c_str(), FindExInfoBasic, &Eintrag, FindExSearchNameMatch, nullptr,
                                            FIND_FIRST_EX_LARGE_FETCH);
    if (Suche == INVALID_HANDLE_VALUE) {
        const DWORD Systemfehler = ::GetLastError();
        Antwort.Wert.Weiter = 0;
        if (Systemfehler != ERROR_FILE_NOT_FOUND && Systemfehler != ERROR_NO_MORE_FILES)
            Antwort.Fehlernummer = Errno_Aus(Systemfehler);
        return Antwort;
    }
    uint64_t Gezaehlt = 0;
    std::size_t Gelesen = 0;
    bool Weitere = true;
    while (Weitere && Gelesen < Hoechstens) {
        if (Gezaehlt++ >= Ab) {
            ++Gelesen;
            // The search also matches the short 8.3 names; only the long one
            // counts. A name that no UTF-8 holds is none this program made.
            if (const auto Name = Utf8_Aus(Eintrag.cFileName); Name && Name->starts_with(Anfang))
                Antwort.Wert.Namen.push_back(*Name);
        }
        Weitere = ::FindNextFileW(Suche, &Eintrag);
    }
    const DWORD Systemfehler = Weitere ? ERROR_SUCCESS : ::GetLastError();
    ::FindClose(Suche);
    Antwort.Wert.Weiter = Weitere ? Gezaehlt : 0;
    if (Systemfehler != ERROR_SUCCESS && Systemfehler != ERROR_NO_MORE_FILES)
        Antwort.Fehlernummer = Errno_Aus(Systemfehler);
    return Antwort;
}

void Dateisystem_Vergessen() {}
