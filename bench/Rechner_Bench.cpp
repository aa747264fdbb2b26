// The engine's benchmark (docs/Rechner.md, scripts/rechner-benchmark):
//   --bewerten, --zug     the command-line scoring on standard input
//   --saetze              the six standard sets and our own, by set: mean and
//                         worst time, mean positions, wrong scores
//   --saetze-erzeugen D   our own sets of the same classes into folder D
//   --stufen              games between neighbouring levels and the time per
//                         move at every level
//   --berater             the same, then every position of those games from
//                         an empty table: the perfect level's move and the
//                         adviser's score of each column
// Options: --ordner DIR (the standard sets, else $KULLERREIHE_SAETZE),
// --eigene DIR (our sets), --buch FILE (else $KULLERREIHE_BUCH), -j THREADS,
// --tabelle MIB, --anzahl N (positions per set), --nur TEXT (the sets whose
// file name has it), --ohne TEXT (not those), --runden N (each set N times,
// the fastest run counted), --spiele N, --saat S.
#include "kern/Rechner/Bewerten.h"
#include "kern/Rechner/Buch.h"
#include "kern/Rechner/Stufen.h"
#include "kern/Rechner/Suche.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

// Filled once by main, from the environment first and the arguments second, and from then on
// handed around only as a const reference, so the worker threads read it without a lock. The
// values set here apply when an option is not given.
struct TOptionen {
    std::string Ordner;
    std::string Eigene;
    std::string Buch;
    int Threads = 1;
    // The shift by 20 turns bytes into MiB; the users of this field shift back before they build a
    // table.
    std::size_t Tabelle_MiB = Spiel_Tabelle_Bytes >> 20;
    std::size_t Anzahl = 1000;
    int Spiele = 100;
    uint64_t Saat = 1;
    std::string Nur; // only the sets whose file name contains it
    std::string Ohne; // none whose file name contains it
    int Runden = 1;
};

// Describes one class of positions. All ranges include both ends. The measuring prints the two
// Anker figures beside its own and does not compare them; the generating uses only the ranges and
// the file name.
struct TSatz {
    const char* Datei;
    const char* Name;
    int Steine_Von, Steine_Bis; // discs played
    int Rest_Von, Rest_Bis; // plies left in perfect play, the last one counted
    double Anker_Mikrosekunden;
    double Anker_Positionen;
};

