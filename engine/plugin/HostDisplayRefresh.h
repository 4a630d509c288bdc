#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

// Brings the host's view of every parameter value up to date after the
// EditBuffer was replaced as a whole: once per burst of replacements, and
// always on the message thread. The message and MIDI input threads hand a
// request over at once; the audio thread only raises a flag (posting a
// message may block or allocate there), which the owner's poll hands over
// by calling flush.
class HostDisplayRefresh : private juce::AsyncUpdater
{
public:
    explicit HostDisplayRefresh (std::function<void()> refreshOnMessageThread);
    ~HostDisplayRefresh() override;

    // Any thread.
    void request() noexcept;

    // Runs a pending refresh now (message thread).
    void flush();

private:
    void handleAsyncUpdate() override { flush(); }

    std::function<void()> refresh;
    std::atomic<bool> pending { false };
};
