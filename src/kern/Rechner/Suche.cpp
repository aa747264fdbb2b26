#include "Suche.h"

#include "Buch.h"

namespace {

// Thrown from deep in the search when the flag is set; caught at the public calls.
struct TAbbruch {};

constexpr int Reihenfolge[Spalten_Anzahl] = {3, 2, 4, 1, 5, 0, 6};
constexpr int Kein_Wert = -100;
// Below this many discs the cut-offs by the children's entries pay for their probes.
constexpr int ETC_Grenze = 36;
// From this many discs on a subtree is searched again faster than its entry
// is fetched from memory.
constexpr int TT_Grenze = 38;

}

TSuche::TSuche(std::size_t Tabelle_Bytes) : Tabelle(Tabelle_Bytes) {}

void TSuche::Horizont_Setzen(int Horizont)
{
    Horizont_ = Horizont;
    Tabelle.Leeren();
}

template <class F>
auto TSuche::Abbrechbar(F&& f) -> std::optional<decltype(f())>
{
    if (Abbruch_ && Abbruch_->load(std::memory_order_relaxed))
        return std::nullopt;
    try {
        return f();
    } catch (const TAbbruch&) {
        return std::nullopt;
    }
}

std::optional<int> TSuche::Wert(const TStellung& s)
{
    if (Stellung_Gewonnen(s))
        return (s.Steine + 1) / 2 - 22;
    Grenze_Setzen(s.Steine);
    return Abbrechbar([&] { return Loesen(s.Eigene, s.Belegt, s.Steine); });
}

std::optional<TSpalten_Werte> TSuche::Spalten_Werte(const TStellung& s)
{
    TSpalten_Werte Werte;
    if (Stellung_Beendet(s))
        return Werte;
    Grenze_Setzen(s.Steine);
    return Abbrechbar([&] {
        for (int Spalte : Reihenfolge) {
            if (!Spalte_Spielbar(s, Spalte))
                continue;
            if (Zug_Gewinnt(s, Spalte)) {
                Werte[Spalte] = Sofort_Gewinn_Wert(s.Steine);
                continue;
            }
            const TStellung k = Stellung_Ziehen(s, Spalte);
            Werte[Spalte] = -Loesen(k.Eigene, k.Belegt, k.Steine);
        }
        return Werte;
    });
}

std::optional<int> TSuche::Bester_Zug(const TStellung& s)
{
    const auto z = Bester_Zug_Wert(s);
    if (!z)
        return std::nullopt;
    return z->Spalte;
}

std::optional<TSuche::TZug_Wert> TSuche::Bester_Zug_Wert(const TStellung& s)
{
    if (Stellung_Beendet(s))
        return std::nullopt;
    for (int Spalte : Reihenfolge)
        if (Spalte_Spielbar(s, Spalte) && Zug_Gewinnt(s, Spalte))
            return TZug_Wert{Spalte, Sofort_Gewinn_Wert(s.Steine)};
    Grenze_Setzen(s.Steine);
    return Abbrechbar([&] {
        const int w = Loesen(s.Eigene, s.Belegt, s.Steine);
        int Letzte = -1;
        for (int Spalte : Reihenfolge) {
            if (!Spalte_Spielbar(s, Spalte))
                continue;
            Letzte = Spalte;
            const TStellung k = Stellung_Ziehen(s, Spalte);
            // The child scores at most -w exactly when this move keeps w.
            if (Fenster(k.Eigene, k.Belegt, k.Steine, -w, -w + 1) <= -w)
                return TZug_Wert{Spalte, w};
        }
        return TZug_Wert{Letzte, w};
    });
}

// Scores seen with one horizon are no scores for another.
void TSuche::Grenze_Setzen(int Steine)
{
    const int Neu = Horizont_ > 0 ? Steine + Horizont_ : Alle_Felder + 1;
    if (Neu != Grenze) {
        Grenze = Neu;
        Tabelle.Leeren();
    }
}

