#pragma once

#include <optional>
#include <string>
#include <string_view>

// The directories of the options file are Windows-1252 text. Windows reads
// the five bytes that the code page leaves unassigned (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) as the control characters of the same number, so every byte
// string is text and encodes back to the bytes it came from.
std::u16string Verzeichnis_Dekodieren(std::string_view Bytes);

// nullopt when the text holds a character that Windows-1252 does not have,
// or needs more than the 255 bytes that the options file holds.
std::optional<std::string> Verzeichnis_Kodieren(std::u16string_view Text);
