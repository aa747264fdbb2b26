// Starts a program and prints its process id and the milliseconds from the
// start of the process until a viewable top-level window with the given title
// exists: "PID MS". The program keeps running; its output goes to stderr.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

bool Titel_Gleich(Display* Anzeige, Window Fenster, const char* Titel)
{
    char* Name = nullptr;
    if (!XFetchName(Anzeige, Fenster, &Name) || Name == nullptr)
        return false;
    const bool Gleich = std::strcmp(Name, Titel) == 0;
    XFree(Name);
    return Gleich;
}

// Without a window manager the top-level windows are the children of the root.
bool Fenster_Sichtbar(Display* Anzeige, const char* Titel)
{
    Window Wurzel, Eltern, *Kinder = nullptr;
    unsigned Anzahl = 0;
    if (!XQueryTree(Anzeige, DefaultRootWindow(Anzeige), &Wurzel, &Eltern, &Kinder, &Anzahl))
        return false;
    bool Gefunden = false;
    for (unsigned i = 0; i < Anzahl && !Gefunden; ++i) {
        XWindowAttributes Attribute;
        Gefunden = XGetWindowAttributes(Anzeige, Kinder[i], &Attribute) && Attribute.map_state == IsViewable
                && Titel_Gleich(Anzeige, Kinder[i], Titel);
    }
    if (Kinder)
        XFree(Kinder);
    return Gefunden;
}

// A window may go between listing it and asking for its attributes, as Wine's
// short-lived windows do: that window is then just not the one.
int Fehler_Uebergehen(Display*, XErrorEvent*)
{
    return 0;
}

}

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "Aufruf: %s TITEL PROGRAMM [ARGUMENTE...]\n", argv[0]);
        return 2;
    }
    Display* Anzeige = XOpenDisplay(nullptr);
    if (!Anzeige) {
        std::fprintf(stderr, "Keine Anzeige\n");
        return 2;
    }
    XSetErrorHandler(Fehler_Uebergehen);
    const auto Start = std::chrono::steady_clock::now();
    const pid_t Kind = fork();
    if (Kind == 0) {
        // Our own output is the one line of figures.
        dup2(2, 1);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    const auto Frist = Start + std::chrono::seconds(20);
    while (!Fenster_Sichtbar(Anzeige, argv[1])) {
        if (std::chrono::steady_clock::now() > Frist) {
            std::fprintf(stderr, "Fenster \"%s\" erschien nicht\n", argv[1]);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::chrono::duration<double, std::milli> Dauer = std::chrono::steady_clock::now() - Start;
    std::printf("%d %.1f\n", int(Kind), Dauer.count());
    return 0;
}
