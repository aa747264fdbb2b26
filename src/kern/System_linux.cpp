/*
 * Answers questions about host name, processes, randomness and local time through POSIX and Linux
 * calls, keeping no state and reporting failed calls as unknown, false or no value.
 */
#include "System.h"

#include <cerrno>
#include <csignal>
#include <sys/random.h>
#include <unistd.h>

std::string Rechnername()
{
    // The last byte stays zero, ending even a shortened name.
    char Rechner[256] = {};
    ::gethostname(Rechner, sizeof Rechner - 1);
    return Rechner;
}

uint32_t Prozessnummer()
{
    return uint32_t(::getpid());
}

TProzess_Zustand Prozess_Zustand(uint32_t Nummer)
{
    // kill takes 0 and negative numbers as process groups, and larger values would turn negative
    // as pid_t.
    if (Nummer == 0 || Nummer > uint32_t(INT32_MAX))
        return TProzess_Zustand::Unbekannt;
    if (::kill(pid_t(Nummer), 0) == 0)
        return TProzess_Zustand::Lebt;
    return errno == ESRCH ? TProzess_Zustand::Beendet : TProzess_Zustand::Unbekannt;
}

bool Zufall_Fuellen(std::span<uint8_t> Puffer)
{
    while (!Puffer.empty()) {
        const ssize_t n = ::getrandom(Puffer.data(), Puffer.size(), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // getrandom may deliver less than asked, so the loop requests the rest.
        Puffer = Puffer.subspan(std::size_t(n));
    }
    return true;
}

std::optional<std::tm> Lokale_Zeit(std::time_t Zeit)
{
    std::tm Lokal{};
    if (::localtime_r(&Zeit, &Lokal) == nullptr)
        return std::nullopt;
    return Lokal;
}

std::optional<std::time_t> Zeit_Aus_Lokal(const std::tm& Lokal)
{
    std::tm Zeit = Lokal;
    Zeit.tm_isdst = -1;
    const std::time_t Ergebnis = std::mktime(&Zeit);
    if (Ergebnis == std::time_t(-1))
        return std::nullopt;
    return Ergebnis;
}
