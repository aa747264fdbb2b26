/*
 * Answers zero, no errno, whatever the step, so none is stopped.
 */
#include "Schreib_Schritte.h"

int Schreib_Schritt_Pruefen(TSchreib_Schritt)
{
    return 0;
}
