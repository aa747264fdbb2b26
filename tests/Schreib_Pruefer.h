#pragma once

#include "kern/Schreib_Schritte.h"

// The tests' side of the step check of the stamped write: the hook that is
// set is asked before each step, and a non-zero errno it returns makes that
// step fail. Without a hook no step fails. Only a target that links
// schreib_pruefer has it.
using TSchreib_Pruefer = int (*)(TSchreib_Schritt Schritt);
void Schreib_Pruefer_Setzen(TSchreib_Pruefer Pruefer);
