/*
 * Converts game states and options between their structs and the fixed-size byte arrays of their
 * files. Both layouts begin with a four-byte little-endian stamp, which one pair of functions
 * writes and reads. Unpacking checks nothing, so a state from foreign bytes has to pass
 * Spielstand_Gueltig before its marks are relied on.
 */
#include "Datensatz.h"

#include <algorithm>

int32_t Zeit_Lesen(const uint8_t* Bytes)
{
    // Each byte becomes unsigned before the shift, since a top byte of 0x80 or more would reach
    // the sign bit of an int.
    return static_cast<int32_t>(uint32_t(Bytes[0]) | uint32_t(Bytes[1]) << 8 | uint32_t(Bytes[2]) << 16
                                | uint32_t(Bytes[3]) << 24);
}

void Zeit_Schreiben(uint8_t* Bytes, int32_t Zeit)
{
    const auto Wert = static_cast<uint32_t>(Zeit);
    for (int i = 0; i < 4; ++i)
        Bytes[i] = static_cast<uint8_t>(Wert >> (8 * i));
}

TSpielstand_Bytes Spielstand_Packen(const TSpielstand& Spielstand)
{
    TSpielstand_Bytes Bytes{};
    Zeit_Schreiben(Bytes.data(), Spielstand.Zeit);
    std::copy(Spielstand.Feld.begin(), Spielstand.Feld.end(), Bytes.begin() + 4);
    // The 42 cells fill bytes 4 to 45.
    Bytes[46] = static_cast<uint8_t>(Spielstand.AmZug);
    Bytes[47] = Spielstand.SpielArt;
    return Bytes;
}

TSpielstand Spielstand_Entpacken(const TSpielstand_Bytes& Bytes)
{
    TSpielstand Spielstand;
    Spielstand.Zeit = Zeit_Lesen(Bytes.data());
    std::copy(Bytes.begin() + 4, Bytes.begin() + 46, Spielstand.Feld.begin());
    Spielstand.AmZug = static_cast<char>(Bytes[46]);
    Spielstand.SpielArt = Bytes[47];
    return Spielstand;
}

bool Spielstand_Gueltig(const TSpielstand& Spielstand)
{
    const bool Zellen_Gueltig = std::all_of(Spielstand.Feld.begin(), Spielstand.Feld.end(),
                                            [](char c) { return c == Gelb || c == Rot || c == Leer; });
    return Zellen_Gueltig && (Spielstand.AmZug == Gelb || Spielstand.AmZug == Rot);
}

bool Partnerzug_Angekommen(const TSpielstand& Spielstand, char Spieler)
{
    return Spielstand.AmZug == Spieler && Spielstand.SpielArt == SpielArt_Netzwerk;
}

namespace {

void Ort_Packen(uint8_t* Ziel, const std::string& Ort)
{
    // Longer text is cut to 255 bytes without notice, because its length must fit the single byte
    // in front.
    const auto Laenge = std::min(Ort.size(), Ort_Laenge_Max);
    Ziel[0] = static_cast<uint8_t>(Laenge);
    std::copy_n(Ort.begin(), Laenge, Ziel + 1);
}

std::string Ort_Entpacken(const uint8_t* Quelle)
{
    // A length byte is at most 255, so the read stays within the 256-byte slot.
    return std::string(reinterpret_cast<const char*>(Quelle + 1), Quelle[0]);
}

}

TOptionen_Bytes Optionen_Packen(const TOptionen_Datensatz& Optionen)
{
    TOptionen_Bytes Bytes{};
    Zeit_Schreiben(Bytes.data(), Optionen.Zeit);
    Ort_Packen(Bytes.data() + 4, Optionen.Spielstand_Ort);
    // Stamp (4) plus the first slot (1 + 255) gives 260; this slot ends at 516.
    Ort_Packen(Bytes.data() + 260, Optionen.Spielstand_Ort_Netzwerk);
    return Bytes;
}

TOptionen_Datensatz Optionen_Entpacken(const TOptionen_Bytes& Bytes)
{
    TOptionen_Datensatz Optionen;
    Optionen.Zeit = Zeit_Lesen(Bytes.data());
    Optionen.Spielstand_Ort = Ort_Entpacken(Bytes.data() + 4);
    Optionen.Spielstand_Ort_Netzwerk = Ort_Entpacken(Bytes.data() + 260);
    return Optionen;
}
