#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

// Calls `poll` on the message thread every intervalMs for as long as it
// exists: how flags that the audio thread raises (it never posts a message,
// which may block or allocate) reach the message thread, whether the host
// plays or not. Each tick costs what `poll` reads: a few atomic flags.
//
// The ticks of every poll come from one small thread of the module's own,
// which posts one call at a time per poll to the message thread. It starts
// with the first poll and is told to end, without being waited for, when the
// last one goes: it ends at once, and the framework's shutdown (after the
// last instance) collects it, by then long gone. Loading and unloading an
// instance pays for neither a thread of its own nor a wait for one. The
// framework's timer thread would start with the first instance of the
// module too, but end with its last in polling sleeps.
class MessageThreadPoll
{
public:
    // Short enough that host automation made on the audio thread reaches the
    // synthesizer soon and follows smoothly on screen.
    static constexpr int intervalMs = 10;

    explicit MessageThreadPoll (std::function<void()> pollOnMessageThread);
    ~MessageThreadPoll();

    // Held by the calls on their way to the message thread and by the ticks.
    struct Target
    {
        std::function<void()> poll;
        std::atomic<bool> alive { true }, callOnItsWay { false };
    };

private:
    std::shared_ptr<Target> target;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadPoll)
};
