#pragma once

#include "kern/Datensatz.h"
#include "kern/DosZeit.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

// Empty when the file's last-modified time is exactly the instant its stamp
// names: the same DOS date-time in local time, on an even second and without a
// fraction. A time that only falls into the stamp's two-second step, as the
// verified read accepts it, is not enough, unless Im_Schritt: a WebDAV server
// gives a file the time of its upload, which no client can set. Otherwise
// says what differs.
inline std::string Stempel_Abweichung(const std::string& Pfad, bool Im_Schritt = false)
{
    uint8_t Kopf[4] = {};
    struct stat Info = {};
    std::FILE* Datei = std::fopen(Pfad.c_str(), "rb");
    const bool Gelesen = Datei && std::fread(Kopf, 1, sizeof Kopf, Datei) == sizeof Kopf;
    if (Datei)
        std::fclose(Datei);
    if (!Gelesen || ::stat(Pfad.c_str(), &Info) != 0)
        return Pfad + ": nicht lesbar";
    std::tm Lokal{};
    ::localtime_r(&Info.st_mtim.tv_sec, &Lokal);
    const int32_t Stempel = Zeit_Lesen(Kopf);
    if (Dos_Zeit_Aus(Lokal) == Stempel && (Im_Schritt || (Info.st_mtim.tv_sec % 2 == 0 && Info.st_mtim.tv_nsec == 0)))
        return {};
    char Text[160];
    std::snprintf(Text, sizeof Text, ": Stempel %08x, Dateizeit %lld.%09ld (als DOS-Zeit %08x)", unsigned(Stempel),
                  static_cast<long long>(Info.st_mtim.tv_sec), Info.st_mtim.tv_nsec, unsigned(Dos_Zeit_Aus(Lokal)));
    return Pfad + Text;
}