// The place in this table goes into the random seed of Saetze_Erzeugen, so reordering the rows
// changes the sets generated from the same --saat. The file names need their five characters
// "Test_" in front, because substr(5) cuts them off to build the "Eigen_" names.
constexpr TSatz Saetze[] = {
    {"Test_L3_R1", "End-Easy", 29, 41, 1, 14, 4.57, 51},
    {"Test_L2_R1", "Middle-Easy", 15, 28, 1, 14, 37.5, 450},
    {"Test_L2_R2", "Middle-Medium", 15, 28, 15, 28, 3210, 39'900},
    {"Test_L1_R1", "Begin-Easy", 1, 14, 1, 14, 255, 3'298},
    {"Test_L1_R2", "Begin-Medium", 1, 14, 15, 28, 96'600, 1'200'000},
    {"Test_L1_R3", "Begin-Hard", 1, 14, 29, 42, 5'490'000, 65'900'000},
};

bool Gewaehlt(const TSatz& s, const TOptionen& o)
{
    const std::string Datei = s.Datei;
    // An empty Nur is found at position 0 of every name and so lets all sets through. An empty
    // Ohne would be found just the same and shut all of them out, hence the separate test for it.
    return Datei.find(o.Nur) != std::string::npos && (o.Ohne.empty() || Datei.find(o.Ohne) == std::string::npos);
}

struct TAufgabe {
    std::string Zuege;
    int Erwartet;
};

// Calls f once for each index below Anzahl and returns when all threads are joined, so f may refer
// to locals of the caller. Each thread makes its own state with f.Anfangen() and keeps it for all
// its indices, but f itself is shared. The order of the indices is not fixed: results belong in a
// slot of their own, an atomic or behind a lock.
template <class F>
void Parallel(std::size_t Anzahl, int Threads, F&& f)
{
    std::atomic<std::size_t> Naechste{0};
    std::vector<std::thread> Arbeiter;
    for (int t = 0; t < Threads; ++t)
        Arbeiter.emplace_back([&] {
            auto Zustand = f.Anfangen();
            // The atomic increment gives an index to one thread only. Threads that finish early
            // simply fetch the next one, which evens out positions of very different cost.
            for (std::size_t i; (i = Naechste++) < Anzahl;)
                f(Zustand, i);
        });
    for (auto& a : Arbeiter)
        a.join();
}

// Reads pairs of a move string and a score, separated by white space. A file that cannot be opened
// gives nullopt; one that opens but holds no pair gives an empty list.
std::optional<std::vector<TAufgabe>> Satz_Lesen(const std::string& Pfad, std::size_t Hoechstens)
{
    std::ifstream Datei(Pfad);
    if (!Datei)
        return std::nullopt;
    std::vector<TAufgabe> Aufgaben;
    std::string Zuege;
    int Wert;
    // The limit is tested before reading. The first pair that does not parse ends the list just as
    // the end of the file does, without a message.
    while (Aufgaben.size() < Hoechstens && Datei >> Zuege >> Wert)
        Aufgaben.push_back({Zuege, Wert});
    return Aufgaben;
}

// Picks the unit by size and the decimals so that large figures get fewer: 4.57 gives "4.57 µs",
// 255 gives "255.0 µs", 3210 gives "3.21 ms" and 5490000 gives "5.49 s".
std::string Zeit(double Mikrosekunden)
{
    std::ostringstream o;
    o << std::fixed;
    if (Mikrosekunden < 1000)
        o << std::setprecision(Mikrosekunden < 100 ? 2 : 1) << Mikrosekunden << " µs";
    else if (Mikrosekunden < 1e6)
        o << std::setprecision(Mikrosekunden < 1e5 ? 2 : 1) << Mikrosekunden / 1e3 << " ms";
    else
        o << std::setprecision(2) << Mikrosekunden / 1e6 << " s";
    return o.str();
}

// From one million on the figure is shown in millions: 1200000 gives "1.20 M", while 39900 stays
// "39900".
std::string Zahl(double Wert)
{
    std::ostringstream o;
    if (Wert >= 1e6)
        o << std::fixed << std::setprecision(2) << Wert / 1e6 << " M";
    else
        o << std::fixed << std::setprecision(0) << Wert;
    return o.str();
}

// Loads into the caller's object and returns a pointer to it, so that object must outlive every
// search given the pointer. Without a book name the result is nullptr.
const TBuch* Buch_Laden(const TOptionen& o, TBuch& Buch)
{
    if (o.Buch.empty())
        return nullptr;
    const auto Anfang = std::chrono::steady_clock::now();
    // A book that was asked for but cannot be read ends the program, since figures measured
    // without it would pass for figures with it.
    if (!Buch.Laden(o.Buch)) {
        std::cerr << "Das Buch " << o.Buch << " lässt sich nicht lesen\n";
        std::exit(1);
    }
    std::cerr << "Buch: " << Buch.Groesse() << " Einträge bis " << Buch.Tiefe() << " Steine, geladen in "
              << Zeit(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Anfang).count())
              << '\n';
    return &Buch;
}

// One set's row: every position from an empty table, its time and positions.
void Satz_Messen(const std::string& Pfad, const char* Name, const TSatz* Anker, const TOptionen& o, const TBuch* Buch)
{
    const auto Aufgaben = Satz_Lesen(Pfad, o.Anzahl);
    // A missing file becomes a row of the table, and the sets after it are still measured.
    if (!Aufgaben) {
        std::cout << "| " << Name << " | fehlt (" << Pfad << ") | | | | | |\n";
        return;
    }
    std::vector<double> Zeiten(Aufgaben->size());
    std::vector<uint64_t> Positionen(Aufgaben->size());
    std::atomic<int> Falsch{0};
    // A local struct cannot use the variables of the function around it, so everything the threads
    // share is passed in by reference. Zeiten and Positionen need no lock because each index
    // writes only its own element.
    struct TArbeit {
        const std::vector<TAufgabe>& Aufgaben;
        const TOptionen& o;
        const TBuch* Buch;
        std::vector<double>& Zeiten;
        std::vector<uint64_t>& Positionen;
        std::atomic<int>& Falsch;
        // Every thread has a search with a table of its own, so the memory needed is about the
        // number of threads times --tabelle.
        std::unique_ptr<TSuche> Anfangen() const
        {
            auto Suche = std::make_unique<TSuche>(o.Tabelle_MiB << 20);
            Suche->Buch_Setzen(Buch);
            return Suche;
        }
        void operator()(std::unique_ptr<TSuche>& Suche, std::size_t i) const
        {
            // The result is used without a test: the moves in the file must lead to a valid
            // position.
            const auto s = Stellung_Aus_Zuegen(Aufgaben[i].Zuege).Stellung;
            // Clearing the table and the counter comes before the clock starts. The time is then
            // that of the search alone, and neither figure depends on which positions this thread
            // solved before.
            Suche->Tabelle_Leeren();
            Suche->Zaehler_Leeren();
            const auto Anfang = std::chrono::steady_clock::now();
            const int w = *Suche->Wert(*s);
            Zeiten[i] = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Anfang).count();
            Positionen[i] = Suche->Positionen();
            if (w != Aufgaben[i].Erwartet) {
                ++Falsch;
                std::cerr << Aufgaben[i].Zuege << ": " << w << " statt " << Aufgaben[i].Erwartet << '\n';
            }
        }
    };
    // Of several runs the one with the least time: the others lost time to
    // the machine's other work, never the other way round.
    double Summe = 0, Laengste = 0, Pos = 0;
    for (int Runde = 0; Runde < o.Runden; ++Runde) {
        // Counted anew in each round, so three rounds over a set with one wrong score still show 1
        // and not 3. The message on the error output does come again in every round.
        Falsch = 0;
        Parallel(Aufgaben->size(), o.Threads, TArbeit{*Aufgaben, o, Buch, Zeiten, Positionen, Falsch});
        double s = 0, l = 0;
        Pos = 0;
        for (std::size_t i = 0; i < Zeiten.size(); ++i) {
            s += Zeiten[i];
            l = std::max(l, Zeiten[i]);
            Pos += static_cast<double>(Positionen[i]);
        }
        // Sum and longest time are taken together from the same round, so the row never mixes the
        // mean of one run with the maximum of another.
        if (Runde == 0 || s < Summe) {
            Summe = s;
            Laengste = l;
        }
    }
    // The mean divides the summed search times, not the time that passed on the clock, so more
    // threads do not make it look shorter by sharing the work.
    const double n = static_cast<double>(Zeiten.size());
    std::cout << "| " << Name << " | " << Zeiten.size() << " | " << Falsch << " | " << Zeit(Summe / n) << " | "
              << Zeit(Laengste) << " | " << Zahl(Pos / n) << " | ";
    if (Anker)
        std::cout << Zeit(Anker->Anker_Mikrosekunden) << " | " << Zahl(Anker->Anker_Positionen) << " |\n";
    else
        std::cout << " | |\n";
    std::cout.flush();
}

// Prints one table for the standard sets and, with --eigene, our own below them. Wrong scores
// appear in their column only; the return value stays 0.
int Saetze_Messen(const TOptionen& o)
{
    TBuch Buch;
    const TBuch* b = Buch_Laden(o, Buch);
    std::cout << "| Satz | Stellungen | falsch | Zeit im Mittel | längste | Positionen im Mittel | Anker Zeit | Anker "
                 "Positionen |\n|---|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const auto& s : Saetze) {
        if (!Gewaehlt(s, o))
            continue;
        // Without a folder each chosen set still gets its row, which says how to name one.
        if (o.Ordner.empty())
            std::cout << "| " << s.Name << " | kein Ordner der Standardsätze (--ordner, KULLERREIHE_SAETZE) | | | | | "
                      << "|\n";
        else
            Satz_Messen(o.Ordner + "/" + s.Datei, s.Name, &s, o, b);
    }
    // Our sets are looked up under the names Saetze_Erzeugen writes: "Test_L3_R1" becomes
    // "Eigen_L3_R1". They have no reference figures, hence the nullptr.
    if (!o.Eigene.empty())
        for (const auto& s : Saetze)
            if (Gewaehlt(s, o))
                Satz_Messen(o.Eigene + "/Eigen_" + std::string(s.Datei).substr(5),
                            (std::string("eigen ") + s.Name).c_str(), nullptr, o, b);
    return 0;
}

