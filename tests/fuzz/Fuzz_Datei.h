#pragma once

#include "Test_Dateien.h"

#include "kern/Datensatz.h"
#include "kern/Dateidienste.h"
#include "kern/DosZeit.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

// Puts the fuzzer's bytes into a file of a private temporary directory, as a
// file that another program or a broken disk could have left behind.
class TFuzz_Datei {
public:
    TFuzz_Datei();
    // The file's time matches the stamp in the bytes unless the last byte is a
    // multiple of 16, so that most inputs reach the content checks and some
    // still exercise the time check.
    void Fuellen(const uint8_t* Daten, std::size_t Groesse);
    const std::string& Pfad() const { return Pfad_; }
    // What the reader must answer: only a full record whose stamp equals the
    // file's time, taken as a DOS date-time, gets past the time check.
    TFehler_Code Erwarteter_Code(std::size_t Satz_Groesse) const;

private:
    TTemp_Ordner Ordner_{"kr-fuzz"};
    std::string Pfad_;
    std::size_t Groesse_ = 0;
    int32_t Stempel_ = 0;
    std::time_t Dateizeit_ = 0;
};

[[noreturn]] inline void Fuzz_Fehler(const char* Text)
{
    std::fprintf(stderr, "Fuzz-Orakel: %s\n", Text);
    std::abort();
}

[[noreturn]] inline void Fuzz_Code_Fehler(TFehler_Code Code, TFehler_Code Erwartet)
{
    std::fprintf(stderr, "Fuzz-Orakel: Code %d, erwartet %d\n", int(Code), int(Erwartet));
    std::abort();
}
