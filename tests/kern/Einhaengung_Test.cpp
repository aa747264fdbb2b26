/*
 * Feeds single lines of the kernel's mount table to Einhaengung_Lesen and checks the device number
 * and the kind of share it finds. One table holds well-formed lines, including mount points made
 * to look like other fields; the second holds damaged lines, which must give no result instead of
 * a guessed one. The name and print helpers serve failure messages, where a kind then appears as a
 * word.
 */
#include "kern/Einhaengung.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

const char* Name_Von(TFreigabe_Art Art)
{
    // Without a default label, a compiler that warns about unhandled enumerators can point out a
    // kind added later.
    switch (Art) {
    case TFreigabe_Art::Lokal: return "Lokal";
    case TFreigabe_Art::Smbnetfs: return "Smbnetfs";
    case TFreigabe_Art::Davfs2: return "Davfs2";
    case TFreigabe_Art::Sshfs: return "Sshfs";
    case TFreigabe_Art::Fuse: return "Fuse";
    case TFreigabe_Art::Cifs: return "Cifs";
    case TFreigabe_Art::Nfs: return "Nfs";
    }
    // Reached when the value matches none of the named kinds, so a failure message still has text
    // to print.
    return "?";
}

}

// GoogleTest finds this by argument-dependent lookup, which is why it stands outside the unnamed
// namespace, beside the enum's own scope.
void PrintTo(TFreigabe_Art Art, std::ostream* Ausgabe)
{
    *Ausgabe << Name_Von(Art);
}

// Lines as the kernel writes them for the mounts the program meets. Whatever
// a user names his mount point (a space, " - ", a type's name) stays inside
// its field; only the type and the source after "-" tell the share.
TEST(Einhaengung, Die_Zeilen_Der_Einhaengetabelle)
{
    const struct {
        const char* Name;
        // The fields are separated by single spaces, and a space inside a field is written as
        // \040, so a mount point "Netz - Spiele" cannot produce a lone "-". The number of optional
        // fields before the separator varies from none to four here, so the type has no fixed
        // position. A line may end with a newline or without one.
        std::string Zeile;
        // The third field, split at its colon: "259:2" gives 259 and 2. Major 0 is what file
        // systems without a block device of their own show.
        uint32_t Major, Minor;
        TFreigabe_Art Art;
    } Faelle[] = {
        {"ext4", "29 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw,errors=remount-ro\n", 259, 2,
         TFreigabe_Art::Lokal},
        {"tmpfs", "32 29 0:27 / /tmp rw,nosuid,nodev shared:14 - tmpfs tmpfs rw,size=8097036k,inode64", 0, 27,
         TFreigabe_Art::Lokal},
        {"smbnetfs",
         "97 30 0:52 / /home/spieler/netz rw,nosuid,nodev,relatime shared:50 - fuse.smbnetfs smbnetfs "
         "rw,user_id=1000,group_id=1000",
         0, 52, TFreigabe_Art::Smbnetfs},
        {"davfs2 ueber http",
         "104 30 0:55 / /home/spieler/dav rw,nosuid,nodev,relatime shared:53 - fuse http://server/dav/ "
         "rw,user_id=0,group_id=0,allow_other,max_read=16384",
         0, 55, TFreigabe_Art::Davfs2},
        {"davfs2 ueber https",
         "105 30 0:56 / /media/wolke rw,nosuid,nodev,relatime - fuse https://wolke.example.org/remote.php/dav/ "
         "rw,user_id=0,group_id=0,allow_other",
         0, 56, TFreigabe_Art::Davfs2},
        {"davfs2, Leerzeichen in der Adresse",
         "106 30 0:57 / /mnt/dav rw,relatime - fuse https://server/Spiele\\040im\\040Netz/ rw,user_id=0", 0, 57,
         TFreigabe_Art::Davfs2},
        {"sshfs",
         "110 30 0:58 / /home/spieler/sftp rw,nosuid,nodev,relatime shared:56 - fuse.sshfs "
         "spieler@server:/srv/kullerreihe rw,user_id=1000,group_id=1000",
         0, 58, TFreigabe_Art::Sshfs},
        {"FUSE ohne Untertyp, keine Adresse als Quelle", "111 30 0:59 / /mnt/fuse rw,relatime - fuse httpfs rw", 0, 59,
         TFreigabe_Art::Fuse},
        {"FUSE mit Untertyp", "112 30 0:60 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw,user_id=1000", 0,
         60, TFreigabe_Art::Fuse},
        {"ntfs-3g", "113 30 8:17 / /media/platte rw - fuseblk /dev/sdb1 rw,user_id=0", 8, 17, TFreigabe_Art::Fuse},
        {"cifs", "120 30 0:61 / /mnt/smb rw,relatime shared:60 - cifs //server/spiele rw,vers=3.1.1,cache=strict", 0,
         61, TFreigabe_Art::Cifs},
        {"nfs4", "130 30 0:62 / /mnt/nfs rw,relatime shared:61 - nfs4 server:/srv/spiele rw,vers=4.2", 0, 62,
         TFreigabe_Art::Nfs},
        {"nfs", "131 30 0:63 / /mnt/nfs3 rw - nfs server:/srv rw,vers=3", 0, 63, TFreigabe_Art::Nfs},
        {"Leerzeichen und \" - \" im Einhaengepunkt",
         "140 30 0:64 / /home/spieler/Netz\\040-\\040Spiele rw,nosuid shared:70 - fuse.smbnetfs smbnetfs rw", 0, 64,
         TFreigabe_Art::Smbnetfs},
        {"Einhaengepunkt, der wie Typ und Quelle aussieht",
         "141 30 8:1 / /home/spieler/x\\040-\\040fuse.smbnetfs\\040smbnetfs rw - ext4 /dev/sda1 rw", 8, 1,
         TFreigabe_Art::Lokal},
        {"Einhaengepunkt mit dem Namen eines Typs", "142 30 8:2 / /home/spieler/fuse.sshfs rw - ext4 /dev/sda2 rw", 8,
         2, TFreigabe_Art::Lokal},
        {"ohne optionale Felder", "40 29 8:3 / /boot rw,relatime - ext4 /dev/sda3 rw", 8, 3, TFreigabe_Art::Lokal},
        {"mehrere optionale Felder",
         "41 29 0:65 /sub /mnt/b rw shared:5 master:3 propagate_from:2 unbindable - fuse.sshfs a@b:/ rw", 0, 65,
         TFreigabe_Art::Sshfs},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        const std::optional<TEinhaengung> Einhaengung = Einhaengung_Lesen(Fall.Zeile);
        // Ends the test here on an empty result, since the lines below dereference it.
        ASSERT_TRUE(Einhaengung.has_value());
        EXPECT_EQ(Einhaengung->Major, Fall.Major);
        EXPECT_EQ(Einhaengung->Minor, Fall.Minor);
        EXPECT_EQ(Einhaengung->Art, Fall.Art);
    }
}

