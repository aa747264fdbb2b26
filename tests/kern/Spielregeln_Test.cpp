#include "kern/Spielregeln.h"

#include <gtest/gtest.h>

TEST(Spielregeln, LeereSpalteFuelltVonUnten)
{
    TFeld Feld;
    Feld.fill(Leer);
    EXPECT_EQ(Zielzeile_Finden(Feld, 3), 5);
}
