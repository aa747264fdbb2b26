/*
 * Tests the conversion of directory names between UTF-16 and the single bytes of Windows-1252, in
 * both directions. Decoding must give one character for every byte, while encoding may refuse a
 * text and then returns no value. All 256 bytes are sent there and back and compared with a table
 * from the platform, MultiByteToWideChar on Windows and iconv elsewhere. Chosen characters,
 * refused texts and whole paths follow, with the limit of 255 bytes.
 */
#include "kern/Windows1252.h"

#include <gtest/gtest.h>

#include <string>
#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

// Every byte is a character of its own, and that character encodes back to
// the byte: a directory loaded from the options file is saved unchanged.
TEST(Windows1252, Jedes_Byte_Kommt_Unveraendert_Zurueck)
{
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int Wert = 0; Wert < 256; ++Wert) {
        SCOPED_TRACE(Wert);
        // Given by length and not as a C string, so that the byte 0 is a character too and not the
        // end of an empty text.
        const std::string Byte(1, static_cast<char>(Wert));
        const std::u16string Text = Verzeichnis_Dekodieren(Byte);
        ASSERT_EQ(Text.size(), 1u);
        EXPECT_EQ(Verzeichnis_Kodieren(Text), Byte);
    }
}

#ifdef _WIN32
// Windows' own table of the code page, the one its programs read the
// options file with: the five unassigned bytes too.
TEST(Windows1252, Wie_Windows_Selbst)
{
    for (int Wert = 0; Wert < 256; ++Wert) {
        SCOPED_TRACE(Wert);
        const char Byte = static_cast<char>(Wert);
        wchar_t Zeichen = 0;
        // The return value is the number of characters written. With an explicit length of 1 the
        // byte 0 is converted as well and no terminator is added.
        ASSERT_EQ(::MultiByteToWideChar(1252, 0, &Byte, 1, &Zeichen, 1), 1);
        EXPECT_EQ(Verzeichnis_Dekodieren(std::string(1, Byte)), std::u16string(1, char16_t(Zeichen)));
    }
}
#else
// The C library's own table of the code page, which knows no character for
// the five unassigned bytes.
TEST(Windows1252, Wie_Die_Codeseite_Der_C_Bibliothek)
{
    // The byte order is named so that iconv writes no byte order mark and the low byte comes
    // first.
    const iconv_t Wandler = ::iconv_open("UTF-16LE", "CP1252");
    ASSERT_NE(Wandler, iconv_t(-1)) << "glibc's gconv module CP1252 is needed";
    for (int Wert = 0; Wert < 256; ++Wert) {
        SCOPED_TRACE(Wert);
        char Byte = static_cast<char>(Wert);
        unsigned char Ausgabe[4] = {};
        // iconv moves both pointers on and counts down both remainders, so they are set up anew
        // for each byte.
        char* Ein = &Byte;
        char* Aus = reinterpret_cast<char*>(Ausgabe);
        std::size_t Ein_Rest = 1, Aus_Rest = sizeof Ausgabe;
        const bool Belegt = ::iconv(Wandler, &Ein, &Ein_Rest, &Aus, &Aus_Rest) != std::size_t(-1);
        // The euro sign, byte 0x80, arrives as AC 20 and gives 0xAC | 0x20 << 8 = 0x20AC. For an
        // unassigned byte the character with the same number is expected, 0x81 as U+0081.
        const char16_t Erwartet = Belegt ? char16_t(Ausgabe[0] | Ausgabe[1] << 8) : char16_t(Wert);
        // Checks the library's table itself: if it refused other bytes than these five, the
        // expected value above would be wrong without notice.
        EXPECT_EQ(Belegt, Wert != 0x81 && Wert != 0x8D && Wert != 0x8F && Wert != 0x90 && Wert != 0x9D);
        EXPECT_EQ(Verzeichnis_Dekodieren(std::string(1, Byte)), std::u16string(1, Erwartet));
    }
    ::iconv_close(Wandler);
}
#endif