// The plain full search that checks our own sets: alpha-beta over every
// move, no table, no ordering but the centre first. Gives up (nullopt)
// beyond the positions allowed.
struct TSchlicht {
    uint64_t Positionen = 0;
    uint64_t Grenze;

    // Returns the score for the side to move, searching between Alpha and Beta and negating the
    // score of each reply. The position must not be won already, as that is not tested here; the
    // recursion keeps to this because a winning move returns before any move is played.
    std::optional<int> Wert(const TStellung& s, int Alpha, int Beta)
    {
        // The count runs over the whole search, so once the limit is passed every level above
        // returns nullopt as well and no half-finished score gets out.
        if (++Positionen > Grenze)
            return std::nullopt;
        if (s.Steine == Alle_Felder)
            return 0;
        // Must come before the bound below, which holds only when no column wins at once.
        for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
            if (Spalte_Spielbar(s, Spalte) && Zug_Gewinnt(s, Spalte))
                return Sofort_Gewinn_Wert(s.Steine);
        // With no win now, the best left is to win with the next own disc, two plies later.
        // Lowering Beta to that score loses nothing and lets the loop stop as soon as a move
        // reaches it.
        const int Obergrenze = Sofort_Gewinn_Wert(s.Steine + 2);
        Beta = std::min(Beta, Obergrenze);
        if (Alpha >= Beta)
            return Beta;
        // Lower than any score, so the first playable move always replaces it; until then the
        // window for the replies comes from Alpha.
        int Bester = -100;
        for (int Spalte : {3, 2, 4, 1, 5, 0, 6}) {
            if (!Spalte_Spielbar(s, Spalte))
                continue;
            // The window is negated and swaps its ends for the other side. Its upper end is the
            // better of Alpha and the best move so far, so later moves only have to show whether
            // they beat that.
            const auto v = Wert(Stellung_Ziehen(s, Spalte), -Beta, -std::max(Alpha, Bester));
            if (!v)
                return std::nullopt;
            Bester = std::max(Bester, -*v);
            if (Bester >= Beta)
                break;
        }
        return Bester;
    }
};

