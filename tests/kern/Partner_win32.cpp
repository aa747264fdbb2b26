// The partner's program in the tests of the Win32 file services: another
// process of the same wineserver, so that its share mode binds the writer.
//
//   Partner_win32 <share mode> <path>
//
// Opens the file for reading with the share mode (FILE_SHARE_* bits) and
// writes "offen" or "fehler <code>" as its first line; after a line on its
// standard input it reads the whole file through that handle and writes its
// bytes as hex digits.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int wmain(int Anzahl, wchar_t** Argumente)
{
    if (Anzahl != 3)
        return 2;
    const DWORD Teilen = DWORD(std::wcstoul(Argumente[1], nullptr, 10));
    const HANDLE Datei = ::CreateFileW(Argumente[2], GENERIC_READ, Teilen, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (Datei == INVALID_HANDLE_VALUE) {
        std::printf("fehler %lu\n", ::GetLastError());
        return 1;
    }
    std::printf("offen\n");
    std::fflush(stdout);
    char Zeile[16];
    if (!std::fgets(Zeile, sizeof Zeile, stdin))
        return 1;
    std::string Hex;
    unsigned char Puffer[1024];
    DWORD Gelesen = 0;
    while (::ReadFile(Datei, Puffer, sizeof Puffer, &Gelesen, nullptr) && Gelesen > 0)
        for (DWORD i = 0; i < Gelesen; ++i) {
            char Ziffern[3];
            std::snprintf(Ziffern, sizeof Ziffern, "%02x", Puffer[i]);
            Hex += Ziffern;
        }
    std::printf("%s\n", Hex.c_str());
    ::CloseHandle(Datei);
    return 0;
}