TEST(Windows1252, Zeichen_Der_Codeseite)
{
    const struct {
        const char* Name;
        // Unsigned, because in a braced list the values from 0x80 on would not fit a signed char
        // without narrowing.
        unsigned char Byte;
        char16_t Zeichen;
    } Faelle[] = {
        {"Ziffer", '7', u'7'},
        {"Backslash", '\\', u'\\'},
        {"Euro", 0x80, u'€'},
        {"S mit Hatschek", 0x8A, u'Š'},
        {"Anfuehrung unten", 0x84, u'„'},
        {"Trademark", 0x99, u'™'},
        {"Y mit Trema", 0x9F, u'Ÿ'},
        {"geschuetztes Leerzeichen", 0xA0, u'\u00A0'},
        {"ae", 0xE4, u'ä'},
        {"sz", 0xDF, u'ß'},
        {"y mit Trema", 0xFF, u'ÿ'},
        {"unbelegt 81", 0x81, 0x0081},
        {"unbelegt 8D", 0x8D, 0x008D},
        {"unbelegt 8F", 0x8F, 0x008F},
        {"unbelegt 90", 0x90, 0x0090},
        {"unbelegt 9D", 0x9D, 0x009D},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        const std::string Byte(1, static_cast<char>(Fall.Byte));
        EXPECT_EQ(Verzeichnis_Dekodieren(Byte), std::u16string(1, Fall.Zeichen));
        EXPECT_EQ(Verzeichnis_Kodieren(std::u16string(1, Fall.Zeichen)), Byte);
    }
}

// Refused rather than stored as something else or as nothing.
TEST(Windows1252, Was_Die_Datei_Nicht_Fassen_Kann_Wird_Abgelehnt)
{
    // U+0080 may not simply become the byte 0x80, which would come back as the euro sign; the
    // number is kept only for the five unassigned bytes. U+20AD stands right behind the euro sign
    // U+20AC. The last two texts have 255 + 1 and 254 + 1 + 1 characters, one more than fits.
    const struct {
        const char* Name;
        std::u16string Text;
    } Faelle[] = {
        {"Steuerzeichen 80, dessen Byte der Euro ist", u"/a\u0080/"},
        {"Steuerzeichen 9F, dessen Byte das Y mit Trema ist", u"/a\u009F/"},
        {"kyrillisch", u"/Ж/"},
        {"Euro-Nachbar", u"/\u20AD/"},
        {"Zeichen ausserhalb der Ebene 0", u"/\U0001F600/"},
        {"einzelnes hohes Surrogat am Ende", std::u16string(u"/a") + char16_t(0xD800)},
        {"einzelnes tiefes Surrogat", std::u16string(u"/") + char16_t(0xDC00) + u"/"},
        {"256 Zeichen", std::u16string(255, u'a') + u"/"},
        {"256 Zeichen mit Umlaut", std::u16string(254, u'a') + u"ä/"},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        EXPECT_EQ(Verzeichnis_Kodieren(Fall.Text), std::nullopt);
    }
}

TEST(Windows1252, Ganze_Verzeichnisse)
{
    // 253 + 1 + 1 = 255 characters, the longest text that is accepted. The ä must count as one
    // byte; measured in UTF-8 the text would be one too long.
    const std::u16string Lang = std::u16string(253, u'l') + u"ä/";
    // An empty text gives an empty string, which is a value and therefore different from a
    // refusal.
    EXPECT_EQ(Verzeichnis_Kodieren(u""), std::string());
    EXPECT_EQ(Verzeichnis_Kodieren(u"/tmp/Maß/Öl/€/"), std::string("/tmp/Ma\xDF/\xD6l/\x80/"));
    EXPECT_EQ(Verzeichnis_Dekodieren("/tmp/Ma\xDF/\xD6l/\x80/"), u"/tmp/Maß/Öl/€/");
    EXPECT_EQ(Verzeichnis_Kodieren(Lang), std::string(253, 'l') + "\xE4/");
    EXPECT_EQ(Verzeichnis_Dekodieren(std::string(253, 'l') + "\xE4/"), Lang);
}
