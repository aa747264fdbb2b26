/*
 * Converts directory text in both directions with one table, which decoding indexes and encoding
 * searches, so the two stay inverse to each other.
 */
#include "Windows1252.h"

#include "Datensatz.h"

#include <algorithm>
#include <iterator>

namespace {

// The characters of 0x80 to 0x9F; every other byte is the Latin-1 character
// of its number.
constexpr char16_t Zeichen_80_9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<char> Byte_Fuer(char16_t Zeichen)
{
    // Characters 0x80 to 0x9F must go through the table: 0x81 is found there, but 0x80 is not and
    // gives nullopt.
    if (Zeichen < 0x80 || (Zeichen > 0x9F && Zeichen <= 0xFF))
        return static_cast<char>(Zeichen);
    const auto Gefunden = std::find(std::begin(Zeichen_80_9F), std::end(Zeichen_80_9F), Zeichen);
    if (Gefunden == std::end(Zeichen_80_9F))
        return std::nullopt;
    // The position gives the byte: 0x20AC at 0 becomes 0x80, 0x0178 at 31 becomes 0x9F.
    return static_cast<char>(0x80 + (Gefunden - std::begin(Zeichen_80_9F)));
}

}

std::u16string Verzeichnis_Dekodieren(std::string_view Bytes)
{
    std::u16string Text;
    Text.reserve(Bytes.size());
    for (const char Byte : Bytes) {
        // Where char is signed, 0xE4 would be negative and widen to 0xFFE4 without this cast.
        const auto Wert = static_cast<unsigned char>(Byte);
        Text += Wert >= 0x80 && Wert <= 0x9F ? Zeichen_80_9F[Wert - 0x80] : char16_t(Wert);
    }
    return Text;
}

std::optional<std::string> Verzeichnis_Kodieren(std::u16string_view Text)
{
    // Each character becomes one byte, so the length can be tested before encoding.
    if (Text.size() > Ort_Laenge_Max)
        return std::nullopt;
    std::string Bytes;
    Bytes.reserve(Text.size());
    for (const char16_t Zeichen : Text) {
        const auto Byte = Byte_Fuer(Zeichen);
        if (!Byte)
            return std::nullopt;
        Bytes += *Byte;
    }
    return Bytes;
}
