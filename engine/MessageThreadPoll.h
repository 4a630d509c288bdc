#pragma once

#include "WakeSignal.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// Calls `poll` on the message thread every intervalMs for as long as it
// exists: how flags that the audio thread raises (it never posts a message,
// which may block or allocate) reach the message thread, whether the host
// plays or not. Each tick costs what `poll` reads: a few atomic flags.
//
// The ticks come from a small thread of the poll's own, which posts one call
// at a time to the message thread and is joined when the poll goes, at once:
// the framework's timer thread would start with the first instance of the
// module and end with its last in polling sleeps, a cost each load and
// unload of a lone instance would pay.
class MessageThreadPoll
{
public:
    // Short enough that host automation made on the audio thread reaches the
    // synthesizer soon and follows smoothly on screen.
    static constexpr int intervalMs = 10;

    explicit MessageThreadPoll (std::function<void()> pollOnMessageThread);
    ~MessageThreadPoll();

private:
    // Held by the calls on their way to the message thread.
    struct Target
    {
        std::function<void()> poll;
        std::atomic<bool> alive { true }, callOnItsWay { false };
    };

    void tick();

    std::shared_ptr<Target> target;
    WakeSignal stop;
    std::atomic<bool> stopping { false };
    std::thread ticker;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadPoll)
};