int TSuche::Loesen(uint64_t Eigene, uint64_t Belegt, int Steine)
{
    if (Steine == Alle_Felder)
        return 0;
    if (Bitbrett::Gewinnfelder(Eigene, Belegt) & Bitbrett::Moeglich(Belegt))
        return Sofort_Gewinn_Wert(Steine);
    int Unten = -(Alle_Felder - Steine) / 2;
    int Oben = Sofort_Gewinn_Wert(Steine);
    // Null windows: each search only tells whether the score is above the
    // probe. The first probe is the sign; then the range is halved, the
    // probe leaning towards 0, where the scores of long games lie.
    while (Unten < Oben) {
        int Probe = Unten + (Oben - Unten) / 2;
        if (Probe < 0 && Unten / 2 < Probe)
            Probe = Unten / 2;
        else if (Probe >= 0 && Oben / 2 > Probe)
            Probe = Oben / 2;
        const int r = Negamax(Eigene, Belegt, Steine, Probe, Probe + 1);
        if (r <= Probe)
            Oben = r;
        else
            Unten = r;
    }
    return Unten;
}

int TSuche::Fenster(uint64_t Eigene, uint64_t Belegt, int Steine, int Alpha, int Beta)
{
    if (Steine == Alle_Felder)
        return 0;
    if (Bitbrett::Gewinnfelder(Eigene, Belegt) & Bitbrett::Moeglich(Belegt))
        return Sofort_Gewinn_Wert(Steine);
    return Negamax(Eigene, Belegt, Steine, Alpha, Beta);
}

