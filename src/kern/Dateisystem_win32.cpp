#include "Dateisystem.h"

#include "Windows1252.h"

#include <windows.h>

#include <bcrypt.h>

#include <cerrno>
#include <mutex>
#include <string_view>
#include <unordered_map>

// Paths of the options file are Windows-1252 text, the system's are UTF-16.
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

// 100-ns steps from 1601 to 1970.
constexpr int64_t Zehntel_Mikro_Bis_1970 = 116444736000000000LL;
constexpr int64_t Schritte_Je_Sekunde = 10000000LL;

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

std::wstring Breit(std::string_view Text)
{
    const std::u16string Zeichen = Verzeichnis_Dekodieren(Text);
    return std::wstring(Zeichen.begin(), Zeichen.end());
}

// The folder's own path, found once when it was opened, for every later step
// by the folder's handle: the final path of the handle, "\\?\" in front so
// that no name is cut at the old limit of 260 characters, or, where the
// folder's file system does not tell it (some network redirectors), the full
// path as given.
std::mutex Ordnerpfade_Sperre;
std::unordered_map<std::intptr_t, std::wstring> Ordnerpfade;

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

std::wstring Ordnerpfad(const TGriff& Ordner)
{
    const std::lock_guard<std::mutex> Gesperrt(Ordnerpfade_Sperre);
    const auto Eintrag = Ordnerpfade.find(Ordner.Wert);
    return Eintrag == Ordnerpfade.end() ? std::wstring() : Eintrag->second;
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
    Pfad = Ordnerpfad(Ordner);
    if (Pfad.empty())
        return ENOTDIR;
    Pfad += Breit(Name);
    return 0;
}

int Offen_Lassen(HANDLE Neu, TGriff& Griff)
{
    if (Neu == INVALID_HANDLE_VALUE)
        return Letzter_Fehler();
    Griff = TGriff();
    Griff.Wert = reinterpret_cast<std::intptr_t>(Neu);
    return 0;
}

std::time_t Zeit_Aus(const FILETIME& Zeit)
{
    const int64_t Schritte = int64_t(uint64_t(Zeit.dwHighDateTime) << 32 | Zeit.dwLowDateTime) - Zehntel_Mikro_Bis_1970;
    // Down to the second also before 1970.
    const int64_t Sekunden = Schritte / Schritte_Je_Sekunde - (Schritte % Schritte_Je_Sekunde < 0 ? 1 : 0);
    return std::time_t(Sekunden);
}

FILETIME Dateizeit_Aus(std::time_t Zeit)
{
    const uint64_t Schritte = uint64_t(int64_t(Zeit) * Schritte_Je_Sekunde + Zehntel_Mikro_Bis_1970);
    return {DWORD(Schritte), DWORD(Schritte >> 32)};
}

int Info_Von(HANDLE Datei, TDatei_Info& Info)
{
    BY_HANDLE_FILE_INFORMATION Daten;
    if (!::GetFileInformationByHandle(Datei, &Daten))
        return Letzter_Fehler();
    Info = TDatei_Info();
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
    return 0;
}