TEST(Einhaengung, Was_Keine_Zeile_Der_Tabelle_Ist)
{
    const struct {
        const char* Name;
        // Each line breaks one rule of the format. With "259:2 / - ext4" the dash sits where the
        // mount point belongs and no other dash follows; two spaces in a row leave an empty field;
        // "2592", "0:x1" and "259:" are not two numbers joined by a colon. A line cut off after
        // the dash lacks the type, or the source.
        std::string Zeile;
    } Faelle[] = {
        {"leer", ""},
        {"nur das Zeilenende", "\n"},
        {"ohne Trenner", "29 1 259:2 / / rw,relatime shared:1 ext4 /dev/nvme0n1p2 rw"},
        {"abgeschnitten nach dem Trenner", "29 1 259:2 / / rw,relatime -"},
        {"ohne Quelle", "29 1 259:2 / / rw,relatime - ext4"},
        {"Trenner vor dem Einhaengepunkt", "29 1 259:2 / - ext4 /dev/sda1 rw"},
        {"Geraet ohne Doppelpunkt", "29 1 2592 / / rw - ext4 /dev/sda1 rw"},
        {"Geraet mit Buchstaben", "29 1 0:x1 / / rw - ext4 /dev/sda1 rw"},
        {"Geraet ohne Minor", "29 1 259: / / rw - ext4 /dev/sda1 rw"},
        {"doppeltes Leerzeichen", "29 1 259:2 /  / rw - ext4 /dev/sda1 rw"},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        // No result at all is expected, not a Lokal entry, so a caller can tell an unreadable line
        // from a local disk.
        EXPECT_EQ(Einhaengung_Lesen(Fall.Zeile), std::nullopt);
    }
}
