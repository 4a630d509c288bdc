#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Calls `poll` on the message thread every intervalMs for as long as it
// exists: how flags that the audio thread raises (it never posts a message,
// which may block or allocate) reach the message thread, whether the host
// plays or not. Each tick costs what `poll` reads: a few atomic flags.
class MessageThreadPoll : private juce::Timer
{
public:
    // Short enough that host automation made on the audio thread reaches the
    // synthesizer soon and follows smoothly on screen.
    static constexpr int intervalMs = 10;

    explicit MessageThreadPoll (std::function<void()> pollOnMessageThread);
    ~MessageThreadPoll() override;

private:
    void timerCallback() override { poll(); }

    std::function<void()> poll;
};
