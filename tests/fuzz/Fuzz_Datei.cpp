#include "Fuzz_Datei.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace {

std::time_t Dateizeit_Aus(int32_t Zeit)
{
    std::tm Lokal = Dos_Zeit_Zerlegen(Zeit);
    return std::mktime(&Lokal);
}

}

TFuzz_Datei::TFuzz_Datei()
{
    char Vorlage[] = "/tmp/kr-fuzz-XXXXXX";
    if (!::mkdtemp(Vorlage))
        Fuzz_Fehler("kein temporäres Verzeichnis");
    Ordner_ = Vorlage;
    Pfad_ = Ordner_ + "/Datei";
}

TFuzz_Datei::~TFuzz_Datei()
{
    ::unlink(Pfad_.c_str());
    ::rmdir(Ordner_.c_str());
}

void TFuzz_Datei::Fuellen(const uint8_t* Daten, std::size_t Groesse)
{
    const int Fd = ::open(Pfad_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (Fd < 0 || (Groesse > 0 && ::write(Fd, Daten, Groesse) != ssize_t(Groesse)) || ::close(Fd) != 0)
        Fuzz_Fehler("Eingabe nicht geschrieben");
    Groesse_ = Groesse;
    if (Groesse < 4)
        return;
    Stempel_ = Zeit_Lesen(Daten);
    const bool Zeit_Passend = Daten[Groesse - 1] % 16 != 0;
    Dateizeit_ = Dateizeit_Aus(Stempel_) + (Zeit_Passend ? 0 : 3600);
    const timespec Zeiten[2] = {{0, UTIME_OMIT}, {Dateizeit_, 0}};
    if (::utimensat(AT_FDCWD, Pfad_.c_str(), Zeiten, 0) != 0)
        Fuzz_Fehler("Dateizeit nicht gesetzt");
}

TFehler_Code TFuzz_Datei::Erwarteter_Code(std::size_t Satz_Groesse) const
{
    if (Groesse_ < Satz_Groesse)
        return Fehler_Lesen;
    std::tm Lokal{};
    const bool Gleich = ::localtime_r(&Dateizeit_, &Lokal) && Dos_Zeit_Aus(Lokal) == Stempel_;
    return Gleich ? Kein_Fehler : Fehler_Geaendert;
}