// The side to move cannot win with this move (the callers make sure).
int TSuche::Negamax(uint64_t Eigene, uint64_t Belegt, int Steine, int Alpha, int Beta)
{
    ++Positionen_;
    if ((Positionen_ & 0x3FFF) == 0 && Abbruch_ && Abbruch_->load(std::memory_order_relaxed))
        throw TAbbruch{};

    const uint64_t Schluessel = Bitbrett::Schluessel(Eigene, Belegt);
    const uint64_t Spiegel = Bitbrett::Spiegeln(Schluessel);
    const bool Gespiegelt = Spiegel < Schluessel;
    const uint64_t Eintrag = Gespiegelt ? Spiegel : Schluessel;
    const bool Mit_Tabelle = Steine < TT_Grenze;
    if (Mit_Tabelle)
        Tabelle.Vorladen(Eintrag);

    const uint64_t Andere = Eigene ^ Belegt;
    const uint64_t Andere_Gewinn = Bitbrett::Gewinnfelder(Andere, Belegt);
    uint64_t Moeglich = Bitbrett::Moeglich(Belegt);
    const uint64_t Erzwungen = Moeglich & Andere_Gewinn;
    if (Erzwungen) {
        // Two threats at once cannot both be blocked.
        if (Erzwungen & (Erzwungen - 1))
            return -(Alle_Felder - Steine) / 2;
        Moeglich = Erzwungen;
    }
    // No move under a cell where the other side would win.
    const uint64_t Zuege = Moeglich & ~(Andere_Gewinn >> 1);
    if (!Zuege)
        return -(Alle_Felder - Steine) / 2;
    if (Steine >= Alle_Felder - 2 || Steine >= Grenze)
        return 0;

    // The other side cannot win with its next disc, nor this side with this one.
    const int Untergrenze = -(Alle_Felder - 2 - Steine) / 2;
    if (Alpha < Untergrenze) {
        Alpha = Untergrenze;
        if (Alpha >= Beta)
            return Alpha;
    }
    const int Obergrenze = (Alle_Felder - 1 - Steine) / 2;
    if (Beta > Obergrenze) {
        Beta = Obergrenze;
        if (Alpha >= Beta)
            return Beta;
    }

    if (Buch_ && Steine <= Buch_->Tiefe() && Grenze > Alle_Felder)
        if (const auto w = Buch_->Wert(Eintrag, Steine))
            return *w;

    int Tabellen_Zug = -1;
    TTabelle::TTreffer t;
    if (Mit_Tabelle && Tabelle.Suchen(Eintrag, t)) {
        if (t.Unten >= Beta)
            return t.Unten;
        if (t.Oben <= Alpha)
            return t.Oben;
        if (t.Unten > Alpha)
            Alpha = t.Unten;
        if (t.Oben < Beta)
            Beta = t.Oben;
        if (Alpha >= Beta)
            return Alpha;
        if (t.Zug != TTabelle::Kein_Zug)
            Tabellen_Zug = Gespiegelt ? Spalten_Anzahl - 1 - t.Zug : t.Zug;
    }

    // A child the table already knows good enough cuts off without a search.
    // All the children's buckets are asked for first, so that the memory
    // fetches them at once rather than one after the other.
    // A key has no carries between columns: a child's key and its mirror
    // are those without the new disc plus the disc.
    if (Steine < ETC_Grenze) {
        uint64_t Kinder[Spalten_Anzahl];
        int n = 0;
        const uint64_t Basis = Bitbrett::Schluessel(Andere, Belegt);
        const uint64_t Basis_Spiegel = Bitbrett::Spiegeln(Basis);
        for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte) {
            const uint64_t Zug = Zuege & Bitbrett::Spalte_Maske(Spalte);
            if (!Zug)
                continue;
            const uint64_t k = Basis + Zug;
            const uint64_t km = Basis_Spiegel
                              + (Spalte < 3 ? Zug << ((6 - 2 * Spalte) * Spalten_Hoehe)
                                            : Zug >> ((2 * Spalte - 6) * Spalten_Hoehe));
            Kinder[n] = km < k ? km : k;
            Tabelle.Vorladen(Kinder[n++]);
        }
        for (int i = 0; i < n; ++i) {
            TTabelle::TTreffer tk;
            if (Tabelle.Suchen(Kinder[i], tk) && -tk.Oben >= Beta)
                return -tk.Oben;
        }
    }

    const int Alpha_Anfang = Alpha;
    int Bester = Kein_Wert;
    int Bester_Zug = TTabelle::Kein_Zug;
    // True at a cut-off.
    const auto Versuchen = [&](int Spalte) {
        const uint64_t Zug = Zuege & Bitbrett::Spalte_Maske(Spalte);
        const int v = -Negamax(Andere, Belegt | Zug, Steine + 1, -Beta, -Alpha);
        if (v > Bester) {
            Bester = v;
            Bester_Zug = Spalte;
        }
        if (v >= Beta)
            return true;
        if (v > Alpha)
            Alpha = v;
        return false;
    };
    // The table's move first: where it cuts off, as it mostly does, the
    // others are never counted. Then the moves that make the most threats,
    // then the central ones.
    uint64_t Rest = Zuege;
    if (Tabellen_Zug >= 0 && (Zuege & Bitbrett::Spalte_Maske(Tabellen_Zug))) {
        Rest &= ~Bitbrett::Spalte_Maske(Tabellen_Zug);
        if (Versuchen(Tabellen_Zug))
            Rest = 0;
    }
    if (Rest) {
        int Spalten[Spalten_Anzahl];
        int Gewichte[Spalten_Anzahl];
        int Anzahl = 0;
        for (int Spalte : Reihenfolge) {
            const uint64_t Zug = Rest & Bitbrett::Spalte_Maske(Spalte);
            if (!Zug)
                continue;
            const int g = Bitbrett::Anzahl(Bitbrett::Gewinnfelder(Eigene | Zug, Belegt | Zug));
            int j = Anzahl++;
            for (; j > 0 && Gewichte[j - 1] < g; --j) {
                Gewichte[j] = Gewichte[j - 1];
                Spalten[j] = Spalten[j - 1];
            }
            Gewichte[j] = g;
            Spalten[j] = Spalte;
        }
        for (int i = 0; i < Anzahl; ++i)
            if (Versuchen(Spalten[i]))
                break;
    }
    const int Gespeicherter_Zug = Gespiegelt ? Spalten_Anzahl - 1 - Bester_Zug : Bester_Zug;
    if (!Mit_Tabelle)
        return Bester;
    if (Bester >= Beta)
        Tabelle.Speichern(Eintrag, Bester, 64, Gespeicherter_Zug, Steine);
    else if (Bester <= Alpha_Anfang)
        Tabelle.Speichern(Eintrag, -64, Bester, TTabelle::Kein_Zug, Steine);
    else
        Tabelle.Speichern(Eintrag, Bester, Bester, Gespeicherter_Zug, Steine);
    return Bester;
}