// Only to look at the entry: asking for no access to its bytes, the open
// conflicts with no other program's share mode.
int Info_Am_Pfad(const std::wstring& Pfad, DWORD Folgen, TDatei_Info& Info)
{
    const HANDLE Datei = ::CreateFileW(Pfad.c_str(), FILE_READ_ATTRIBUTES, Alle_Teilen, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS | Folgen, nullptr);
    if (Datei == INVALID_HANDLE_VALUE)
        return Letzter_Fehler();
    const int Fehlernummer = Info_Von(Datei, Info);
    ::CloseHandle(Datei);
    return Fehlernummer;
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

// One conversion each way between a moment and its local time, with the rules
// of daylight saving of that year, so that a summer stamp stays a summer one
// in winter.
bool Regeln_Des_Jahres(WORD Jahr, TIME_ZONE_INFORMATION& Regeln)
{
    return ::GetTimeZoneInformationForYear(Jahr, nullptr, &Regeln);
}

// The days since 1970-01-01 of a date in the proleptic Gregorian calendar,
// any month and day, as mktime takes them.
int64_t Tage_Seit_1970(int64_t Jahr, int64_t Monat, int64_t Tag)
{
    Jahr += Monat / 12;
    Monat %= 12;
    if (Monat < 0) {
        Monat += 12;
        --Jahr;
    }
    // From March on, so that the leap day is the year's last.
    const int64_t J = Monat < 2 ? Jahr - 1 : Jahr;
    const int64_t M = Monat < 2 ? Monat + 10 : Monat - 2;
    const int64_t Aera = (J >= 0 ? J : J - 399) / 400;
    const int64_t Jahr_Der_Aera = J - Aera * 400;
    const int64_t Tag_Des_Jahres = (153 * M + 2) / 5 + Tag - 1;
    const int64_t Tag_Der_Aera = Jahr_Der_Aera * 365 + Jahr_Der_Aera / 4 - Jahr_Der_Aera / 100 + Tag_Des_Jahres;
    return Aera * 146097 + Tag_Der_Aera - 719468;
}

}

int TGriff::Schliessen()
{
    if (!Offen())
        return 0;
    {
        const std::lock_guard<std::mutex> Gesperrt(Ordnerpfade_Sperre);
        Ordnerpfade.erase(Wert);
    }
    const bool Gelungen = ::CloseHandle(Handle(*this));
    Wert = Kein_Wert;
    return Gelungen ? 0 : Letzter_Fehler();
}

