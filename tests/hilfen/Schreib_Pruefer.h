#pragma once

#include "kern/Schreib_Schritte.h"

#include <vector>

// The tests' side of the step check of the stamped write: the hook that is
// set is asked before each step, and a non-zero errno it returns makes that
// step fail. Without a hook no step fails. Only a target that links
// schreib_pruefer has it.
using TSchreib_Pruefer = int (*)(TSchreib_Schritt Schritt);
void Schreib_Pruefer_Setzen(TSchreib_Pruefer Pruefer);

// While it lives, the hook refuses one step with the errno, the first Anzahl
// times it is asked (Nummer 0 refuses nothing), and keeps every step asked in
// its order. One at a time.
class TSchritt_Verweigern {
public:
    explicit TSchritt_Verweigern(TSchreib_Schritt Schritt = TSchreib_Schritt::Erstellen, int Nummer = 0,
                                 int Anzahl = -1);
    ~TSchritt_Verweigern();
    TSchritt_Verweigern(const TSchritt_Verweigern&) = delete;
    TSchritt_Verweigern& operator=(const TSchritt_Verweigern&) = delete;

    // The folder refuses the new file as well (EACCES), as for a user who may
    // not add files there, so the write goes in place.
    TSchritt_Verweigern& Ordner_Verweigert();

    const std::vector<TSchreib_Schritt>& Gefragt() const { return Gefragt_; }

private:
    static int Pruefen(TSchreib_Schritt Schritt);

    TSchreib_Schritt Schritt_;
    int Nummer_;
    int Anzahl_;
    bool Ordner_Verweigert_ = false;
    std::vector<TSchreib_Schritt> Gefragt_;
};