// Turns a score into the plies left until the game ends, with the last disc included. A draw fills
// the board, so every empty cell counts.
int Rest_Zuege(const TStellung& s, int Wert)
{
    // The side to move has half the discs, rounded down: 6 of 12, or 6 of 13 where the beginner
    // has 7.
    const int Eigene = s.Steine / 2;
    // With 12 discs played and a win by the eighth own disc this is 2 * (8 - 6) - 1 = 3: own move,
    // reply, winning move.
    if (Wert > 0)
        return 2 * (Gewinnstein(Wert) - Eigene) - 1;
    // Here the other side wins and the side to move plays first, so the count is even: with 12
    // discs and a win by the other side's eighth it is 2 * (8 - 6) = 4.
    if (Wert < 0)
        return 2 * (Gewinnstein(Wert) - (s.Steine - Eigene));
    return Alle_Felder - s.Steine;
}

// Random games from the empty board to a number of discs drawn in the class,
// each position kept when its plies left in perfect play fit the class too;
// o.Nur picks the sets. For the easy sets a search with a horizon of 14
// plies turns the long games away first, which spares each a full search.
// Each score is checked by the plain search where
// it finishes within its limit and, with a book, by the search without it.
int Saetze_Erzeugen(const std::string& Ordner, const TOptionen& o)
{
    TBuch Buch;
    const TBuch* b = Buch_Laden(o, Buch);
    constexpr int Anzahl_Saetze = static_cast<int>(std::size(Saetze));
    for (int k = 0; k < Anzahl_Saetze; ++k) {
        const TSatz& Satz = Saetze[k];
        if (!Gewaehlt(Satz, o))
            continue;
        std::vector<std::string> Zeilen(o.Anzahl);
        std::atomic<int> Geprueft{0}, Ohne_Buch{0}, Abweichend{0};
        std::atomic<uint64_t> Versuche{0};
        // The second search never gets the book and serves only for the comparison. Each thread
        // therefore holds two tables of the size given by --tabelle.
        struct TSuchen {
            std::unique_ptr<TSuche> Mit_Buch, Ohne_Buch;
        };
        struct TArbeit {
            const TSatz& Satz;
            const TOptionen& o;
            const TBuch* b;
            int k;
            std::vector<std::string>& Zeilen;
            std::atomic<int>&Geprueft, &Ohne_Buch, &Abweichend;
            std::atomic<uint64_t>& Versuche;
            TSuchen Anfangen() const
            {
                TSuchen s{std::make_unique<TSuche>(o.Tabelle_MiB << 20), std::make_unique<TSuche>(o.Tabelle_MiB << 20)};
                s.Mit_Buch->Buch_Setzen(b);
                return s;
            }
            void Melden(const std::string& Zuege, const char* Wer, int w, int v) const
            {
                ++Abweichend;
                std::cerr << Zuege << ": Suche " << w << ", " << Wer << ' ' << v << '\n';
            }
            void operator()(TSuchen& Suchen, std::size_t i) const
            {
                TSuche& Suche = *Suchen.Mit_Buch;
                // The random state depends on the seed, the set and the index, not on the thread,
                // so each line draws its own games whichever thread works on it. Within a set the
                // indices stay clear of the next set's as long as there are at most 100000
                // positions.
                uint64_t Zustand = o.Saat * 1'000'003 + static_cast<uint64_t>(k) * 100'000 + i;
                const bool Kurz_Gesucht = Satz.Rest_Bis <= 14;
                // Goes on until a position fits, without a limit on the attempts. The ranges of a
                // set must therefore be ones that random games can reach.
                for (;;) {
                    ++Versuche;
                    // Both ends can be drawn: 15 to 28 gives 15 plus a remainder of 0 to 13.
                    const int Ziel = Satz.Steine_Von
                                   + static_cast<int>(Zufall(Zustand) % (Satz.Steine_Bis - Satz.Steine_Von + 1));
                    TStellung s = Stellung_Leer();
                    std::string Zuege;
                    while (s.Steine < Ziel && !Stellung_Beendet(s)) {
                        int Spalte;
                        do
                            Spalte = static_cast<int>(Zufall(Zustand) % Spalten_Anzahl);
                        while (!Spalte_Spielbar(s, Spalte));
                        s = Stellung_Ziehen(s, Spalte);
                        // Columns are written from 1, so column 0 becomes '1' and column 6 becomes
                        // '7'.
                        Zuege += static_cast<char>('1' + Spalte);
                    }
                    // A game that was won or full before or exactly at the target is thrown away,
                    // as there is nothing left to solve in it.
                    if (Stellung_Beendet(s) || s.Steine != Ziel)
                        continue;
                    // A game that ends within 14 plies has the horizon's
                    // score; one that scores 0 there is longer (the board
                    // cannot fill within them here) and is no easy one.
                    std::optional<int> h;
                    // With 14 or fewer empty cells the horizon would reach the end of every game
                    // and save nothing, so the full search runs at once.
                    if (Kurz_Gesucht && Alle_Felder - s.Steine > 14) {
                        Suche.Horizont_Setzen(14);
                        h = *Suche.Wert(s);
                        // Back to the search without a horizon before the exact score is asked
                        // for.
                        Suche.Horizont_Setzen(0);
                        if (*h == 0)
                            continue;
                    }
                    // The full search starts from an empty table, so it finds nothing there that
                    // was stored under the horizon.
                    Suche.Tabelle_Leeren();
                    const int w = *Suche.Wert(s);
                    const int Rest = Rest_Zuege(s, w);
                    // This decides for all sets: passing the horizon search alone does not make a
                    // position part of the class.
                    if (Rest < Satz.Rest_Von || Rest > Satz.Rest_Bis)
                        continue;
                    if (h && *h != w)
                        Melden(Zuege, "Horizont", w, *h);
                    TSchlicht Schlicht{0, 50'000'000};
                    // Giving up at the limit is no deviation: the position is kept and merely not
                    // counted as checked.
                    if (const auto v = Schlicht.Wert(s, -Alle_Felder, Alle_Felder)) {
                        ++Geprueft;
                        if (*v != w)
                            Melden(Zuege, "schlichte Suche", w, *v);
                    }
                    // Without a book both searches would be the same one, and comparing them would
                    // show nothing.
                    if (b) {
                        Suchen.Ohne_Buch->Tabelle_Leeren();
                        const int v = *Suchen.Ohne_Buch->Wert(s);
                        ++Ohne_Buch;
                        if (v != w)
                            Melden(Zuege, "Suche ohne Buch", w, v);
                    }
                    Zeilen[i] = Zuege + ' ' + std::to_string(w);
                    return;
                }
            }
            // Steps the caller's state and returns a mixed copy of it. The state is the only
            // memory, so threads with their own do not disturb each other.
            static uint64_t Zufall(uint64_t& z)
            {
                uint64_t x = (z += 0x9E3779B97F4A7C15);
                x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9;
                x = (x ^ (x >> 27)) * 0x94D049BB133111EB;
                return x ^ (x >> 31);
            }
        };
        Parallel(o.Anzahl, o.Threads, TArbeit{Satz, o, b, k, Zeilen, Geprueft, Ohne_Buch, Abweichend, Versuche});
        const std::string Pfad = Ordner + "/Eigen_" + std::string(Satz.Datei).substr(5);
        // Written after all threads are done and in the order of the indices, one "moves score"
        // per line as Satz_Lesen expects it.
        std::ofstream Datei(Pfad);
        for (const auto& z : Zeilen)
            Datei << z << '\n';
        std::cerr << Pfad << ": " << Zeilen.size() << " Stellungen aus " << Versuche << " Versuchen, " << Geprueft
                  << " mit der schlichten Suche geprüft, " << Ohne_Buch << " mit der Suche ohne Buch, " << Abweichend
                  << " abweichend\n";
        // The file is already written at this point, but a deviation ends the run before the next
        // set.
        if (Abweichend > 0)
            return 1;
    }
    return 0;
}

