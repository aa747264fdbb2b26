// Makes the opening book (scripts/rechner-buch, docs/Rechner.md): every
// position the perfect level can meet, playing its own book moves against any
// reply, until its search finds the move within the node limit without the
// book. Both beginnings are covered: the computer's first move from the
// empty board, and its answers to every first move of the other side. With
// --alle D also the score of every position of at most D discs that the
// search would look up, so that a search from an early position ends at D.
#include "kern/Rechner/Buch.h"
#include "kern/Rechner/Stufen.h"
#include "kern/Rechner/Suche.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>
#include <optional>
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

// True when the search looks the position up in the book: it goes on, the
// side to move cannot win with this disc, and the other side's threats do
// not decide it at once (two playable ones, or only moves under them).
bool Braucht_Suche(const TStellung& s)
{
    if (Stellung_Beendet(s))
        return false;
    const uint64_t Moeglich = Bitbrett::Moeglich(s.Belegt);
    if (Bitbrett::Gewinnfelder(s.Eigene, s.Belegt) & Moeglich)
        return false;
    const uint64_t Andere_Gewinn = Bitbrett::Gewinnfelder(s.Eigene ^ s.Belegt, s.Belegt);
    const uint64_t Erzwungen = Moeglich & Andere_Gewinn;
    if (Erzwungen & (Erzwungen - 1))
        return false;
    return ((Erzwungen ? Erzwungen : Moeglich) & ~(Andere_Gewinn >> 1)) != 0;
}

// Solves the positions, in chunks of neighbours in the list, each thread
// keeping its table within a chunk: siblings share most of their trees.
std::vector<int> Werte_Loesen(const std::vector<TStellung>& Liste, int Threads, const TBuch* Buch,
                              std::chrono::steady_clock::time_point Anfang)
{
    constexpr std::size_t Stueck = 16;
    std::vector<int> Werte(Liste.size());
    std::atomic<std::size_t> Naechstes{0}, Fertig{0};
    std::vector<std::thread> Arbeiter;
    for (int t = 0; t < Threads; ++t)
        Arbeiter.emplace_back([&] {
            TSuche Suche(Spiel_Tabelle_Bytes);
            Suche.Buch_Setzen(Buch);
            for (std::size_t i; (i = Stueck * Naechstes++) < Liste.size();) {
                Suche.Tabelle_Leeren();
                for (std::size_t j = i; j < std::min(i + Stueck, Liste.size()); ++j)
                    Werte[j] = *Suche.Wert(Liste[j]);
                const std::size_t f = Fertig += std::min(Stueck, Liste.size() - i);
                if (Liste.size() > 10'000
                    && f * 20 / Liste.size() != (f - std::min(Stueck, Liste.size() - i)) * 20 / Liste.size())
                    std::cerr << "  " << f << " von " << Liste.size() << ", "
                              << std::chrono::duration<double>(std::chrono::steady_clock::now() - Anfang).count()
                              << " s\n";
            }
        });
    for (auto& a : Arbeiter)
        a.join();
    return Werte;
}

// The scores of every position of at most Tiefe discs that Braucht_Suche,
// each once for itself and its mirror. Those of Tiefe discs are searched
// without any book; each level below with the book of the levels above
// (written to Zwischen), which ends its searches one disc deeper.
std::optional<std::map<uint64_t, TBuch_Eintrag>> Alle_Loesen(int Tiefe, int Threads, const std::string& Zwischen,
                                                             std::chrono::steady_clock::time_point Anfang)
{
    // Each level in the order its positions are first met from the sorted
    // level above, so that neighbours in a list are often siblings.
    std::vector<std::vector<TStellung>> Ebenen(Tiefe + 1);
    Ebenen[0].push_back(Stellung_Leer());
    for (int Steine = 1; Steine <= Tiefe; ++Steine) {
        std::map<uint64_t, std::size_t> Gesehen;
        for (const TStellung& s : Ebenen[Steine - 1]) {
            if (Stellung_Beendet(s))
                continue;
            for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
                if (Spalte_Spielbar(s, Spalte)) {
                    const TStellung k = Stellung_Ziehen(s, Spalte);
                    if (Gesehen.emplace(Buch_Schluessel(k.Eigene, k.Belegt), Ebenen[Steine].size()).second)
                        Ebenen[Steine].push_back(k);
                }
        }
        // The next level is made from this one sorted by key.
        if (Steine < Tiefe) {
            std::vector<TStellung> Sortiert;
            for (const auto& [Schluessel, i] : Gesehen)
                Sortiert.push_back(Ebenen[Steine][i]);
            Ebenen[Steine] = std::move(Sortiert);
        }
    }
    std::map<uint64_t, TBuch_Eintrag> Eintraege;
    for (int Steine = Tiefe; Steine >= 0; --Steine) {
        std::vector<TStellung> Liste;
        for (const TStellung& s : Ebenen[Steine])
            if (Braucht_Suche(s))
                Liste.push_back(s);
        TBuch Buch;
        if (Steine < Tiefe && !Buch.Laden(Zwischen)) {
            std::cerr << "Buch_Erzeugen: " << Zwischen << " lässt sich nicht lesen\n";
            return std::nullopt;
        }
        const auto Werte = Werte_Loesen(Liste, Threads, Steine < Tiefe ? &Buch : nullptr, Anfang);
        for (std::size_t i = 0; i < Liste.size(); ++i) {
            const TBuch_Eintrag e = Buch_Eintrag(Liste[i], Werte[i]);
            Eintraege.emplace(e.Schluessel, e);
        }
        if (Steine > 0 && !Schreiben(Zwischen, Eintraege, Tiefe))
            return std::nullopt;
        std::cerr << "alle mit " << Steine << " Steinen: " << Liste.size() << " Stellungen, "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - Anfang).count() << " s\n";
    }
    std::remove(Zwischen.c_str());
    return Eintraege;
}

void Aufruf()
{
    std::cerr << "Aufruf: Buch_Erzeugen DATEI [--tiefe D] [--grenze POSITIONEN] [--alle D] [-j THREADS]\n";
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
    int Alle = -1;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--tiefe") == 0)
            Tiefe = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--grenze") == 0)
            Grenze = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--alle") == 0)
            Alle = std::atoi(argv[i + 1]);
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

    if (Alle >= 0) {
        const auto Alle_Eintraege = Alle_Loesen(Alle, Threads, Pfad + ".alle", Anfang);
        if (!Alle_Eintraege)
            return 1;
        // Where both have a position, the book keeps the move; its score
        // must be the one found there without the book.
        int Abweichend = 0;
        for (const auto& [Schluessel, e] : *Alle_Eintraege) {
            const auto [i, Neu] = Eintraege.emplace(Schluessel, e);
            if (!Neu && i->second.Wert != e.Wert) {
                ++Abweichend;
                std::cerr << "Schlüssel " << Schluessel << ": " << i->second.Wert << " und " << e.Wert << '\n';
            }
        }
        if (Abweichend > 0)
            return 1;
        if (!Schreiben(Pfad, Eintraege, std::max(Tiefe, Alle)))
            return 1;
    }

    const double Cpu = static_cast<double>(std::clock() - Cpu_Anfang) / CLOCKS_PER_SEC;
    std::cerr << Eintraege.size() << " Einträge, Prozessorzeit " << Cpu << " s\n";
    return 0;
}
