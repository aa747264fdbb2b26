#include "Schreib_Schritte.h"

// Alone in its file: a test that links its own version leaves this one out
// of the link.
int Schreib_Schritt_Pruefen(TSchreib_Schritt)
{
    return 0;
}
