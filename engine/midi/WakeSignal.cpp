#include "WakeSignal.h"

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>

struct WakeSignal::Handle
{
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
    WaitForSingleObject (handle->event, timeoutMs < 0 ? INFINITE : (DWORD) timeoutMs);
}

#elif JUCE_LINUX
 #include <cerrno>
 #include <ctime>
 #include <semaphore.h>

struct WakeSignal::Handle
{
    sem_t semaphore;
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
        while (sem_wait (s) != 0 && errno == EINTR) {}
    }
    else
    {
        timespec until {};
        clock_gettime (CLOCK_REALTIME, &until);
        const auto nanoseconds = (long long) until.tv_nsec + (long long) timeoutMs * 1000000LL;
        until.tv_sec += (time_t) (nanoseconds / 1000000000LL);
        until.tv_nsec = (long) (nanoseconds % 1000000000LL);

        while (sem_timedwait (s, &until) != 0 && errno == EINTR) {}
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
void WakeSignal::wait (int timeoutMs) noexcept   { handle->event.wait ((double) timeoutMs); }
#endif
