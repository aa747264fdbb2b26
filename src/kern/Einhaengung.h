#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The share a folder is on, as far as a save must tell them apart
// (docs/Netzwerk.md#shared-folders-that-work). Lokal: no network client.
enum class TFreigabe_Art : uint8_t { Lokal, Smbnetfs, Davfs2, Sshfs, Fuse, Cifs, Nfs };

// A mount: its device (major:minor) and the share it is.
struct TEinhaengung {
    uint32_t Major = 0;
    uint32_t Minor = 0;
    TFreigabe_Art Art = TFreigabe_Art::Lokal;
};

// One line of /proc/self/mountinfo (without or with its line end); nothing
// where it is none. TFreigabe_Art::Davfs2 is a plain "fuse" mount whose
// source is an http:// or https:// address, Fuse any other FUSE mount.
std::optional<TEinhaengung> Einhaengung_Lesen(std::string_view Zeile);