int Ordner_Oeffnen(const std::string& Pfad, TGriff& Ordner)
{
    const std::wstring Breiter_Pfad = Pfad.empty() ? std::wstring(L".") : Breit(Pfad);
    // Backup semantics is what opens a folder at all; the handle asks for no
    // access that could keep another program from the folder.
    const HANDLE Neu = ::CreateFileW(Breiter_Pfad.c_str(), FILE_READ_ATTRIBUTES, Alle_Teilen, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (Neu == INVALID_HANDLE_VALUE)
        return Letzter_Fehler();
    TDatei_Info Info;
    const int Fehlernummer = Info_Von(Neu, Info);
    std::wstring Eigener_Pfad = Fehlernummer == 0 && Info.Art == TEintrag_Art::Ordner
                                  ? Endgueltiger_Pfad(Neu, Breiter_Pfad)
                                  : std::wstring();
    if (Eigener_Pfad.empty()) {
        ::CloseHandle(Neu);
        return Fehlernummer != 0 ? Fehlernummer : ENOTDIR;
    }
    if (Eigener_Pfad.back() != L'\\' && Eigener_Pfad.back() != L'/')
        Eigener_Pfad += L'\\';
    Offen_Lassen(Neu, Ordner);
    const std::lock_guard<std::mutex> Gesperrt(Ordnerpfade_Sperre);
    Ordnerpfade[Ordner.Wert] = std::move(Eigener_Pfad);
    return 0;
}

int Eintrag_Info(const TGriff& Ordner, const std::string& Name, TDatei_Info& Info)
{
    std::wstring Pfad;
    if (const int Fehlernummer = Eintragspfad(Ordner, Name, Pfad))
        return Fehlernummer;
    return Info_Am_Pfad(Pfad, FILE_FLAG_OPEN_REPARSE_POINT, Info);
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

int Datei_Oeffnen(const TGriff& Ordner, const std::string& Name, TZugriff Zugriff, TGriff& Datei)
{
    std::wstring Pfad;
    if (const int Fehlernummer = Eintragspfad(Ordner, Name, Pfad))
        return Fehlernummer;
    const HANDLE Neu = ::CreateFileW(Pfad.c_str(), Zugriffsart(Zugriff), Alle_Teilen, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (Neu != INVALID_HANDLE_VALUE && Ist_Verweis(Neu)) {
        ::CloseHandle(Neu);
        return ELOOP;
    }
    return Offen_Lassen(Neu, Datei);
}

int Datei_Anlegen(const TGriff& Ordner, const std::string& Name, TGriff& Datei)
{
    std::wstring Pfad;
    if (const int Fehlernummer = Eintragspfad(Ordner, Name, Pfad))
        return Fehlernummer;
    return Offen_Lassen(::CreateFileW(Pfad.c_str(), GENERIC_READ | GENERIC_WRITE, Alle_Teilen, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
                        Datei);
}

// Opening a file on an SMB share asks the server, so the handle's size and
// times are those of now.
int Datei_Oeffnen_Zum_Lesen(const std::string& Pfad, TGriff& Datei)
{
    return Offen_Lassen(::CreateFileW(Breit(Pfad).c_str(), GENERIC_READ, Alle_Teilen, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr),
                        Datei);
}

int Pfad_Info(const std::string& Pfad, TDatei_Info& Info)
{
    return Info_Am_Pfad(Breit(Pfad), 0, Info);
}

int Datei_Info_Von(const TGriff& Datei, TDatei_Info& Info)
{
    return Info_Von(Handle(Datei), Info);
}

int Schreiben_An(const TGriff& Datei, uint64_t Stelle, const uint8_t* Daten, std::size_t Groesse)
{
    while (Groesse > 0) {
        OVERLAPPED Ort = An_Stelle(Stelle);
        const DWORD Stueck = Groesse > 1u << 30 ? 1u << 30 : DWORD(Groesse);
        DWORD Geschrieben = 0;
        if (!::WriteFile(Handle(Datei), Daten, Stueck, &Geschrieben, &Ort))
            return Letzter_Fehler();
        if (Geschrieben == 0)
            return ENOSPC;
        Daten += Geschrieben;
        Groesse -= Geschrieben;
        Stelle += Geschrieben;
    }
    return 0;
}

int Lesen_Vom_Anfang(const TGriff& Datei, uint8_t* Puffer, std::size_t Groesse)
{
    uint64_t Stelle = 0;
    while (Groesse > 0) {
        OVERLAPPED Ort = An_Stelle(Stelle);
        const DWORD Stueck = Groesse > 1u << 30 ? 1u << 30 : DWORD(Groesse);
        DWORD Gelesen = 0;
        if (!::ReadFile(Handle(Datei), Puffer, Stueck, &Gelesen, &Ort))
            return ::GetLastError() == ERROR_HANDLE_EOF ? EIO : Letzter_Fehler();
        if (Gelesen == 0)
            return EIO;
        Puffer += Gelesen;
        Groesse -= Gelesen;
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
int Zugriffsliste_Lesen(const TGriff&, const std::string&, const TDatei_Id&, std::vector<uint8_t>& Liste)
{
    Liste.clear();
    return 0;
}

int Zugriffsliste_Setzen(const TGriff&, const std::vector<uint8_t>& Liste)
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
    TDatei_Info Ziel;
    const int Gefunden = Info_Am_Pfad(Alt, FILE_FLAG_OPEN_REPARSE_POINT, Ziel);
    if (Gefunden == ENOENT)
        return Umbenennen(Ordner, Von, Nach);
    // A link in the file's place is replaced itself, never the file it names.
    if (Gefunden == 0 && Ziel.Art == TEintrag_Art::Verweis)
        return ::MoveFileExW(Neu.c_str(), Alt.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : Letzter_Fehler();
    // A rename over the old file is one step: a reader finds the old file or
    // the new one. It fails while the partner holds the old file open, even
    // one that lets others remove it (error 5); ReplaceFileW succeeds then,
    // and the partner goes on reading the old record, but it takes the name
    // away for a moment, in which the partner's poll finds no file, and is
    // left for that case. A partner who does not let others remove
    // the file makes the replacement fail as on a share: EEXIST, to be retried
    // and then written in place. That is asked first, because Wine's
    // ReplaceFileW leaves a temporary file of its own ("rf*.tmp") in the
    // folder each time it fails so.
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
        if (Info_Am_Pfad(Alt, FILE_FLAG_OPEN_REPARSE_POINT, Ziel) == ENOENT)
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
int Ordner_Lesen(const TGriff& Ordner, const std::string& Anfang, uint64_t& Weiter, std::size_t Hoechstens,
                 std::vector<std::string>& Namen)
{
    std::wstring Muster = Ordnerpfad(Ordner);
    if (Muster.empty())
        return ENOTDIR;
    if (!Anfang.empty() && !Ist_Eintrag(Anfang))
        return 0;
    Muster += Breit(Anfang) + L"*";
    WIN32_FIND_DATAW Eintrag;
    const HANDLE Suche = ::FindFirstFileExW(Muster.c_str(), FindExInfoBasic, &Eintrag, FindExSearchNameMatch, nullptr,
                                            FIND_FIRST_EX_LARGE_FETCH);
    if (Suche == INVALID_HANDLE_VALUE) {
        const DWORD Systemfehler = ::GetLastError();
        Weiter = 0;
        return Systemfehler == ERROR_FILE_NOT_FOUND || Systemfehler == ERROR_NO_MORE_FILES ? 0
                                                                                           : Errno_Aus(Systemfehler);
    }
    uint64_t Gezaehlt = 0;
    std::size_t Gelesen = 0;
    bool Weitere = true;
    while (Weitere && Gelesen < Hoechstens) {
        if (Gezaehlt++ >= Weiter) {
            ++Gelesen;
            const std::u16string Name(Eintrag.cFileName, Eintrag.cFileName + wcslen(Eintrag.cFileName));
            // The search also matches the short 8.3 names; only the long one counts.
            if (const auto Bytes = Verzeichnis_Kodieren(Name); Bytes && Bytes->starts_with(Anfang))
                Namen.push_back(*Bytes);
        }
        Weitere = ::FindNextFileW(Suche, &Eintrag);
    }
    const DWORD Systemfehler = Weitere ? ERROR_SUCCESS : ::GetLastError();
    ::FindClose(Suche);
    Weiter = Weitere ? Gezaehlt : 0;
    return Systemfehler == ERROR_SUCCESS || Systemfehler == ERROR_NO_MORE_FILES ? 0 : Errno_Aus(Systemfehler);
}

std::string Rechnername()
{
    wchar_t Name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD Laenge = MAX_COMPUTERNAME_LENGTH + 1;
    if (!::GetComputerNameW(Name, &Laenge))
        return {};
    // It becomes part of a file name in the folder's code page.
    std::string Bytes;
    for (DWORD i = 0; i < Laenge; ++i) {
        const auto Zeichen = Verzeichnis_Kodieren(std::u16string(1, char16_t(Name[i])));
        Bytes += Zeichen && Zeichen->size() == 1 && (*Zeichen)[0] != '.' ? *Zeichen : std::string("_");
    }
    return Bytes;
}

uint32_t Prozessnummer()
{
    return ::GetCurrentProcessId();
}

TProzess_Zustand Prozess_Zustand(uint32_t Nummer)
{
    const HANDLE Prozess = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, Nummer);
    if (!Prozess)
        return ::GetLastError() == ERROR_INVALID_PARAMETER ? TProzess_Zustand::Beendet : TProzess_Zustand::Unbekannt;
    // A process that ended stays until the last handle to it is closed.
    const DWORD Warten = ::WaitForSingleObject(Prozess, 0);
    ::CloseHandle(Prozess);
    if (Warten == WAIT_TIMEOUT)
        return TProzess_Zustand::Lebt;
    return Warten == WAIT_OBJECT_0 ? TProzess_Zustand::Beendet : TProzess_Zustand::Unbekannt;
}

bool Zufall_Fuellen(uint8_t* Puffer, std::size_t Groesse)
{
    while (Groesse > 0) {
        const ULONG Stueck = Groesse > 1u << 20 ? 1u << 20 : ULONG(Groesse);
        if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, Puffer, Stueck, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
            return false;
        Puffer += Stueck;
        Groesse -= Stueck;
    }
    return true;
}

// Not FileTimeToLocalFileTime: that takes the difference from UTC in force
// now, and a game saved in summer would be a changed file in winter.
std::optional<std::tm> Lokale_Zeit(std::time_t Zeit)
{
    if (Zeit < -11644473600LL)
        return std::nullopt;
    const FILETIME Dateizeit = Dateizeit_Aus(Zeit);
    SYSTEMTIME Utc, Lokal;
    TIME_ZONE_INFORMATION Regeln;
    if (!::FileTimeToSystemTime(&Dateizeit, &Utc) || !Regeln_Des_Jahres(Utc.wYear, Regeln)
        || !::SystemTimeToTzSpecificLocalTime(&Regeln, &Utc, &Lokal))
        return std::nullopt;
    std::tm Ergebnis{};
    Ergebnis.tm_year = Lokal.wYear - 1900;
    Ergebnis.tm_mon = Lokal.wMonth - 1;
    Ergebnis.tm_mday = Lokal.wDay;
    Ergebnis.tm_hour = Lokal.wHour;
    Ergebnis.tm_min = Lokal.wMinute;
    Ergebnis.tm_sec = Lokal.wSecond;
    Ergebnis.tm_wday = Lokal.wDayOfWeek;
    Ergebnis.tm_yday = int(Tage_Seit_1970(Lokal.wYear, Lokal.wMonth - 1, Lokal.wDay)
                           - Tage_Seit_1970(Lokal.wYear, 0, 1));
    const int64_t Abstand = (Tage_Seit_1970(Lokal.wYear, Lokal.wMonth - 1, Lokal.wDay) * 86400 + Lokal.wHour * 3600
                             + Lokal.wMinute * 60 + Lokal.wSecond)
                          - (Tage_Seit_1970(Utc.wYear, Utc.wMonth - 1, Utc.wDay) * 86400 + Utc.wHour * 3600
                             + Utc.wMinute * 60 + Utc.wSecond);
    Ergebnis.tm_isdst = Regeln.DaylightDate.wMonth != 0 && Abstand == -60LL * (Regeln.Bias + Regeln.DaylightBias);
    return Ergebnis;
}

std::optional<std::time_t> Zeit_Aus_Lokal(const std::tm& Lokal)
{
    // Fields out of their range carry over, as in mktime.
    const int64_t Sekunden = Tage_Seit_1970(int64_t(Lokal.tm_year) + 1900, Lokal.tm_mon, Lokal.tm_mday) * 86400
                           + int64_t(Lokal.tm_hour) * 3600 + int64_t(Lokal.tm_min) * 60 + Lokal.tm_sec;
    if (Sekunden < -11644473600LL)
        return std::nullopt;
    const FILETIME Als_Utc = Dateizeit_Aus(std::time_t(Sekunden));
    SYSTEMTIME Zerlegt, Utc;
    TIME_ZONE_INFORMATION Regeln;
    if (!::FileTimeToSystemTime(&Als_Utc, &Zerlegt) || !Regeln_Des_Jahres(Zerlegt.wYear, Regeln)
        || !::TzSpecificLocalTimeToSystemTime(&Regeln, &Zerlegt, &Utc))
        return std::nullopt;
    FILETIME Ergebnis;
    if (!::SystemTimeToFileTime(&Utc, &Ergebnis))
        return std::nullopt;
    return Zeit_Aus(Ergebnis);
}