// Times are in microseconds. Zuege is the divisor for the mean and may be 0 when no games are
// played.
struct TZeiten {
    uint64_t Zuege = 0;
    double Summe = 0;
    double Laengste = 0;
};

// A position of the games, by its moves from the empty board.
struct TGespielt {
    std::string Zuege;
    TStellung Stellung;
};

// Each position of the games from an empty table, one search at a time per
// thread: the perfect level's move and the adviser's score of every column,
// mean and longest, and the position of the longest.
void Berater_Messen(const std::vector<TGespielt>& Stellungen, const TOptionen& o, const TBuch* b)
{
    std::vector<double> Zug_Zeit(Stellungen.size()), Berater_Zeit(Stellungen.size());
    struct TArbeit {
        const std::vector<TGespielt>& Stellungen;
        const TBuch* b;
        std::vector<double>&Zug_Zeit, &Berater_Zeit;
        std::unique_ptr<TSuche> Anfangen() const
        {
            // The table has the size used in the game, whatever --tabelle says.
            auto Suche = std::make_unique<TSuche>(Spiel_Tabelle_Bytes);
            Suche->Buch_Setzen(b);
            return Suche;
        }
        void operator()(std::unique_ptr<TSuche>& Suche, std::size_t i) const
        {
            const TStellung& s = Stellungen[i].Stellung;
            Suche->Tabelle_Leeren();
            auto Anfang = std::chrono::steady_clock::now();
            Zug_Waehlen(s, Stufen_Anzahl, 1, *Suche);
            Zug_Zeit[i] = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Anfang).count();
            // Cleared a second time so that the adviser does not profit from what the search for
            // the move has just stored.
            Suche->Tabelle_Leeren();
            Anfang = std::chrono::steady_clock::now();
            Suche->Spalten_Werte(s);
            Berater_Zeit[i]
                = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Anfang).count();
        }
    };
    Parallel(Stellungen.size(), o.Threads, TArbeit{Stellungen, b, Zug_Zeit, Berater_Zeit});
    std::cout << "\n| Jede Stellung der Spiele (" << Stellungen.size()
              << "), leere Tabelle | im Mittel | längste | bei |\n|---|---:|---:|---|\n";
    for (const auto& [Name, Zeiten] : {std::pair<const char*, const std::vector<double>&>{"Zug der Stufe 5", Zug_Zeit},
                                       {"Berater (jede Spalte)", Berater_Zeit}}) {
        double Summe = 0;
        // The index of the longest time, not the time itself, because the moves of that position
        // are printed too. Of equal times the first one stays.
        std::size_t Laengste = 0;
        for (std::size_t i = 0; i < Zeiten.size(); ++i) {
            Summe += Zeiten[i];
            if (Zeiten[i] > Zeiten[Laengste])
                Laengste = i;
        }
        std::cout << "| " << Name << " | " << Zeit(Summe / static_cast<double>(Zeiten.size())) << " | "
                  << Zeit(Zeiten[Laengste]) << " | " << Stellungen[Laengste].Zuege << " |\n";
    }
}

