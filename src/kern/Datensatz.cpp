/*
 * Converts game and options records between their structs and fixed-size byte images, and judges
 * whether a game record is plausible. The packers start from a zeroed array and write the stamp
 * with the little-endian helper that mirrors the one the unpackers read with, so bytes left
 * unwritten are zero and the stamp does not depend on the host's byte order. Unpacking checks
 * nothing; Spielstand_Gueltig is a separate step for the caller.
 */
#include "Datensatz.h"

#include <algorithm>

int32_t Zeit_Lesen(std::span<const uint8_t> Satz)
{
    // Each byte is widened to uint32_t before its shift, so a top byte of 0x80 or more never
    // shifts into the sign of an int. The bytes 01 02 00 00 give 513.
    const auto Bytes = Satz.subspan(Zeit_Stelle, Zeit_Groesse);
    return static_cast<int32_t>(uint32_t(Bytes[0]) | uint32_t(Bytes[1]) << 8 | uint32_t(Bytes[2]) << 16
                                | uint32_t(Bytes[3]) << 24);
}

void Zeit_Schreiben(std::span<uint8_t> Satz, int32_t Zeit)
{
    const auto Wert = static_cast<uint32_t>(Zeit);
    const auto Bytes = Satz.subspan(Zeit_Stelle, Zeit_Groesse);
    for (std::size_t i = 0; i < Zeit_Groesse; ++i)
        Bytes[i] = static_cast<uint8_t>(Wert >> (8 * i));
}

TSpielstand_Bytes Spielstand_Packen(const TSpielstand& Spielstand)
{
    TSpielstand_Bytes Bytes{};
    Zeit_Schreiben(Bytes, Spielstand.Zeit);
    std::copy(Spielstand.Feld.begin(), Spielstand.Feld.end(), Bytes.begin() + Spielstand_Feld_Stelle);
    Bytes[Spielstand_AmZug_Stelle] = static_cast<uint8_t>(Spielstand.AmZug);
    Bytes[Spielstand_SpielArt_Stelle] = Spielstand.SpielArt;
    return Bytes;
}

TSpielstand Spielstand_Entpacken(const TSpielstand_Bytes& Bytes)
{
    TSpielstand Spielstand;
    Spielstand.Zeit = Zeit_Lesen(Bytes);
    std::copy_n(Bytes.begin() + Spielstand_Feld_Stelle, Spielstand.Feld.size(), Spielstand.Feld.begin());
    Spielstand.AmZug = static_cast<char>(Bytes[Spielstand_AmZug_Stelle]);
    Spielstand.SpielArt = Bytes[Spielstand_SpielArt_Stelle];
    return Spielstand;
}

bool Spielstand_Gueltig(const TSpielstand& Spielstand)
{
    const bool Zellen_Gueltig = std::all_of(Spielstand.Feld.begin(), Spielstand.Feld.end(),
                                            [](char c) { return c == Gelb || c == Rot || c == Leer; });
    // The mode plays no part in this test; the stamp does not either.
    return Zellen_Gueltig && (Spielstand.AmZug == Gelb || Spielstand.AmZug == Rot);
}

bool Partnerzug_Angekommen(const TSpielstand& Spielstand, char Spieler)
{
    return Spielstand.AmZug == Spieler && Spielstand.SpielArt == SpielArt_Netzwerk;
}

namespace {

void Ort_Packen(std::span<uint8_t, Ort_Schritt> Feld, const std::string& Ort)
{
    // A longer directory is cut to 255 bytes so that its length fits the one length byte.
    const auto Laenge = std::min(Ort.size(), Ort_Laenge_Max);
    Feld[0] = static_cast<uint8_t>(Laenge);
    std::copy_n(Ort.begin(), Laenge, Feld.begin() + 1);
}

std::string Ort_Entpacken(std::span<const uint8_t, Ort_Schritt> Feld)
{
    // The length byte is at most 255 and the field holds 256 bytes, so the read stays inside the
    // field whatever the byte says.
    return std::string(reinterpret_cast<const char*>(Feld.data() + 1), Feld[0]);
}

}

TOptionen_Bytes Optionen_Packen(const TOptionen_Datensatz& Optionen)
{
    TOptionen_Bytes Bytes{};
    Zeit_Schreiben(Bytes, Optionen.Zeit);
    Ort_Packen(std::span(Bytes).subspan<Optionen_Ort_Stelle, Ort_Schritt>(), Optionen.Spielstand_Ort);
    Ort_Packen(std::span(Bytes).subspan<Optionen_Ort_Netzwerk_Stelle, Ort_Schritt>(), Optionen.Spielstand_Ort_Netzwerk);
    return Bytes;
}

TOptionen_Datensatz Optionen_Entpacken(const TOptionen_Bytes& Bytes)
{
    TOptionen_Datensatz Optionen;
    Optionen.Zeit = Zeit_Lesen(Bytes);
    Optionen.Spielstand_Ort = Ort_Entpacken(std::span(Bytes).subspan<Optionen_Ort_Stelle, Ort_Schritt>());
    Optionen.Spielstand_Ort_Netzwerk = Ort_Entpacken(
        std::span(Bytes).subspan<Optionen_Ort_Netzwerk_Stelle, Ort_Schritt>());
    return Optionen;
}
