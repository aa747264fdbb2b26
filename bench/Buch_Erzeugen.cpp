// Makes the opening book (scripts/rechner-buch, docs/Rechner.md): every
// position the perfect level can meet, playing its own book moves against any
// reply, until its search finds the move within the node limit without the
// book. Both beginnings are covered: the computer's first move from the
// empty board, and its answers to every first move of the other side.
#include "kern/Rechner/Buch.h"
#include "kern/Rechner/Stufen.h"
#include "kern/Rechner/Suche.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

struct TErgebnis {
    int Spalte = 0;
    int Wert = 0;
    uint64_t Positionen = 0;
};

bool Schreiben(const std::string& Pfad, const std::map<uint64_t, TBuch_Eintrag>& Eintraege, int Tiefe)
{
    std::vector<TBuch_Eintrag> Liste;
    for (const auto& [Schluessel, e] : Eintraege)
        Liste.push_back(e);
    if (Buch_Schreiben(Pfad, Liste, Tiefe))
        return true;
    std::cerr << "Buch_Erzeugen: " << Pfad << " kann nicht geschrieben werden\n";
    return false;
}

void Aufruf()
{
    std::cerr << "Aufruf: Buch_Erzeugen DATEI [--tiefe D] [--grenze POSITIONEN] [-j THREADS]\n";
    std::exit(2);
}

}

int main(int argc, char** argv)
{
    if (argc < 2)
        Aufruf();
    const std::string Pfad = argv[1];
    int Tiefe = 16;
    uint64_t Grenze = 2'000'000;
    int Threads = 8;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--tiefe") == 0)
            Tiefe = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--grenze") == 0)
            Grenze = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "-j") == 0)
            Threads = std::atoi(argv[i + 1]);
        else
            Aufruf();
    }

    // The positions where the computer moves, by discs, each once for itself
    // and its mirror; ordered by key, so that the result never depends on
    // the threads.
    std::vector<std::map<uint64_t, TStellung>> Ebenen(Alle_Felder + 1);
    const TStellung Leer = Stellung_Leer();
    Ebenen[0].emplace(Buch_Schluessel(Leer.Eigene, Leer.Belegt), Leer);
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte) {
        const TStellung s = Stellung_Ziehen(Leer, Spalte);
        Ebenen[1].emplace(Buch_Schluessel(s.Eigene, s.Belegt), s);
    }
    std::map<uint64_t, TBuch_Eintrag> Eintraege;
    const auto Aufnehmen = [&](const TStellung& s, int Wert, std::optional<int> Zug) {
        const TBuch_Eintrag e = Buch_Eintrag(s, Wert, Zug);
        Eintraege.emplace(e.Schluessel, e);
    };

    const auto Anfang = std::chrono::steady_clock::now();
    const std::clock_t Cpu_Anfang = std::clock();
    for (int Steine = 0; Steine <= Tiefe; ++Steine) {
        std::vector<TStellung> Liste;
        for (const auto& [Schluessel, s] : Ebenen[Steine])
            Liste.push_back(s);
        std::vector<TErgebnis> Ergebnisse(Liste.size());
        std::atomic<std::size_t> Naechste{0};
        std::vector<std::thread> Arbeiter;
        for (int t = 0; t < Threads; ++t)
            Arbeiter.emplace_back([&] {
                TSuche Suche(Spiel_Tabelle_Bytes);
                for (std::size_t i; (i = Naechste++) < Liste.size();) {
                    Suche.Tabelle_Leeren();
                    Suche.Zaehler_Leeren();
                    const auto z = Suche.Bester_Zug_Wert(Liste[i]);
                    Ergebnisse[i] = {z->Spalte, z->Wert, Suche.Positionen()};
                }
            });
        for (auto& a : Arbeiter)
            a.join();

        std::size_t Aufgeklappt = 0;
        uint64_t Summe = 0;
        for (std::size_t i = 0; i < Liste.size(); ++i) {
            const TStellung& s = Liste[i];
            const TErgebnis& e = Ergebnisse[i];
            Summe += e.Positionen;
            Aufnehmen(s, e.Wert, e.Spalte);
            if (e.Positionen <= Grenze || Steine + 2 > Tiefe)
                continue;
            // Too slow without the book: the book answers every reply.
            ++Aufgeklappt;
            const TStellung h = Stellung_Ziehen(s, e.Spalte);
            if (Stellung_Beendet(h))
                continue;
            Aufnehmen(h, -e.Wert, std::nullopt);
            for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte) {
                if (!Spalte_Spielbar(h, Spalte))
                    continue;
                const TStellung k = Stellung_Ziehen(h, Spalte);
                if (!Stellung_Beendet(k))
                    Ebenen[Steine + 2].emplace(Buch_Schluessel(k.Eigene, k.Belegt), k);
            }
        }
        // Each level's book is whole in itself: a run cut short still leaves one.
        if (!Schreiben(Pfad, Eintraege, std::min(Steine + 1, Tiefe)))
            return 1;
        const double Sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - Anfang).count();
        std::cerr << "Steine " << Steine << ": " << Liste.size() << " Stellungen, " << Aufgeklappt << " aufgeklappt, "
                  << Summe << " Positionen, " << Eintraege.size() << " Einträge, " << Sekunden << " s\n";
    }

    const double Cpu = static_cast<double>(std::clock() - Cpu_Anfang) / CLOCKS_PER_SEC;
    std::cerr << Eintraege.size() << " Einträge, Prozessorzeit " << Cpu << " s\n";
    return 0;
}
