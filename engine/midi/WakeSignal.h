#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Wakes one waiting thread. Signalling never blocks and never allocates, so
// the audio thread may signal: on Windows an auto-reset event, on Linux a
// semaphore (both a single call into the system that returns at once).
// juce::WaitableEvent would take a mutex that the waiting thread also holds.
// Signals given while nobody waits are not lost: the next wait returns at once.
// A timed wait follows a monotonic clock, so a step of the system's clock (a
// time sync, the user setting it) neither stretches nor cuts it.
class WakeSignal
{
public:
    WakeSignal();
    ~WakeSignal();

    void signal() noexcept;

    // Until signalled or timeoutMs have passed (a negative timeout: no limit).
    void wait (int timeoutMs) noexcept;

    // A reading of a clock, as the system's timed waits take it, and the one
    // timeoutMs after it (a negative timeout counts as none).
    struct ClockTime
    {
        long long seconds = 0;
        long nanoseconds = 0;   // 0..999,999,999
    };

    static ClockTime deadlineAfter (ClockTime from, int timeoutMs) noexcept;

private:
    struct Handle;
    std::unique_ptr<Handle> handle;

    JUCE_DECLARE_NON_COPYABLE (WakeSignal)
};
