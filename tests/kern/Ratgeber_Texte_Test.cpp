#include "kern/Ratgeber_Texte.h"

#include <gtest/gtest.h>

// Scores are for the side to move after the drop's turn was its own: 22 - k
// wins with its k-th disc of the game. The adviser counts from the drop on.
TEST(Ratgeber_Texte, Jede_Spalte_In_Worten)
{
    struct TFall {
        std::optional<int> Wert;
        int Steine;
        const char* Text;
    } const Faelle[] = {
        {std::nullopt, 10, "voll"},
        {0, 0, "unentschieden"},
        {-1, 0, "verliert"},
        {-18, 35, "verliert"},
        // The empty board's centre: yellow's 21st and last disc.
        {1, 0, "gewinnt mit dem 21. eigenen Stein"},
        // Three of yellow's own in a column, six discs down: the fourth now.
        {18, 6, "gewinnt mit dem 1. eigenen Stein"},
        // Red to move after seven discs (three of its own): its 6th, the 3rd from now.
        {16, 7, "gewinnt mit dem 3. eigenen Stein"},
    };
    for (const auto& Fall : Faelle)
        EXPECT_EQ(Ratgeber_Text(Fall.Wert, Fall.Steine), Fall.Text) << Fall.Steine;
}
