/*
 * Keeps one replaceable hook and asks it at each step; without a hook the answer is 0.
 */
#include "Schreib_Pruefer.h"

namespace {

TSchreib_Pruefer Pruefer = nullptr;

}

void Schreib_Pruefer_Setzen(TSchreib_Pruefer Neuer_Pruefer)
{
    Pruefer = Neuer_Pruefer;
}

int Schreib_Schritt_Pruefen(TSchreib_Schritt Schritt)
{
    return Pruefer ? Pruefer(Schritt) : 0;
}
