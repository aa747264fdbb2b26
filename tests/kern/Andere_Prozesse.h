#pragma once

#include "kern/Dateisystem.h" // Rechnername, which leftovers' names carry

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Other processes for the core tests: one that acts as an ordinary user, whose
// rights root does not have to respect, one that keeps running and one that
// has ended.

// A user as numbers; the kernel needs no account for them.
struct TBenutzer {
    const char* Name;
    uid_t Uid;
    gid_t Gid;
    std::vector<gid_t> Gruppen;
};

// The exit status of a child that could not take the user's ids.
constexpr int Benutzer_Nicht_Angenommen = 200;

// Runs Arbeit in a child process that has given up root for the user, with
// the umask given; its exit status is Arbeit's result, -1 when it did not
// exit.
int Als(const TBenutzer& Wer, mode_t Maske, const std::function<int()>& Arbeit);

// A process that runs until the object ends, as the given user or as root.
class TLebender_Prozess {
public:
    explicit TLebender_Prozess(const TBenutzer* Wer = nullptr);
    ~TLebender_Prozess();
    TLebender_Prozess(const TLebender_Prozess&) = delete;
    TLebender_Prozess& operator=(const TLebender_Prozess&) = delete;

    pid_t Pid;
};

// The number of a process that has just ended and been reaped.
pid_t Toter_Prozess();
