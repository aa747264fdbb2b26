#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The transposition table: buckets of two entries under a prime number of
// buckets. An entry keeps the low 32 bits of a key; with more than 2^17
// buckets the bucket and those bits tell every key below 2^49 apart, so an
// entry found is the position's own. Each keeps a lower and an upper bound of
// the score and the best move. Neighbouring keys, as of positions that differ
// in a column on the right, lie in neighbouring buckets, which the caches
// reward. The first entry of a bucket goes to the
// position nearer the start (fewer discs, more work saved), the second to the
// newest. Emptying marks the entries of earlier rounds stale, in O(1).
class TTabelle {
public:
    static constexpr int Kein_Zug = 7;
    // The size the game plays with (Spiel_Tabelle_Bytes).
    static constexpr std::size_t Standard_Bytes = std::size_t{4} << 20;

    struct TTreffer {
        int Unten;
        int Oben;
        int Zug; // 0 to 6, Kein_Zug when none is known
    };

    explicit TTabelle(std::size_t Bytes);
    TTabelle(const TTabelle&) = delete;
    TTabelle& operator=(const TTabelle&) = delete;

    void Leeren();

    bool Suchen(uint64_t Schluessel, TTreffer& Treffer) const
    {
        const TEintrag* b = &Eintraege[2 * Bucket(Schluessel)];
        const auto Teil = static_cast<uint32_t>(Schluessel);
        for (int i = 0; i < 2; ++i)
            if (b[i].Teil == Teil && (b[i].Zug_Runde >> 3) == Runde) {
                Treffer = {b[i].Unten, b[i].Oben, b[i].Zug_Runde & 7};
                return true;
            }
        return false;
    }

    // Asks the memory for the bucket early, so that it is there by the probe.
    void Vorladen(uint64_t Schluessel) const
    {
#if defined(__GNUC__)
        __builtin_prefetch(&Eintraege[2 * Bucket(Schluessel)]);
#else
        (void)Schluessel;
#endif
    }

    void Speichern(uint64_t Schluessel, int Unten, int Oben, int Zug, int Steine);

private:
    struct TEintrag {
        uint32_t Teil = 0;
        int8_t Unten = 0;
        int8_t Oben = 0;
        uint8_t Zug_Runde = 0; // the move in the low 3 bits, the round above
        uint8_t Steine = 0;
    };
    static constexpr unsigned Runden = 32;

    // Schluessel % Buckets without a division, which costs ten times a
    // multiplication and comes several times a position: the quotient from
    // the reciprocal is the true one or one less, for every key below 2^63.
    uint64_t Bucket(uint64_t Schluessel) const
    {
        __extension__ using TBreit = unsigned __int128;
        const auto q = static_cast<uint64_t>((static_cast<TBreit>(Schluessel) * Kehrwert) >> 64);
        const uint64_t r = Schluessel - q * Buckets;
        return r >= Buckets ? r - Buckets : r;
    }

    struct TFreigabe {
        void operator()(TEintrag* p) const;
    };

    uint64_t Buckets;
    uint64_t Kehrwert; // floor((2^64 - 1) / Buckets)
    std::unique_ptr<TEintrag[], TFreigabe> Eintraege;
    unsigned Runde = 1;
};
