#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

// Work on a thread of its own, for file work on a share that may hang: the
// call that hangs holds that thread in the kernel, never the caller's. The
// thread is detached, so that a call that never returns holds neither the
// caller nor the program's end; the result lives as long as the thread or an
// object that asks for it.
template <typename TErgebnis>
class TAuftrag {
public:
    explicit TAuftrag(std::function<TErgebnis()> Arbeit) : Zustand(std::make_shared<TZustand>())
    {
        std::thread([Zustand = Zustand, Arbeit = std::move(Arbeit)] {
            TErgebnis Ergebnis = Arbeit();
            const std::lock_guard Gesperrt(Zustand->Sperre);
            Zustand->Ergebnis = std::move(Ergebnis);
            Zustand->Fertig = true;
            Zustand->Erledigt.notify_all();
        }).detach();
    }

    bool Fertig() const
    {
        const std::lock_guard Gesperrt(Zustand->Sperre);
        return Zustand->Fertig;
    }

    // Waits at most Dauer for the work; true once it is done.
    bool Warten(std::chrono::milliseconds Dauer) const
    {
        std::unique_lock Gesperrt(Zustand->Sperre);
        return Zustand->Erledigt.wait_for(Gesperrt, Dauer, [this] { return Zustand->Fertig; });
    }

    // Only once Fertig.
    const TErgebnis& Ergebnis() const { return Zustand->Ergebnis; }

private:
    struct TZustand {
        mutable std::mutex Sperre;
        std::condition_variable Erledigt;
        bool Fertig = false;
        TErgebnis Ergebnis{};
    };
    std::shared_ptr<TZustand> Zustand;
};
