/*
 * Forks children that run a test's work as another user or without /proc, and writes and checks
 * numbered records. The work's result comes back as the child's exit status, so only its low eight
 * bits arrive. Saving and loading meet in Satz, which builds the same record again from number and
 * time.
 */
#include "Andere_Prozesse.h"

#include "kern/Dateidienste.h"

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool Benutzer_Werden(const TBenutzer& Wer)
{
    // The user id goes last, since without root the process may no longer set its groups; setting
    // the saved ids too leaves no way back.
    return ::setgroups(Wer.Gruppen.size(), Wer.Gruppen.data()) == 0 && ::setresgid(Wer.Gid, Wer.Gid, Wer.Gid) == 0
        && ::setresuid(Wer.Uid, Wer.Uid, Wer.Uid) == 0 && ::geteuid() == Wer.Uid;
}

}

int Als(const TBenutzer& Wer, mode_t Maske, const std::function<int()>& Arbeit)
{
    const pid_t Kind = ::fork();
    if (Kind == 0) {
        if (!Benutzer_Werden(Wer))
            ::_exit(Benutzer_Nicht_Angenommen);
        ::umask(Maske);
        ::_exit(Arbeit());
    }
    int Status = 0;
    if (Kind < 0 || ::waitpid(Kind, &Status, 0) != Kind || !WIFEXITED(Status))
        return -1;
    return WEXITSTATUS(Status);
}

int Ohne_Proc(const std::function<int()>& Arbeit)
{
    const pid_t Kind = ::fork();
    if (Kind == 0) {
        // Private propagation comes before the unmount, which could otherwise spread to the
        // parent's mounts.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::umount2("/proc", MNT_DETACH) != 0 || ::access("/proc/self", F_OK) == 0)
            ::_exit(Proc_Nicht_Abgehaengt);
        ::_exit(Arbeit());
    }
    int Status = 0;
    if (Kind < 0 || ::waitpid(Kind, &Status, 0) != Kind || !WIFEXITED(Status))
        return -1;
    return WEXITSTATUS(Status);
}

TLebender_Prozess::TLebender_Prozess(const TBenutzer* Wer) : Pid(::fork())
{
    if (Pid != 0)
        return;
    if (Wer && !Benutzer_Werden(*Wer))
        ::_exit(1);
    for (;;)
        ::pause();
}

TLebender_Prozess::~TLebender_Prozess()
{
    // A failed fork leaves -1 here, and kill with -1 would signal every process it may reach.
    if (Pid <= 0)
        return;
    ::kill(Pid, SIGKILL);
    ::waitpid(Pid, nullptr, 0);
}

pid_t Toter_Prozess()
{
    const pid_t Kind = ::fork();
    if (Kind == 0)
        ::_exit(0);
    ::waitpid(Kind, nullptr, 0);
    return Kind;
}

TSpielstand_Bytes Satz(int Nummer, int32_t Zeit)
{
    TSpielstand Spielstand;
    Spielstand.Zeit = Zeit;
    Spielstand.Feld.fill(Leer);
    // Numbers 42 apart give the same board: 1 and 43 both put Rot on field 1 with Gelb to move.
    Spielstand.Feld[std::size_t(Nummer % 42)] = Nummer % 2 ? Rot : Gelb;
    Spielstand.AmZug = Nummer % 2 ? Gelb : Rot;
    Spielstand.SpielArt = 2;
    return Spielstand_Packen(Spielstand);
}

int Speichern_Um(const std::string& Pfad, int Nummer, std::time_t Zeit)
{
    const TZeitstempel Stempel = Zeitstempel_Aus(Zeit);
    const TSpielstand_Bytes Bytes = Satz(Nummer, Stempel.Dos);
    return int(Datensatz_Schreiben(Pfad, Bytes, Stempel.Dateizeit).Code);
}

int Speichern(const std::string& Pfad, int Nummer)
{
    return Speichern_Um(Pfad, Nummer, std::time(nullptr));
}

int Laden(const std::string& Pfad, int Nummer)
{
    TSpielstand_Bytes Gelesen{};
    const TFehler_Code Code = Datensatz_Lesen(Pfad, Gelesen).Code;
    // The expected record takes over the time just read, so a different time alone is no mismatch.
    const TSpielstand_Bytes Erwartet = Satz(Nummer, Zeit_Lesen(Gelesen));
    return Code == TFehler_Code::Kein && Gelesen != Erwartet ? Anderer_Inhalt : int(Code);
}
