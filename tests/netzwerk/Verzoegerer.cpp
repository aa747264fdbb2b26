// A TCP relay that holds every byte back for a while in each direction, as a
// slow network between the share's clients and its servers does (the kernel
// here has no netem to delay packets).
//
//   Verzoegerer <milliseconds each way> <listen address> <target address> <port>...
//
// For each port it listens on <listen address>:<port> and connects every
// client to <target address>:<port>. What one side sends reaches the other
// side the given time later, in order; an end of stream is passed on as
// such once the bytes before it have gone. Runs until killed.
//
// On SIGUSR1 it prints, per port, the turns so far: a turn is a burst from
// the client followed by the server's answer, one round trip of the network.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using TUhr = std::chrono::steady_clock;

std::chrono::milliseconds Verzoegerung{0};

// Per port: its turns, summed over its connections, and the connections.
struct TZaehler {
    std::atomic<uint64_t> Runden{0};
    std::atomic<uint64_t> Verbindungen{0};
};
std::map<int, TZaehler> Zaehler;

// Of one connection: which side sent last.
struct TVerbindung {
    TZaehler& Zaehler;
    std::atomic<bool> Kunde_Zuletzt{false};
};

[[noreturn]] void Abbrechen(const std::string& Grund)
{
    std::perror(("Verzoegerer: " + Grund).c_str());
    std::exit(1);
}

sockaddr_in Adresse(const char* Ip, int Port)
{
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_port = htons(uint16_t(Port));
    if (::inet_pton(AF_INET, Ip, &A.sin_addr) != 1)
        Abbrechen(std::string("Adresse ") + Ip);
    return A;
}

struct TStueck {
    TUhr::time_point Faellig;
    std::vector<char> Daten; // empty: the end of the stream
};

// What arrived from one side, counted as it arrives: the server's answer to
// a burst of the client's ends a turn.
void Angekommen(TVerbindung& Verbindung, bool Vom_Kunden)
{
    if (Verbindung.Kunde_Zuletzt.exchange(Vom_Kunden) && !Vom_Kunden)
        ++Verbindung.Zaehler.Runden;
}

// One direction: reads what comes from Von and writes it to Nach once it is
// due, until the end of the stream has been passed on or a side fails.
void Weiterreichen(int Von, int Nach, TVerbindung& Verbindung, bool Vom_Kunden)
{
    std::deque<TStueck> Warteschlange;
    bool Ende_Gelesen = false;
    for (;;) {
        int Frist = -1;
        if (!Warteschlange.empty()) {
            const auto Rest = Warteschlange.front().Faellig - TUhr::now();
            Frist = int(std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(Rest).count()));
        }
        pollfd Lesen{Von, POLLIN, 0};
        const int Bereit = ::poll(&Lesen, Ende_Gelesen ? 0 : 1, Frist);
        if (Bereit < 0 && errno != EINTR)
            break;
        if (Bereit > 0 && !Ende_Gelesen) {
            TStueck Stueck{TUhr::now() + Verzoegerung, std::vector<char>(65536)};
            const ssize_t n = ::read(Von, Stueck.Daten.data(), Stueck.Daten.size());
            if (n < 0 && errno == EINTR)
                continue;
            Stueck.Daten.resize(n > 0 ? std::size_t(n) : 0);
            if (n > 0)
                Angekommen(Verbindung, Vom_Kunden);
            Ende_Gelesen = n <= 0;
            Warteschlange.push_back(std::move(Stueck));
        }
        while (!Warteschlange.empty() && Warteschlange.front().Faellig <= TUhr::now()) {
            const std::vector<char>& Daten = Warteschlange.front().Daten;
            if (Daten.empty()) {
                ::shutdown(Nach, SHUT_WR);
                return;
            }
            for (std::size_t Geschrieben = 0; Geschrieben < Daten.size();) {
                const ssize_t n = ::write(Nach, Daten.data() + Geschrieben, Daten.size() - Geschrieben);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    ::shutdown(Von, SHUT_RD);
                    return;
                }
                Geschrieben += std::size_t(n);
            }
            Warteschlange.pop_front();
        }
    }
}

void Verbinden(int Kunde, sockaddr_in Ziel, TZaehler& Zaehler)
{
    const int Server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (Server < 0 || ::connect(Server, reinterpret_cast<sockaddr*>(&Ziel), sizeof Ziel) != 0) {
        ::close(Kunde);
        if (Server >= 0)
            ::close(Server);
        return;
    }
    const int Ein = 1;
    for (int Fd : {Kunde, Server})
        ::setsockopt(Fd, IPPROTO_TCP, TCP_NODELAY, &Ein, sizeof Ein);
    ++Zaehler.Verbindungen;
    TVerbindung Verbindung{Zaehler};
    std::thread Hin(Weiterreichen, Kunde, Server, std::ref(Verbindung), true);
    Weiterreichen(Server, Kunde, Verbindung, false);
    Hin.join();
    ::close(Kunde);
    ::close(Server);
}

void Lauschen(sockaddr_in Ort, sockaddr_in Ziel, TZaehler& Zaehler)
{
    const int Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int Ein = 1;
    ::setsockopt(Fd, SOL_SOCKET, SO_REUSEADDR, &Ein, sizeof Ein);
    if (Fd < 0 || ::bind(Fd, reinterpret_cast<sockaddr*>(&Ort), sizeof Ort) != 0 || ::listen(Fd, 64) != 0)
        Abbrechen("lauschen");
    for (;;) {
        const int Kunde = ::accept4(Fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (Kunde >= 0)
            std::thread(Verbinden, Kunde, Ziel, std::ref(Zaehler)).detach();
    }
}

}

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fputs("Verzoegerer <ms je Richtung> <Adresse> <Ziel-Adresse> <Port>...\n", stderr);
        return 2;
    }
    Verzoegerung = std::chrono::milliseconds(std::atoi(argv[1]));
    // A side that has gone makes a write fail, which ends that connection
    // (Weiterreichen); as a signal it would end the relay and every other
    // connection with it. A server closes an idle connection while its
    // client sends the next request, which on a slow machine is common.
    std::signal(SIGPIPE, SIG_IGN);
    // Only the thread below takes the signal.
    sigset_t Signale;
    sigemptyset(&Signale);
    sigaddset(&Signale, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &Signale, nullptr);
    std::vector<std::thread> Ports;
    for (int i = 4; i < argc; ++i) {
        const int Port = std::atoi(argv[i]);
        Ports.emplace_back(Lauschen, Adresse(argv[2], Port), Adresse(argv[3], Port), std::ref(Zaehler[Port]));
    }
    for (;;) {
        int Signal = 0;
        if (sigwait(&Signale, &Signal) != 0)
            continue;
        for (const auto& [Port, Z] : Zaehler)
            std::printf("Port %d: %llu Runden, %llu Verbindungen\n", Port,
                        static_cast<unsigned long long>(Z.Runden.load()),
                        static_cast<unsigned long long>(Z.Verbindungen.load()));
        std::fflush(stdout);
    }
}
