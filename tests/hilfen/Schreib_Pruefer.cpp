/*
 * Answers, for each step of a write, whether it may go ahead or with which errno it fails. A
 * TSchritt_Verweigern installs its static Pruefen as the hook; a plain function pointer carries no
 * object, so Pruefen finds the living one through Verweigerung.
 */
#include "Schreib_Pruefer.h"

#include <cerrno>

namespace {

TSchreib_Pruefer Pruefer = nullptr;
TSchritt_Verweigern* Verweigerung = nullptr;

}

void Schreib_Pruefer_Setzen(TSchreib_Pruefer Neuer_Pruefer)
{
    Pruefer = Neuer_Pruefer;
}

int Schreib_Schritt_Pruefen(TSchreib_Schritt Schritt)
{
    return Pruefer ? Pruefer(Schritt) : 0;
}

TSchritt_Verweigern::TSchritt_Verweigern(TSchreib_Schritt Schritt, int Nummer, int Anzahl)
    : Schritt_(Schritt),
      Nummer_(Nummer),
      Anzahl_(Anzahl)
{
    Verweigerung = this;
    Schreib_Pruefer_Setzen(Pruefen);
}

TSchritt_Verweigern::~TSchritt_Verweigern()
{
    // The hook goes first, so that Pruefen is never called with a null Verweigerung.
    Schreib_Pruefer_Setzen(nullptr);
    Verweigerung = nullptr;
}

TSchritt_Verweigern& TSchritt_Verweigern::Ordner_Verweigert()
{
    Ordner_Verweigert_ = true;
    return *this;
}

int TSchritt_Verweigern::Pruefen(TSchreib_Schritt Schritt)
{
    TSchritt_Verweigern& Selbst = *Verweigerung;
    Selbst.Gefragt_.push_back(Schritt);
    // Refused ahead of the count, so this does not use up Anzahl_.
    if (Selbst.Ordner_Verweigert_ && Schritt == TSchreib_Schritt::Erstellen)
        return EACCES;
    if (Schritt != Selbst.Schritt_ || Selbst.Anzahl_ == 0)
        return 0;
    // A count of 2 refuses twice and then rests at 0; a negative one stays as it is and refuses
    // each time.
    if (Selbst.Anzahl_ > 0)
        --Selbst.Anzahl_;
    return Selbst.Nummer_;
}
