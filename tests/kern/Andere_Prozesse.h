#pragma once

#include "kern/System.h" // Rechnername, which leftovers' names carry
#include "kern/Datensatz.h"

#include <sys/types.h>

#include <functional>
#include <ctime>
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

// The two players of the shared-folder tests and their group.
constexpr gid_t Gruppe = 64100;
inline const TBenutzer Spieler1{"Spieler1", 64101, 64101, {Gruppe}};
inline const TBenutzer Spieler2{"Spieler2", 64102, 64102, {Gruppe}};

// Records that differ in their board.
TSpielstand_Bytes Satz(int Nummer, int32_t Zeit);

// A save as after a move, stamped now: only the owner of a file may give it
// another time than now.
int Speichern(const std::string& Pfad, int Nummer);
// The same with the stamp of another moment.
int Speichern_Um(const std::string& Pfad, int Nummer, std::time_t Zeit);

constexpr int Anderer_Inhalt = 99;

// The read's code, or Anderer_Inhalt when it loads a record other than the
// one of that number.
int Laden(const std::string& Pfad, int Nummer);

// The exit status of a child that could not take the user's ids.
constexpr int Benutzer_Nicht_Angenommen = 200;

// Runs Arbeit in a child process that has given up root for the user, with
// the umask given; its exit status is Arbeit's result, -1 when it did not
// exit.
int Als(const TBenutzer& Wer, mode_t Maske, const std::function<int()>& Arbeit);

// The exit status of a child that could not unmount /proc.
constexpr int Proc_Nicht_Abgehaengt = 201;

// Runs Arbeit, as root, in a child process that sees no /proc (a mount
// namespace of its own, where /proc is unmounted), as in a chroot or a
// container without it; its exit status is Arbeit's result, -1 when it did
// not exit. A child that Arbeit starts with Als sees no /proc either.
int Ohne_Proc(const std::function<int()>& Arbeit);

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
