#include "kern/Rechner/Bewerten.h"
#include "kern/Rechner/Buch.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    TBuch Buch;
    const char* Buch_Pfad = std::getenv("KULLERREIHE_BUCH");
    const bool Mit_Buch = Buch_Pfad && Buch.Laden(Buch_Pfad);
    if (argc >= 2 && std::strcmp(argv[1], "--bewerten") == 0)
        return Bewerten_Ausfuehren(std::cin, std::cout, std::cerr, TBewerten_Art::Wert, Mit_Buch ? &Buch : nullptr);
    if (argc >= 2 && std::strcmp(argv[1], "--zug") == 0)
        return Bewerten_Ausfuehren(std::cin, std::cout, std::cerr, TBewerten_Art::Zug, Mit_Buch ? &Buch : nullptr);
    std::cerr << "Aufruf: Rechner_Bench --bewerten|--zug\n";
    return 2;
}
