#!/usr/bin/env python3
"""Prints what a Windows shortcut (.lnk) starts: one line each for the
target, the working folder and the icon, as Windows reads them from the
file's link information and its strings."""
import struct
import sys

HAT_ID_LISTE, HAT_LINK_INFO, HAT_NAMEN, HAT_RELATIVEN_PFAD = 0x1, 0x2, 0x4, 0x8
HAT_ARBEITSORDNER, HAT_ARGUMENTE, HAT_SYMBOL, IST_UNICODE = 0x10, 0x20, 0x40, 0x80


def c_text(daten, anfang, unicode):
    if unicode:
        ende = anfang
        while daten[ende:ende + 2] != b"\0\0":
            ende += 2
        return daten[anfang:ende].decode("utf-16-le")
    return daten[anfang:daten.index(b"\0", anfang)].decode("cp1252")


def lesen(daten):
    if struct.unpack_from("<I", daten, 0)[0] != 0x4C:
        raise ValueError("keine Verknüpfung")
    flags = struct.unpack_from("<I", daten, 20)[0]
    symbol_index = struct.unpack_from("<i", daten, 56)[0]
    stelle = 0x4C
    if flags & HAT_ID_LISTE:
        stelle += 2 + struct.unpack_from("<H", daten, stelle)[0]
    ziel = ""
    if flags & HAT_LINK_INFO:
        groesse, kopf, info_flags, _, basis = struct.unpack_from("<5I", daten, stelle)
        if info_flags & 1:
            if kopf >= 0x24:
                basis_unicode = struct.unpack_from("<I", daten, stelle + 28)[0]
                ziel = c_text(daten, stelle + basis_unicode, True)
            else:
                ziel = c_text(daten, stelle + basis, False)
        stelle += groesse
    texte = {}
    breite = 2 if flags & IST_UNICODE else 1
    for name, flag in (("name", HAT_NAMEN), ("relativ", HAT_RELATIVEN_PFAD),
                       ("arbeitsordner", HAT_ARBEITSORDNER), ("argumente", HAT_ARGUMENTE),
                       ("symbol", HAT_SYMBOL)):
        if flags & flag:
            zeichen = struct.unpack_from("<H", daten, stelle)[0]
            roh = daten[stelle + 2:stelle + 2 + zeichen * breite]
            # Wine counts the closing NUL, Windows does not.
            texte[name] = roh.decode("utf-16-le" if breite == 2 else "cp1252").rstrip("\0")
            stelle += 2 + zeichen * breite
    return ziel, texte.get("arbeitsordner", ""), "%s,%d" % (texte.get("symbol", ""), symbol_index)


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as datei:
        for zeile in lesen(datei.read()):
            print(zeile)