// Games between neighbouring levels, the upper level beginning every other
// game; each game has its own seeds. With Berater also every position of
// the games measured by Berater_Messen.
int Stufen_Messen(const TOptionen& o, bool Berater)
{
    TBuch Buch;
    const TBuch* b = Buch_Laden(o, Buch);
    // Indexed by the level itself, which starts at 1, so element 0 stays unused.
    std::vector<TZeiten> Zeiten(Stufen_Anzahl + 1);
    std::map<uint64_t, TGespielt> Stellungen; // by key and Am_Zug, each once
    // Guards Zeiten and Stellungen, which all games of all pairings share.
    std::mutex Sperre;
    std::cout << "| Stufen | Spiele | Siege der oberen | Remis | Siege der unteren |\n|---|---:|---:|---:|---:|\n";
    for (int Untere = 1; Untere < Stufen_Anzahl; ++Untere) {
        const int Obere = Untere + 1;
        std::atomic<int> Siege{0}, Remis{0}, Niederlagen{0};
        struct TArbeit {
            const TOptionen& o;
            const TBuch* b;
            int Untere, Obere;
            std::atomic<int>&Siege, &Remis, &Niederlagen;
            std::vector<TZeiten>& Zeiten;
            std::map<uint64_t, TGespielt>& Stellungen;
            std::mutex& Sperre;
            // Two searches per thread, so that neither level finds results the other one left in
            // its table.
            struct TPaar {
                std::unique_ptr<TSuche> Oben, Unten;
            };
            TPaar Anfangen() const
            {
                TPaar p{std::make_unique<TSuche>(Spiel_Tabelle_Bytes), std::make_unique<TSuche>(Spiel_Tabelle_Bytes)};
                p.Oben->Buch_Setzen(b);
                p.Unten->Buch_Setzen(b);
                return p;
            }
            void operator()(TPaar& p, std::size_t i) const
            {
                p.Oben->Tabelle_Leeren();
                p.Unten->Tabelle_Leeren();
                const bool Obere_Beginnt = i % 2 == 0;
                TStellung s = Stellung_Leer();
                std::vector<std::pair<int, double>> Gemessen;
                std::vector<TGespielt> Gespielt;
                std::string Zuege;
                // Every move takes the next seed. A game has at most 42 moves, so steps of 101
                // keep the games of a pairing apart: the first uses offsets 1 to 42, the second
                // begins at 102.
                uint64_t Saat = o.Saat * 7'919 + static_cast<uint64_t>(Untere) * 1'000'000 + i * 101;
                while (!Stellung_Beendet(s)) {
                    // An even number of discs means that the beginner moves. With 3 discs in a
                    // game the lower level began, both sides of the comparison are false and the
                    // upper level is to move.
                    const bool Obere_Am_Zug = (s.Steine % 2 == 0) == Obere_Beginnt;
                    const int Stufe = Obere_Am_Zug ? Obere : Untere;
                    // Stored before the move, so the list starts with the empty board and never
                    // holds a finished game.
                    Gespielt.push_back({Zuege, s});
                    const auto Anfang = std::chrono::steady_clock::now();
                    const int Spalte = *Zug_Waehlen(s, Stufe, ++Saat, Obere_Am_Zug ? *p.Oben : *p.Unten);
                    Gemessen.emplace_back(
                        Stufe,
                        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Anfang).count());
                    s = Stellung_Ziehen(s, Spalte);
                    Zuege += static_cast<char>('1' + Spalte);
                }
                // The last disc belongs to the winner. A game won with 9 discs went to the
                // beginner, one won with 10 to the other side.
                if (!Stellung_Gewonnen(s))
                    ++Remis;
                else if (((s.Steine % 2 == 1) == Obere_Beginnt))
                    ++Siege;
                else
                    ++Niederlagen;
                // Taken only after the game is over, so waiting for the lock never counts towards
                // the time of a move.
                const std::lock_guard<std::mutex> l(Sperre);
                for (const auto& [Stufe, t] : Gemessen) {
                    ++Zeiten[Stufe].Zuege;
                    Zeiten[Stufe].Summe += t;
                    Zeiten[Stufe].Laengste = std::max(Zeiten[Stufe].Laengste, t);
                }
                // When several games reach the same position, the moves of the game that stored it
                // first are kept.
                for (auto& g : Gespielt)
                    Stellungen.emplace(Bitbrett::Schluessel(g.Stellung.Eigene, g.Stellung.Belegt), std::move(g));
            }
        };
        Parallel(static_cast<std::size_t>(o.Spiele), o.Threads,
                 TArbeit{o, b, Untere, Obere, Siege, Remis, Niederlagen, Zeiten, Stellungen, Sperre});
        std::cout << "| " << Obere << " gegen " << Untere << " | " << o.Spiele << " | " << Siege << " | " << Remis
                  << " | " << Niederlagen << " |\n";
        std::cout.flush();
    }
    std::cout << "\n| Stufe | Horizont | Züge | Zeit je Zug im Mittel | längste |\n|---:|---:|---:|---:|---:|\n";
    for (int Stufe = 1; Stufe <= Stufen_Anzahl; ++Stufe) {
        const auto& z = Zeiten[Stufe];
        const int h = Stufe_Horizont(Stufe);
        std::cout << "| " << Stufe << " | " << (h == 0 ? std::string("bis zum Ende") : std::to_string(h)) << " | "
                  << z.Zuege << " | " << Zeit(z.Zuege ? z.Summe / static_cast<double>(z.Zuege) : 0) << " | "
                  << Zeit(z.Laengste) << " |\n";
    }
    // Read before the adviser's measurement, so its tables are not part of the figure. Linux gives
    // the peak in KiB, hence the division by 1024.
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    std::cout << "\nHöchster Speicher (resident) des Prozesses mit " << o.Threads << " Threads: " << r.ru_maxrss / 1024
              << " MiB\n";
    if (Berater) {
        std::vector<TGespielt> Liste;
        // The empty board, where every game begins, is left out. The entries are moved, so the map
        // is not to be read afterwards.
        for (auto& [Schluessel, g] : Stellungen)
            if (g.Stellung.Steine > 0)
                Liste.push_back(std::move(g));
        Berater_Messen(Liste, o, b);
    }
    return 0;
}

}

