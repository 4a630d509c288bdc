/*
 * Implements WakeSignal for each platform: an auto-reset event on Windows, an unnamed POSIX
 * semaphore on Linux waited on against a CLOCK_MONOTONIC deadline, and juce::WaitableEvent
 * elsewhere. The Handle each branch defines is created with the object and released by its
 * destructor, and deadlineAfter is shared by all platforms.
 */
#include "WakeSignal.h"

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>

struct WakeSignal::Handle
{
    // The second FALSE makes the event reset itself when it releases one waiter, and the third
    // makes it start unsignalled.
    HANDLE event = CreateEventW (nullptr, FALSE, FALSE, nullptr);   // auto-reset
    ~Handle() { if (event != nullptr) CloseHandle (event); }
};

WakeSignal::WakeSignal() : handle (std::make_unique<Handle>()) {}
WakeSignal::~WakeSignal() = default;

void WakeSignal::signal() noexcept
{
    SetEvent (handle->event);
}

void WakeSignal::wait (int timeoutMs) noexcept
{
    // The timeout counts on the system's interrupt time, which the clock's steps leave alone.
    WaitForSingleObject (handle->event, timeoutMs < 0 ? INFINITE : (DWORD) timeoutMs);
}

#elif JUCE_LINUX
 #include <cerrno>
 #include <semaphore.h>
 #include <time.h>

struct WakeSignal::Handle
{
    sem_t semaphore;
    // Shared only between this process's threads (pshared 0), and starting at count 0 so the first
    // wait blocks.
    Handle()  { sem_init (&semaphore, 0, 0); }
    ~Handle() { sem_destroy (&semaphore); }
};

WakeSignal::WakeSignal() : handle (std::make_unique<Handle>()) {}
WakeSignal::~WakeSignal() = default;

void WakeSignal::signal() noexcept
{
    sem_post (&handle->semaphore);
}

void WakeSignal::wait (int timeoutMs) noexcept
{
    auto* s = &handle->semaphore;

    if (timeoutMs < 0)
    {
        // A signal delivered to the thread interrupts sem_wait with EINTR, and the wait resumes
        // instead of returning early.
        while (sem_wait (s) != 0 && errno == EINTR) {}
    }
    else
    {
        timespec now {};
        clock_gettime (CLOCK_MONOTONIC, &now);
        const auto deadline = deadlineAfter ({ (long long) now.tv_sec, now.tv_nsec }, timeoutMs);
        const timespec until { (time_t) deadline.seconds, deadline.nanoseconds };

      #if defined (__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 30)
        // The deadline is absolute, so retrying after EINTR does not lengthen the wait.
        while (sem_clockwait (s, CLOCK_MONOTONIC, &until) != 0 && errno == EINTR) {}
      #else
        // No timed wait on another clock than the system's: look every millisecond.
        for (;;)
        {
            if (sem_trywait (s) == 0)
                break;

            clock_gettime (CLOCK_MONOTONIC, &now);

            if (now.tv_sec > until.tv_sec || (now.tv_sec == until.tv_sec && now.tv_nsec >= until.tv_nsec))
                break;

            const timespec step { 0, 1000000L };
            nanosleep (&step, nullptr);
        }
      #endif
    }

    // Signals that piled up while nobody waited wake once, not once each.
    while (sem_trywait (s) == 0) {}
}

#else
struct WakeSignal::Handle
{
    juce::WaitableEvent event;
};

WakeSignal::WakeSignal() : handle (std::make_unique<Handle>()) {}
WakeSignal::~WakeSignal() = default;

void WakeSignal::signal() noexcept               { handle->event.signal(); }
// juce::WaitableEvent treats a negative timeout as waiting forever, as the other branches do.
void WakeSignal::wait (int timeoutMs) noexcept   { handle->event.wait ((double) timeoutMs); }
#endif

//==============================================================================
WakeSignal::ClockTime WakeSignal::deadlineAfter (ClockTime from, int timeoutMs) noexcept
{
    constexpr long long nanosPerSecond = 1000000000LL;
    // A negative timeout counts as 0. From 1 s 900,000,000 ns plus 250 ms, the sum is
    // 1,150,000,000 ns, which carries 1 s and gives 2 s 150,000,000 ns.
    const auto nanoseconds = (long long) from.nanoseconds + (long long) juce::jmax (0, timeoutMs) * 1000000LL;
    from.seconds += nanoseconds / nanosPerSecond;
    from.nanoseconds = (long) (nanoseconds % nanosPerSecond);
    return from;
}
