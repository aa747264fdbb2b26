#include "Einhaengung.h"

#include <charconv>

// A line: mount id, parent id, major:minor, root, mount point, options, any
// number of optional fields, "-", type, source, the file system's options.
// The kernel writes a space, tab, line end or backslash inside a field as an
// octal escape (\040), so the fields are the words between the spaces.

namespace {

// The next word of Rest, which loses it and the space after it.
std::string_view Naechstes_Feld(std::string_view& Rest)
{
    const std::size_t Ende = Rest.find(' ');
    const std::string_view Feld = Rest.substr(0, Ende);
    Rest.remove_prefix(Ende == std::string_view::npos ? Rest.size() : Ende + 1);
    return Feld;
}

bool Zahl_Lesen(std::string_view Text, uint32_t& Zahl)
{
    const auto Ergebnis = std::from_chars(Text.data(), Text.data() + Text.size(), Zahl);
    return !Text.empty() && Ergebnis.ec == std::errc() && Ergebnis.ptr == Text.data() + Text.size();
}

TFreigabe_Art Art_Von(std::string_view Typ, std::string_view Quelle)
{
    if (Typ == "fuse.smbnetfs")
        return TFreigabe_Art::Smbnetfs;
    if (Typ == "fuse.sshfs")
        return TFreigabe_Art::Sshfs;
    if (Typ == "fuse" && (Quelle.starts_with("http://") || Quelle.starts_with("https://")))
        return TFreigabe_Art::Davfs2;
    if (Typ == "fuse" || Typ == "fuseblk" || Typ.starts_with("fuse.") || Typ.starts_with("fuseblk."))
        return TFreigabe_Art::Fuse;
    if (Typ == "cifs" || Typ == "smb3")
        return TFreigabe_Art::Cifs;
    if (Typ == "nfs" || Typ == "nfs4")
        return TFreigabe_Art::Nfs;
    return TFreigabe_Art::Lokal;
}

}

std::optional<TEinhaengung> Einhaengung_Lesen(std::string_view Zeile)
{
    if (Zeile.ends_with('\n'))
        Zeile.remove_suffix(1);
    std::string_view Rest = Zeile;
    for (int Feld = 0; Feld < 2; ++Feld)
        if (Naechstes_Feld(Rest).empty())
            return std::nullopt;
    const std::string_view Geraet = Naechstes_Feld(Rest);
    const std::size_t Doppelpunkt = Geraet.find(':');
    TEinhaengung Einhaengung;
    if (Doppelpunkt == std::string_view::npos || !Zahl_Lesen(Geraet.substr(0, Doppelpunkt), Einhaengung.Major)
        || !Zahl_Lesen(Geraet.substr(Doppelpunkt + 1), Einhaengung.Minor))
        return std::nullopt;
    // Root, mount point and options, then the optional fields up to "-".
    int Felder = 0;
    for (std::string_view Feld = Naechstes_Feld(Rest); Feld != "-"; Feld = Naechstes_Feld(Rest), ++Felder)
        if (Feld.empty())
            return std::nullopt;
    if (Felder < 3)
        return std::nullopt;
    const std::string_view Typ = Naechstes_Feld(Rest);
    const std::string_view Quelle = Naechstes_Feld(Rest);
    if (Typ.empty() || Quelle.empty())
        return std::nullopt;
    Einhaengung.Art = Art_Von(Typ, Quelle);
    return Einhaengung;
}