int main(int argc, char** argv)
{
    TOptionen o;
    // The environment comes before the arguments, so --ordner and --buch override it.
    if (const char* p = std::getenv("KULLERREIHE_SAETZE"))
        o.Ordner = p;
    if (const char* p = std::getenv("KULLERREIHE_BUCH"))
        o.Buch = p;
    std::string Modus, Ziel;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Fetches the value after the current option and moves i past it, so the loop does not
        // take the value for an option. With nothing left it ends the program with code 2.
        const auto Wert = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << a << " braucht einen Wert\n";
                std::exit(2);
            }
            return argv[++i];
        };
        // Anything that is not an option listed here is taken as the mode, and the last one
        // counts. A mistyped option therefore ends in the usage message below, unless a mode
        // follows it.
        if (a == "--ordner")
            o.Ordner = Wert();
        else if (a == "--eigene")
            o.Eigene = Wert();
        else if (a == "--buch")
            o.Buch = Wert();
        else if (a == "-j")
            o.Threads = std::max(1, std::stoi(Wert()));
        else if (a == "--tabelle")
            o.Tabelle_MiB = std::stoul(Wert());
        else if (a == "--anzahl")
            o.Anzahl = std::stoul(Wert());
        else if (a == "--spiele")
            o.Spiele = std::stoi(Wert());
        else if (a == "--nur")
            o.Nur = Wert();
        else if (a == "--ohne")
            o.Ohne = Wert();
        else if (a == "--runden")
            o.Runden = std::max(1, std::stoi(Wert()));
        else if (a == "--saat")
            o.Saat = std::stoull(Wert());
        else if (a == "--saetze-erzeugen") {
            Modus = a;
            Ziel = Wert();
        } else
            Modus = a;
    }
    // The table from the book load lives in this block until the scoring has returned; messages
    // about it go to the error output and leave the standard output to the results.
    if (Modus == "--bewerten" || Modus == "--zug") {
        TBuch Buch;
        const TBuch* b = o.Buch.empty() ? nullptr : Buch_Laden(o, Buch);
        return Bewerten_Ausfuehren(std::cin, std::cout, std::cerr,
                                   Modus == "--zug" ? TBewerten_Art::Zug : TBewerten_Art::Wert, b, o.Tabelle_MiB << 20);
    }
    if (Modus == "--saetze")
        return Saetze_Messen(o);
    if (Modus == "--saetze-erzeugen")
        return Saetze_Erzeugen(Ziel, o);
    if (Modus == "--stufen" || Modus == "--berater")
        return Stufen_Messen(o, Modus == "--berater");
    std::cerr
        << "Aufruf: Rechner_Bench --bewerten|--zug|--saetze|--saetze-erzeugen ORDNER|--stufen|--berater [Optionen]\n";
    return 2;
}
