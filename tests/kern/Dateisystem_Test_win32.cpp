// The Win32 file services under Wine: the replace while the partner's program
// (another process of the same wineserver) reads, the in-place write where
// the replacement is refused, the time check, the local time of each date,
// and the codes of the Linux build for the same cases.
#include "kern/Dateidienste.h"
#include "kern/Dateisystem.h"
#include "kern/Datensatz.h"
#include "kern/Satzdatei.h"
#include "kern/System.h"
#include "Schreib_Pruefer.h"
#include "Test_Hilfen.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TBytes Optionen_Mit(int32_t Zeit)
{
    TOptionen_Datensatz Optionen;
    Optionen.Zeit = Zeit;
    Optionen.Spielstand_Ort = "C:\\Spiele\\";
    Optionen.Spielstand_Ort_Netzwerk = "\\\\Server\\Netz\\";
    const auto Bytes = Optionen_Packen(Optionen);
    return TBytes(Bytes.begin(), Bytes.end());
}

std::string Hex(const TBytes& Bytes)
{
    std::string Text;
    for (const uint8_t Byte : Bytes) {
        char Ziffern[3];
        std::snprintf(Ziffern, sizeof Ziffern, "%02x", Byte);
        Text += Ziffern;
    }
    return Text;
}

TFehler_Code Lesen(const std::string& Pfad, TBytes& Puffer, std::size_t Groesse)
{
    Puffer.assign(Groesse, 0xEE);
    return Datensatz_Lesen(Pfad, std::span(Puffer.data(), Groesse)).Code;
}

TFehler_Code Schreiben(const std::string& Pfad, const TBytes& Bytes)
{
    return Gestempelt_Schreiben(Pfad, Bytes).Code;
}

// The file's last-write time as Windows keeps it, in 100-ns steps since 1601.
uint64_t Schreibzeit(const std::string& Pfad)
{
    const HANDLE Datei = ::CreateFileA(Pfad.c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    FILETIME Zeit{};
    EXPECT_NE(Datei, INVALID_HANDLE_VALUE) << Pfad;
    EXPECT_TRUE(::GetFileTime(Datei, nullptr, nullptr, &Zeit));
    ::CloseHandle(Datei);
    return uint64_t(Zeit.dwHighDateTime) << 32 | Zeit.dwLowDateTime;
}

uint64_t Als_Dateizeit(std::time_t Zeit)
{
    return uint64_t((int64_t(Zeit) + 11644473600LL) * 10000000LL);
}

TDatei_Id Id_Von(const std::string& Pfad)
{
    const TAntwort<TDatei_Info> Info = Pfad_Info(Pfad);
    EXPECT_EQ(Info.Fehlernummer, 0) << Pfad;
    return Info.Wert.Id;
}

// The partner's program holding the file open for reading with a share mode.
class TPartner {
public:
    TPartner(const std::string& Pfad, DWORD Teilen)
    {
        SECURITY_ATTRIBUTES Erben{sizeof Erben, nullptr, TRUE};
        HANDLE Ein_Lesen, Aus_Schreiben;
        if (!::CreatePipe(&Ein_Lesen, &Ein_, &Erben, 0) || !::CreatePipe(&Aus_, &Aus_Schreiben, &Erben, 0))
            return;
        ::SetHandleInformation(Ein_, HANDLE_FLAG_INHERIT, 0);
        ::SetHandleInformation(Aus_, HANDLE_FLAG_INHERIT, 0);
        wchar_t Selbst[MAX_PATH];
        ::GetModuleFileNameW(nullptr, Selbst, MAX_PATH);
        const fs::path Programm = fs::path(Selbst).parent_path() / L"" KERN_PARTNER;
        std::wstring Zeile = L"\"" + Programm.wstring() + L"\" " + std::to_wstring(Teilen) + L" \""
                           + fs::path(Pfad).wstring() + L"\"";
        STARTUPINFOW Start{};
        Start.cb = sizeof Start;
        Start.dwFlags = STARTF_USESTDHANDLES;
        Start.hStdInput = Ein_Lesen;
        Start.hStdOutput = Aus_Schreiben;
        Start.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
        Gestartet_ = ::CreateProcessW(nullptr, Zeile.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &Start,
                                      &Prozess_);
        ::CloseHandle(Ein_Lesen);
        ::CloseHandle(Aus_Schreiben);
        if (Gestartet_)
            Erste_Zeile = Zeile_Lesen();
    }
    ~TPartner()
    {
        ::CloseHandle(Ein_);
        ::CloseHandle(Aus_);
        if (Gestartet_) {
            ::WaitForSingleObject(Prozess_.hProcess, 10000);
            ::CloseHandle(Prozess_.hProcess);
            ::CloseHandle(Prozess_.hThread);
        }
    }
    TPartner(const TPartner&) = delete;
    TPartner& operator=(const TPartner&) = delete;

    // What the partner reads through the handle it opened at the start.
    std::string Jetzt_Lesen()
    {
        DWORD Geschrieben;
        ::WriteFile(Ein_, "x\n", 2, &Geschrieben, nullptr);
        return Zeile_Lesen();
    }

    std::string Erste_Zeile;

private:
    std::string Zeile_Lesen()
    {
        std::string Zeile;
        char Zeichen;
        DWORD Gelesen;
        while (::ReadFile(Aus_, &Zeichen, 1, &Gelesen, nullptr) && Gelesen == 1 && Zeichen != '\n')
            if (Zeichen != '\r')
                Zeile += Zeichen;
        return Zeile;
    }

    HANDLE Ein_ = INVALID_HANDLE_VALUE;
    HANDLE Aus_ = INVALID_HANDLE_VALUE;
    PROCESS_INFORMATION Prozess_{};
    bool Gestartet_ = false;
};

class Dateisystem_Win32 : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dateidienste_Vergessen();
        ASSERT_FALSE(Temp.Pfad().empty());
    }

    std::set<std::string> Ordnerinhalt() const { return Namen_In(Ordner); }

    const TTemp_Ordner Temp{"kern_win32"};
    const fs::path Ordner = Temp.Pfad();
    const std::string Pfad = (Ordner / "KR - Spielstand - Netzwerk.sav").string();
};

