/*
 * Remembers score bounds for searched positions in buckets of two entries, allocated once by the
 * constructor and wiped by advancing a round number. Storing first merges with an entry of the
 * same key part and round, then falls back on replacement by disc count.
 */
#include "Tabelle.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

bool Ist_Prim(uint64_t n)
{
    if (n < 2)
        return false;
    for (uint64_t t = 2; t * t <= n; ++t)
        if (n % t == 0)
            return false;
    return true;
}

}

TTabelle::TTabelle(std::size_t Bytes)
{
    // The largest prime that fits, but more than 2^17 for the keys' sake.
    constexpr uint64_t Mindestens = (uint64_t{1} << 17) + 1;
    // A remainder by an odd prime n and the low 32 bits together tell apart keys below n * 2^32,
    // hence n above 2^17 for keys below 2^49.
    uint64_t n = std::max<uint64_t>(Bytes / (2 * sizeof(TEintrag)), Mindestens);
    while (n > Mindestens && !Ist_Prim(n))
        --n;
    // Climbs only when the minimum was reached: 131073 = 3 * 43691 is no prime.
    while (!Ist_Prim(n))
        ++n;
    Buckets = n;
    Kehrwert = ~uint64_t{0} / Buckets;
    // In pages of 2 MiB where the system gives them: each probe lands on a
    // random page, and with small pages nearly each one misses the TLB.
    constexpr std::size_t Seite = std::size_t{2} << 20;
    // Rounded up because aligned_alloc wants a multiple of the alignment.
    const std::size_t Groesse = (2 * Buckets * sizeof(TEintrag) + Seite - 1) / Seite * Seite;
#ifdef __linux__
    void* p = std::aligned_alloc(Seite, Groesse);
    if (p)
        madvise(p, Groesse, MADV_HUGEPAGE);
#else
    void* p = std::malloc(Groesse);
#endif
    if (!p)
        throw std::bad_alloc();
    Eintraege.reset(static_cast<TEintrag*>(p));
    std::fill(Eintraege.get(), Eintraege.get() + 2 * Buckets, TEintrag{});
}

void TTabelle::TFreigabe::operator()(TEintrag* p) const
{
    std::free(p);
}

void TTabelle::Leeren()
{
    // A new round makes old entries count as free without touching them. Before numbers repeat, a
    // real wipe keeps old scores from reappearing.
    if (++Runde == Runden) {
        std::fill(Eintraege.get(), Eintraege.get() + 2 * Buckets, TEintrag{});
        Runde = 1;
    }
}

void TTabelle::Speichern(uint64_t Schluessel, int Unten, int Oben, int Zug, int Steine)
{
    TEintrag* b = &Eintraege[2 * Bucket(Schluessel)];
    const auto Teil = static_cast<uint32_t>(Schluessel);
    const auto Neu = [&](int u, int o) {
        return TEintrag{Teil, static_cast<int8_t>(u), static_cast<int8_t>(o),
                        static_cast<uint8_t>((Runde << 3) | static_cast<unsigned>(Zug)), static_cast<uint8_t>(Steine)};
    };
    for (int i = 0; i < 2; ++i)
        if (b[i].Teil == Teil && (b[i].Zug_Runde >> 3) == Runde) {
            // Both bounds hold, so the tighter of each is kept.
            const int Zug_Alt = b[i].Zug_Runde & 7;
            // Stored -64 to 3 and new 1 to 64 become 1 to 3.
            b[i] = Neu(std::max<int>(Unten, b[i].Unten), std::min<int>(Oben, b[i].Oben));
            if (Zug == Kein_Zug)
                b[i].Zug_Runde = static_cast<uint8_t>((Runde << 3) | static_cast<unsigned>(Zug_Alt));
            return;
        }
    const bool Erster_Frei = (b[0].Zug_Runde >> 3) != Runde;
    // The first entry keeps the position with fewer discs, whose subtree is larger: 20 discs push
    // a stored 24 into the second, while 30 overwrite the second directly.
    if (Erster_Frei || Steine <= b[0].Steine) {
        if (!Erster_Frei)
            b[1] = b[0];
        b[0] = Neu(Unten, Oben);
    } else {
        b[1] = Neu(Unten, Oben);
    }
}