struct TPartner_Fall {
    const char* Name;
    DWORD Teilen;
    TFehler_Code Code;
    bool Ersetzt; // a new file took the name; else the old one was written in place
    bool Partner_Sieht_Neu; // what the partner reads through its handle afterwards
};

}

// ReplaceFileW succeeds where the partner lets others remove the file: the
// partner reads the old record to its end, the name has the new one. Where
// the partner does not, the replacement is refused and the record goes in
// place, through a handle that the partner's share mode still allows; where
// the partner lets nobody write, the write fails with code 1 and the old
// record stays. No temporary file is left in any case.
TEST_F(Dateisystem_Win32, Ersetzen_Waehrend_Der_Partner_Liest)
{
    const TPartner_Fall Faelle[] = {
        {"Partner laesst Lesen, Schreiben und Entfernen zu", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
         TFehler_Code::Kein, true, false},
        {"Partner laesst Lesen und Schreiben zu", FILE_SHARE_READ | FILE_SHARE_WRITE, TFehler_Code::Kein, false, true},
        // The open for writing that asks for the rights meets the partner's
        // share mode: no question of rights (fault held: taken for a file
        // that may not be written, code 1).
        {"Partner laesst Lesen und Entfernen zu", FILE_SHARE_READ | FILE_SHARE_DELETE, TFehler_Code::Kein, true, false},
        {"Partner laesst nur Lesen zu", FILE_SHARE_READ, TFehler_Code::Erstellen, false, false},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        const TBytes Alt = Spielstand_Mit(Stempel_Winter, Gelb);
        const TBytes Neu = Spielstand_Mit(Stempel_Winter + 1, Rot);
        ASSERT_EQ(Schreiben(Pfad, Alt), TFehler_Code::Kein);
        const TDatei_Id Vorher = Id_Von(Pfad);

        TPartner Partner(Pfad, Fall.Teilen);
        ASSERT_EQ(Partner.Erste_Zeile, "offen");
        EXPECT_EQ(Schreiben(Pfad, Neu), Fall.Code);
        const bool Neuer_Satz = Fall.Code == TFehler_Code::Kein;
        EXPECT_EQ(Partner.Jetzt_Lesen(), Hex(Fall.Partner_Sieht_Neu ? Neu : Alt));

        EXPECT_EQ(Ordnerinhalt(), std::set<std::string>{"KR - Spielstand - Netzwerk.sav"});
        EXPECT_EQ(Id_Von(Pfad) == Vorher, !Fall.Ersetzt);
        TBytes Puffer;
        EXPECT_EQ(Lesen(Pfad, Puffer, 48), TFehler_Code::Kein);
        EXPECT_EQ(Puffer, Neuer_Satz ? Neu : Alt);
    }
}

// The wait's look at the file holds it open for a moment; a partner's save in
// that moment still renames over it, as the look lets others remove the file
// (fault held: the look's handle without FILE_SHARE_DELETE, which would send
// every save of the partner that meets a look in place). The look goes on
// reading the old record.
TEST_F(Dateisystem_Win32, Der_Blick_Des_Wartens_Laesst_Das_Ersetzen_Zu)
{
    const TBytes Alt = Spielstand_Mit(Stempel_Winter, Gelb);
    const TBytes Neu = Spielstand_Mit(Stempel_Winter + 1, Rot);
    ASSERT_EQ(Schreiben(Pfad, Alt), TFehler_Code::Kein);
    const TDatei_Id Vorher = Id_Von(Pfad);
    TAntwort<TGriff> Blick = Datei_Oeffnen_Zum_Lesen(Pfad);
    ASSERT_EQ(Blick.Fehlernummer, 0);
    EXPECT_EQ(Schreiben(Pfad, Neu), TFehler_Code::Kein);
    EXPECT_FALSE(Id_Von(Pfad) == Vorher) << "renamed over the file, not written in place";
    TBytes Gelesen(Alt.size());
    EXPECT_EQ(Lesen_Vom_Anfang(Blick.Wert, Gelesen), 0);
    EXPECT_EQ(Gelesen, Alt);
    Blick.Wert.Schliessen();
    TBytes Puffer;
    EXPECT_EQ(Lesen(Pfad, Puffer, 48), TFehler_Code::Kein);
    EXPECT_EQ(Puffer, Neu);
}

// Between any two steps of a write, on both ways, the partner's program may
// open every file in the folder for reading, writing and removing: no handle
// of the writer keeps it out.
std::wstring Offener_Ordner;
bool Neue_Datei_Verweigern = false;
std::vector<std::string> Gesperrt;

int Alles_Oeffnen(TSchreib_Schritt Schritt)
{
    // The folder that refuses the new file sends the write in place.
    if (Neue_Datei_Verweigern && Schritt == TSchreib_Schritt::Erstellen)
        return EACCES;
    for (const auto& Eintrag : fs::directory_iterator(fs::path(Offener_Ordner))) {
        const HANDLE Datei = ::CreateFileW(Eintrag.path().c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (Datei == INVALID_HANDLE_VALUE)
            Gesperrt.push_back("step " + std::to_string(int(Schritt)) + ": " + Eintrag.path().filename().string()
                               + ", error " + std::to_string(::GetLastError()));
        else
            ::CloseHandle(Datei);
    }
    return 0;
}

TEST_F(Dateisystem_Win32, Kein_Schritt_Sperrt_Den_Partner_Aus)
{
    Offener_Ordner = Ordner.wstring();
    for (const bool Vor_Ort : {false, true}) {
        SCOPED_TRACE(Vor_Ort ? "an Ort und Stelle" : "atomar");
        ASSERT_EQ(Schreiben(Pfad, Spielstand_Mit(Stempel_Winter)), TFehler_Code::Kein);
        const TDatei_Id Vorher = Id_Von(Pfad);
        Gesperrt.clear();
        Neue_Datei_Verweigern = Vor_Ort;
        Schreib_Pruefer_Setzen(Alles_Oeffnen);
        const TFehler_Code Code = Schreiben(Pfad, Spielstand_Mit(Stempel_Winter + 1));
        Schreib_Pruefer_Setzen(nullptr);
        EXPECT_EQ(Code, TFehler_Code::Kein);
        EXPECT_EQ(Id_Von(Pfad) == Vorher, Vor_Ort);
        EXPECT_EQ(Gesperrt, std::vector<std::string>{});
    }
}

// A program that looks at every new file (a virus scanner, an indexer) may
// hold the temporary file for a moment without letting others write it, while
// the partner's poll holds the old one: ReplaceFileW then meets a sharing
// violation, which passes within milliseconds and is waited out like the
// poll (fault held: taken for a failure, code 3, so that a save that meets
// such a look is lost). The scanner lets go before the second try.
std::vector<HANDLE> Blicke;
int Umbenennen_Versuche = 0;

int Neue_Datei_Ansehen(TSchreib_Schritt Schritt)
{
    if (Schritt != TSchreib_Schritt::Umbenennen)
        return 0;
    if (++Umbenennen_Versuche == 1) {
        for (const auto& Eintrag : fs::directory_iterator(fs::path(Offener_Ordner))) {
            const bool Alt = Eintrag.path().filename() == "KR - Spielstand - Netzwerk.sav";
            const DWORD Teilen = Alt ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                                     : FILE_SHARE_READ | FILE_SHARE_DELETE;
            Blicke.push_back(::CreateFileW(Eintrag.path().c_str(), GENERIC_READ, Teilen, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
        }
        return 0;
    }
    for (const HANDLE Blick : Blicke)
        ::CloseHandle(Blick);
    Blicke.clear();
    return 0;
}

TEST_F(Dateisystem_Win32, Ersetzen_Wartet_Den_Blick_Auf_Die_Neue_Datei_Ab)
{
    Offener_Ordner = Ordner.wstring();
    ASSERT_EQ(Schreiben(Pfad, Spielstand_Mit(Stempel_Winter)), TFehler_Code::Kein);
    const TDatei_Id Vorher = Id_Von(Pfad);
    const TBytes Neu = Spielstand_Mit(Stempel_Winter + 1, Rot);
    Umbenennen_Versuche = 0;
    Schreib_Pruefer_Setzen(Neue_Datei_Ansehen);
    const TFehler_Code Code = Schreiben(Pfad, Neu);
    Schreib_Pruefer_Setzen(nullptr);
    for (const HANDLE Blick : Blicke)
        ::CloseHandle(Blick);
    Blicke.clear();
    EXPECT_EQ(Code, TFehler_Code::Kein);
    EXPECT_EQ(Umbenennen_Versuche, 2);
    EXPECT_FALSE(Id_Von(Pfad) == Vorher) << "replaced, not written in place";
    EXPECT_EQ(Ordnerinhalt(), std::set<std::string>{"KR - Spielstand - Netzwerk.sav"});
    TBytes Puffer;
    EXPECT_EQ(Lesen(Pfad, Puffer, 48), TFehler_Code::Kein);
    EXPECT_EQ(Puffer, Neu);
}

// A folder that refuses the temporary file, or the replacement, as for a user
// who may write the file but not add files beside it: the record goes in
// place, with the same codes as on Linux.
TEST_F(Dateisystem_Win32, Vor_Ort_Wo_Der_Ordner_Verweigert)
{
    const struct {
        const char* Name;
        TSchreib_Schritt Schritt;
        int Fehler;
    } Faelle[] = {
        {"keine neue Datei", TSchreib_Schritt::Erstellen, EACCES},
        {"kein Ersetzen", TSchreib_Schritt::Umbenennen, EACCES},
        {"Ersetzen bleibt besetzt", TSchreib_Schritt::Umbenennen, EEXIST},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        ASSERT_EQ(Schreiben(Pfad, Spielstand_Mit(Stempel_Winter)), TFehler_Code::Kein);
        const TDatei_Id Vorher = Id_Von(Pfad);
        const TBytes Neu = Spielstand_Mit(Stempel_Winter + 1, Rot);
        {
            TSchritt_Verweigern Pruefer(Fall.Schritt, Fall.Fehler);
            EXPECT_EQ(Schreiben(Pfad, Neu), TFehler_Code::Kein);
        }
        EXPECT_TRUE(Id_Von(Pfad) == Vorher) << "written in place";
        EXPECT_EQ(Ordnerinhalt(), std::set<std::string>{"KR - Spielstand - Netzwerk.sav"});
        TBytes Puffer;
        EXPECT_EQ(Lesen(Pfad, Puffer, 48), TFehler_Code::Kein);
        EXPECT_EQ(Puffer, Neu);
    }
    // Without a file to write in place the refusal is the write's failure.
    fs::remove(Pfad);
    TSchritt_Verweigern Pruefer(TSchreib_Schritt::Erstellen, EACCES);
    EXPECT_EQ(Schreiben(Pfad, Spielstand_Mit(Stempel_Winter)), TFehler_Code::Erstellen);
    EXPECT_TRUE(Ordnerinhalt().empty());
}

namespace {

// Makes the folder refuse new entries, as for a user without the right to add
// files there, while its files may still be written: Linux's immutable flag,
// set through the host under Wine (which maps the EPERM of a new file to
// ERROR_ACCESS_DENIED). False where there is no Wine or the flag cannot be set
// (only root may).
bool Ordner_Sperren(const fs::path& Ordner, bool Sperren)
{
    using TUnix_Name = char*(__cdecl*)(const wchar_t*);
    const auto Unix_Name = reinterpret_cast<TUnix_Name>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!Unix_Name)
        return false;
    char* const Name = Unix_Name(Ordner.c_str());
    if (!Name)
        return false;
    std::wstring Zeile = L"/usr/bin/chattr " + std::wstring(Sperren ? L"+i" : L"-i") + L" \"";
    for (const char* Zeichen = Name; *Zeichen; ++Zeichen)
        Zeile += wchar_t(static_cast<unsigned char>(*Zeichen));
    Zeile += L"\"";
    ::HeapFree(::GetProcessHeap(), 0, Name);
    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    PROCESS_INFORMATION Prozess{};
    if (!::CreateProcessW(L"Z:\\usr\\bin\\chattr", Zeile.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Start,
                          &Prozess))
        return false;
    // Wine gives no handle to wait for a host program by: its work is seen.
    ::CloseHandle(Prozess.hProcess);
    ::CloseHandle(Prozess.hThread);
    for (int Versuch = 0; Versuch < 100; ++Versuch) {
        const HANDLE Probe = ::CreateFileW((Ordner / L"probe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                           FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        const bool Gesperrt = Probe == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED;
        if (Probe != INVALID_HANDLE_VALUE)
            ::CloseHandle(Probe);
        if (Gesperrt == Sperren)
            return true;
        ::Sleep(50);
    }
    return false;
}

}

// A folder that really refuses the new file, with ERROR_ACCESS_DENIED: the
// record goes in place, and without a file there the save fails with code 1
// (fault held: that error taken for another failure than rights, so that
// every save there fails).
TEST_F(Dateisystem_Win32, Vor_Ort_Wo_Der_Ordner_Keine_Neue_Datei_Erlaubt)
{
    ASSERT_EQ(Schreiben(Pfad, Spielstand_Mit(Stempel_Winter)), TFehler_Code::Kein);
    const TDatei_Id Vorher = Id_Von(Pfad);
    if (!Ordner_Sperren(Ordner, true))
        GTEST_SKIP() << "nur als root unter Wine auf einem Dateisystem mit unveränderlichen Ordnern";
    TFehler_Code Code, Ohne_Datei;
    const TBytes Neu = Spielstand_Mit(Stempel_Winter + 1, Rot);
    {
        const struct TEntsperren {
            const fs::path& Ordner;
            ~TEntsperren() { EXPECT_TRUE(Ordner_Sperren(Ordner, false)); }
        } Entsperren{Ordner};
        Code = Schreiben(Pfad, Neu);
        Ohne_Datei = Schreiben((Ordner / "Neu.sav").string(), Neu);
    }
    EXPECT_EQ(Code, TFehler_Code::Kein);
    EXPECT_TRUE(Id_Von(Pfad) == Vorher) << "written in place";
    TBytes Puffer;
    EXPECT_EQ(Lesen(Pfad, Puffer, 48), TFehler_Code::Kein);
    EXPECT_EQ(Puffer, Neu);
    EXPECT_EQ(Ohne_Datei, TFehler_Code::Erstellen);
    EXPECT_EQ(Ordnerinhalt(), std::set<std::string>{"KR - Spielstand - Netzwerk.sav"});
}

// The time goes on through a handle opened again after the write and is read
// back: to the 100-ns step the time chosen, on both ways. A time that could
// not be set fails the write with code 6; the atomic way keeps the old record.
TEST_F(Dateisystem_Win32, Die_Zeit_Wird_Gesetzt_Und_Geprueft)
{
    for (const bool Vor_Ort : {false, true}) {
        SCOPED_TRACE(Vor_Ort ? "an Ort und Stelle" : "atomar");
        const TZeitstempel Stempel = Zeitstempel_Aus(Utc(2026, 1, 15, 11, 0, 0));
        const TBytes Alt = Spielstand_Mit(Stempel.Dos);
        ASSERT_EQ(Datensatz_Schreiben(Pfad, Alt, Stempel.Dateizeit).Code, TFehler_Code::Kein);
        EXPECT_EQ(Schreibzeit(Pfad), Als_Dateizeit(Stempel.Dateizeit));
        EXPECT_TRUE(Stempel_Gehalten(Pfad, Stempel.Dos));
        EXPECT_FALSE(Stempel_Gehalten(Pfad, Stempel.Dos + 1));

        const TZeitstempel Spaeter = Zeitstempel_Aus(Utc(2026, 1, 15, 11, 0, 4));
        const TBytes Neu = Spielstand_Mit(Spaeter.Dos, Rot);
        {
            TSchritt_Verweigern Pruefer(Vor_Ort ? TSchreib_Schritt::Vor_Ort_Zeit_Setzen : TSchreib_Schritt::Zeit_Setzen,
                                        EIO);
            if (Vor_Ort)
                Pruefer.Ordner_Verweigert();
            EXPECT_EQ(Datensatz_Schreiben(Pfad, Neu, Spaeter.Dateizeit).Code, TFehler_Code::Zeit_Setzen);
        }
        EXPECT_EQ(Ordnerinhalt(), std::set<std::string>{"KR - Spielstand - Netzwerk.sav"});
        TBytes Puffer;
        EXPECT_EQ(Lesen(Pfad, Puffer, 48), Vor_Ort ? TFehler_Code::Geaendert : TFehler_Code::Kein);
        EXPECT_EQ(Puffer, Vor_Ort ? Neu : Alt);
        fs::remove(Pfad);
    }
}

// A partner who puts a second name of one of the player's files at the save
// path: the atomic way replaces the name, never the file; the in-place way
// refuses a file with more than one name (code 1). The other file keeps its
// bytes either way.
TEST_F(Dateisystem_Win32, Ein_Zweiter_Name_Wird_Nicht_Ueberschrieben)
{
    const fs::path Opfer = Ordner / "Brief.txt";
    const TBytes Brief(100, 'b');
    std::ofstream(Opfer, std::ios::binary).write(reinterpret_cast<const char*>(Brief.data()), 100);
    for (const bool Vor_Ort : {false, true}) {
        SCOPED_TRACE(Vor_Ort ? "an Ort und Stelle" : "atomar");
        fs::remove(Pfad);
        ASSERT_TRUE(::CreateHardLinkW(fs::path(Pfad).c_str(), Opfer.c_str(), nullptr));
        TSchritt_Verweigern Pruefer;
        if (Vor_Ort)
            Pruefer.Ordner_Verweigert();
        EXPECT_EQ(Schreiben(Pfad, Spielstand_Mit(Stempel_Winter)),
                  Vor_Ort ? TFehler_Code::Erstellen : TFehler_Code::Kein);
        EXPECT_EQ(Inhalt(Opfer), Brief);
    }
}

// A stamp of 0, a clock outside 1980-2099: the file gets the clock's time
// all the same, and any time outside those years reads back as stamp 0.
TEST_F(Dateisystem_Win32, Stempel_Null_Ausserhalb_Der_Jahre)
{
    for (const int Jahr : {1975, 2100, 2150}) {
        SCOPED_TRACE(Jahr);
        const TZeitstempel Stempel = Zeitstempel_Aus(Utc(Jahr, 6, 1, 12, 0, 0));
        EXPECT_EQ(Stempel.Dos, 0);
        const TBytes Datensatz = Spielstand_Mit(Stempel.Dos);
        ASSERT_EQ(Datensatz_Schreiben(Pfad, Datensatz, Stempel.Dateizeit).Code, TFehler_Code::Kein);
        EXPECT_EQ(Schreibzeit(Pfad), Als_Dateizeit(Stempel.Dateizeit));
        TBytes Puffer;
        EXPECT_EQ(Lesen(Pfad, Puffer, 48), TFehler_Code::Kein);
    }
}

// The stamps of the Linux build's table for Europe/Berlin, which that build
// finds with the C library's time zone data: a stamp is the local time of its
// own date, summer time for a summer stamp in winter and the other way round,
// the missing hour of spring and the repeated one of autumn included. Windows'
// conversion with the offset of now (FileTimeToLocalFileTime) would give
// every summer stamp an hour off in winter, and the Linux build would take
// the file for changed.
TEST_F(Dateisystem_Win32, Stempel_Der_Sommerzeit_Wie_Unter_Linux)
{
    const TZeitzone Berlin("Europe/Berlin");
    const struct {
        const char* Was;
        std::time_t Jetzt;
        std::array<int, 6> Ortszeit;
    } Faelle[] = {
        {"Sommerzeit", Utc(2026, 7, 1, 10, 0, 0), {2026, 7, 1, 12, 0, 0}},
        {"Winterzeit", Utc(2026, 1, 15, 11, 0, 0), {2026, 1, 15, 12, 0, 0}},
        {"letzte Sekunde der Winterzeit", Utc(2026, 3, 29, 0, 59, 59), {2026, 3, 29, 1, 59, 58}},
        {"erste Sekunde der Sommerzeit", Utc(2026, 3, 29, 1, 0, 0), {2026, 3, 29, 3, 0, 0}},
        {"Sommerzeit nach der fehlenden Stunde", Utc(2026, 3, 29, 1, 30, 1), {2026, 3, 29, 3, 30, 0}},
        {"Sommerzeit am Tag vor der Umstellung", Utc(2026, 10, 24, 23, 59, 58), {2026, 10, 25, 1, 59, 58}},
        {"erstes 02:00, Sommerzeit", Utc(2026, 10, 25, 0, 0, 0), {2026, 10, 25, 2, 0, 0}},
        {"erstes 02:30, Sommerzeit", Utc(2026, 10, 25, 0, 30, 0), {2026, 10, 25, 2, 30, 0}},
        {"letzte Sekunde der Sommerzeit", Utc(2026, 10, 25, 0, 59, 59), {2026, 10, 25, 2, 59, 58}},
        {"zweites 02:00, Winterzeit", Utc(2026, 10, 25, 1, 0, 0), {2026, 10, 25, 2, 0, 0}},
        {"zweites 02:30, Winterzeit", Utc(2026, 10, 25, 1, 30, 1), {2026, 10, 25, 2, 30, 0}},
        {"nach der doppelten Stunde", Utc(2026, 10, 25, 2, 0, 1), {2026, 10, 25, 3, 0, 0}},
        {"zweites 02:59:58 im Jahr 2025", Utc(2025, 10, 26, 1, 59, 58), {2025, 10, 26, 2, 59, 58}},
        {"Sommer 2040", Utc(2040, 7, 1, 10, 0, 0), {2040, 7, 1, 12, 0, 0}},
        {"Winter 1999", Utc(1999, 12, 31, 22, 59, 58), {1999, 12, 31, 23, 59, 58}},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Was);
        const auto& [Jahr, Monat, Tag, Stunde, Minute, Sekunde] = Fall.Ortszeit;
        const TZeitstempel Stempel = Zeitstempel_Aus(Fall.Jetzt);
        EXPECT_EQ(Stempel.Dos, Dos_Zeit_Aus(Zeitpunkt(Jahr, Monat, Tag, Stunde, Minute, Sekunde)));
        EXPECT_EQ(Stempel.Dateizeit, Fall.Jetzt - Fall.Jetzt % 2);

        const TBytes Datensatz = Spielstand_Mit(Stempel.Dos);
        ASSERT_EQ(Datensatz_Schreiben(Pfad, Datensatz, Stempel.Dateizeit).Code, TFehler_Code::Kein);
        EXPECT_EQ(Schreibzeit(Pfad), Als_Dateizeit(Stempel.Dateizeit));
        TBytes Puffer;
        EXPECT_EQ(Lesen(Pfad, Puffer, 48), TFehler_Code::Kein);
        // A file that another program gave the next two-second step is a
        // changed one.
        ASSERT_TRUE(Datei_Ablegen(Pfad, Datensatz.data(), Datensatz.size(), Stempel.Dateizeit + 2));
        EXPECT_EQ(Lesen(Pfad, Puffer, 48), TFehler_Code::Geaendert);
    }
    EXPECT_EQ(Zeitstempel_Aus(Utc(2026, 10, 25, 0, 30, 0)).Dos, Zeitstempel_Aus(Utc(2026, 10, 25, 1, 30, 0)).Dos)
        << "one local time, two moments";
    // Back from the local time outside the repeated hour: the moment itself.
    for (const std::time_t Moment : {Utc(2026, 7, 1, 10, 0, 0), Utc(2026, 1, 15, 11, 0, 0), Utc(2026, 3, 29, 1, 0, 0)})
        EXPECT_EQ(Dateizeit_Fuer(Zeitstempel_Aus(Moment).Dos), Moment);
}

// The Linux build's cases of reading and writing records, with its codes.
TEST_F(Dateisystem_Win32, Codes_Wie_Unter_Linux)
{
    fs::create_directory(Ordner / "Verzeichnis.sav");
    const std::string Datei = (Ordner / "Datei.sav").string();
    const struct {
        const char* Name;
        std::string Pfad;
        std::size_t Groesse;
        int Dateilaenge; // of "Datei.sav", whose time matches its stamp; -1: none
        long Verschiebung; // of its time
        TFehler_Code Gelesen;
    } Lesefaelle[] = {
        {"Datei fehlt", Datei, 48, -1, 0, TFehler_Code::Oeffnen},
        {"Verzeichnis an ihrer Stelle", (Ordner / "Verzeichnis.sav").string(), 48, -1, 0, TFehler_Code::Oeffnen},
        {"Ordner fehlt", (Ordner / "fehlt" / "Datei.sav").string(), 48, -1, 0, TFehler_Code::Oeffnen},
        {"Pfad durch eine Datei", Datei + "\\x.sav", 48, 48, 0, TFehler_Code::Oeffnen},
        {"leere Datei", Datei, 48, 0, 0, TFehler_Code::Lesen},
        {"47 Bytes", Datei, 48, 47, 0, TFehler_Code::Lesen},
        {"515 Bytes Optionen", Datei, 516, 515, 0, TFehler_Code::Lesen},
        {"Bytes hinter dem Datensatz werden nicht gelesen", Datei, 48, 60, 0, TFehler_Code::Kein},
        {"eine Sekunde spaeter, gleicher Zwei-Sekunden-Schritt", Datei, 48, 48, 1, TFehler_Code::Kein},
        {"zwei Sekunden spaeter", Datei, 48, 48, 2, TFehler_Code::Geaendert},
        {"sieben Minuten spaeter", Datei, 48, 48, 7 * 60, TFehler_Code::Geaendert},
        {"eine Stunde frueher und zwei Sekunden spaeter", Datei, 516, 516, -3600 + 2, TFehler_Code::Geaendert},
        {"eine Stunde spaeter, wie von einem Schreiber eine Zone weiter", Datei, 48, 48, 3600, TFehler_Code::Kein},
    };
    for (const auto& Fall : Lesefaelle) {
        SCOPED_TRACE(Fall.Name);
        fs::remove(Datei);
        if (Fall.Dateilaenge >= 0) {
            TBytes Bytes = Optionen_Mit(Stempel_Winter);
            Bytes.resize(std::size_t(Fall.Dateilaenge), 'z');
            ASSERT_TRUE(Gestempelt_Ablegen(Datei, Bytes.data(), Bytes.size(), Fall.Verschiebung));
        }
        TBytes Puffer;
        EXPECT_EQ(Lesen(Fall.Pfad, Puffer, Fall.Groesse), Fall.Gelesen);
    }

    const struct {
        const char* Name;
        std::string Pfad;
        TFehler_Code Geschrieben;
    } Schreibfaelle[] = {
        {"neue Datei", (Ordner / "Neu.sav").string(), TFehler_Code::Kein},
        {"Verzeichnis an ihrer Stelle", (Ordner / "Verzeichnis.sav").string(), TFehler_Code::Erstellen},
        {"Ordner fehlt", (Ordner / "fehlt" / "Datei.sav").string(), TFehler_Code::Erstellen},
        {"Pfad durch eine Datei", Datei + "\\x.sav", TFehler_Code::Erstellen},
        {"Null im Pfad", Datei + std::string(1, '\0') + "x", TFehler_Code::Erstellen},
    };
    for (const auto& Fall : Schreibfaelle) {
        SCOPED_TRACE(Fall.Name);
        for (const TBytes& Datensatz : {Spielstand_Mit(Stempel_Winter), Optionen_Mit(Stempel_Winter)}) {
            EXPECT_EQ(Schreiben(Fall.Pfad, Datensatz), Fall.Geschrieben);
            TBytes Puffer;
            if (Fall.Geschrieben == TFehler_Code::Kein) {
                EXPECT_EQ(Lesen(Fall.Pfad, Puffer, Datensatz.size()), TFehler_Code::Kein);
                EXPECT_EQ(Puffer, Datensatz);
            }
        }
    }
    EXPECT_TRUE(fs::is_directory(Ordner / "Verzeichnis.sav"));
    EXPECT_FALSE(fs::exists(Ordner / "fehlt"));

    // The record files on top: a record that no game holds is code 4.
    TBytes Fremd = Spielstand_Mit(Stempel_Winter);
    Fremd[46] = uint8_t(Leer);
    ASSERT_TRUE(Gestempelt_Ablegen(Datei, Fremd.data(), Fremd.size()));
    EXPECT_EQ(Spielstand_Datei_Lesen(Datei).Code, TFehler_Code::Lesen);
}

// Paths are UTF-8, whatever the ANSI code page: the file is found under the
// name those bytes stand for, in UTF-16, and the folder's list gives its
// names back in UTF-8. Bytes that are no UTF-8 name no file.
TEST_F(Dateisystem_Win32, Pfade_In_Utf8)
{
    const struct {
        const char* Name;
        std::wstring Breit;
    } Faelle[] = {
        {"Ma\xC3\x9F \xE2\x82\xAC \xC5\xA0pi\xC3\xA9l", L"Ma\u00DF \u20AC \u0160pi\u00E9l"},
        {"\xD0\x96\xD1\x83\xD0\xBA\xD0\xBE\xD0\xB2", L"\u0416\u0443\u043A\u043E\u0432"},
        {"\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB2", L"\u65E5\u672C \U0001F3B2"},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        ASSERT_TRUE(fs::create_directory(Ordner / Fall.Breit));
        const std::string Unterordner = Temp.Pfad() + "\\" + Fall.Name;
        const std::string Datei = Unterordner + "\\" + Fall.Name + ".sav";
        const TBytes Datensatz = Spielstand_Mit(Stempel_Winter);
        ASSERT_EQ(Schreiben(Datei, Datensatz), TFehler_Code::Kein);
        EXPECT_TRUE(fs::exists(Ordner / Fall.Breit / (Fall.Breit + L".sav")));
        TBytes Puffer;
        EXPECT_EQ(Lesen(Datei, Puffer, 48), TFehler_Code::Kein);
        EXPECT_EQ(Puffer, Datensatz);
        EXPECT_TRUE(Verzeichnis_Existiert(Unterordner));
        EXPECT_TRUE(Datei_Existiert(Datei));

        const TAntwort<TGriff> Griff = Ordner_Oeffnen(Unterordner);
        ASSERT_EQ(Griff.Fehlernummer, 0);
        const TAntwort<TNamen_Teil> Teil = Ordner_Lesen(Griff.Wert, Fall.Name, 0, 10);
        EXPECT_EQ(Teil.Fehlernummer, 0);
        EXPECT_EQ(Teil.Wert.Namen, std::vector<std::string>{std::string(Fall.Name) + ".sav"});
        EXPECT_EQ(Teil.Wert.Weiter, 0u) << "the list has ended";
    }
    // The old form of the first folder, Windows-1252 bytes.
    const std::string Kein_Utf8 = Temp.Pfad() + "\\Ma\xDF \x80 \x8Api\xE9l";
    EXPECT_EQ(Schreiben(Kein_Utf8 + "\\Datei.sav", Spielstand_Mit(Stempel_Winter)), TFehler_Code::Erstellen);
    TBytes Puffer;
    EXPECT_EQ(Lesen(Kein_Utf8 + "\\Datei.sav", Puffer, 48), TFehler_Code::Oeffnen);
    EXPECT_FALSE(Verzeichnis_Existiert(Kein_Utf8));
}

// Leftover temporary files of writers of this machine that are gone are
// removed at the next write; this process's own, and those of another
// machine, stay.
TEST_F(Dateisystem_Win32, Reste_Toter_Schreiber_Werden_Entfernt)
{
    const std::string Rechner = Rechnername();
    ASSERT_FALSE(Rechner.empty());
    EXPECT_EQ(Prozess_Zustand(Prozessnummer()), TProzess_Zustand::Lebt);

    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    PROCESS_INFORMATION Beendet{};
    std::wstring Zeile = L"cmd.exe /c exit 0";
    ASSERT_TRUE(::CreateProcessW(nullptr, Zeile.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                                 &Start, &Beendet));
    ::WaitForSingleObject(Beendet.hProcess, 10000);
    ::CloseHandle(Beendet.hProcess);
    ::CloseHandle(Beendet.hThread);
    EXPECT_EQ(Prozess_Zustand(Beendet.dwProcessId), TProzess_Zustand::Beendet);
    // A writer whose process is gone with its number, as the system frees it
    // once no handle is left (Wine keeps the one above a while longer): no
    // process has a number that high (fault held: such a number taken as
    // unknown, its leftovers never removed).
    const uint32_t Verschwunden = 0x7FFFFFFC;
    EXPECT_EQ(Prozess_Zustand(Verschwunden), TProzess_Zustand::Beendet);

    const std::string Name = "KR - Spielstand - Netzwerk.sav";
    const std::string Toter = Name + ".~" + Rechner + "." + std::to_string(Beendet.dwProcessId) + ".0";
    const std::string Verschwundener = Name + ".~" + Rechner + "." + std::to_string(Verschwunden) + ".3";
    const std::string Eigener = Name + ".~" + Rechner + "." + std::to_string(Prozessnummer()) + ".7";
    const std::string Fremder = Name + ".~anderer-rechner." + std::to_string(Beendet.dwProcessId) + ".0";
    for (const std::string& Rest : {Toter, Verschwundener, Eigener, Fremder})
        std::ofstream(Ordner / Rest).put('x');
    ASSERT_EQ(Schreiben(Pfad, Spielstand_Mit(Stempel_Winter)), TFehler_Code::Kein);
    EXPECT_EQ(Ordnerinhalt(), (std::set<std::string>{Name, Eigener, Fremder}));

    uint8_t Zufall_A[16] = {}, Zufall_B[16] = {};
    ASSERT_TRUE(Zufall_Fuellen(Zufall_A));
    ASSERT_TRUE(Zufall_Fuellen(Zufall_B));
    EXPECT_NE(TBytes(std::begin(Zufall_A), std::end(Zufall_A)), TBytes(std::begin(Zufall_B), std::end(Zufall_B)));
}
