#pragma once

#include "BoundedQueue.h"
#include "CommandCode.h"

// The screen's queue of command codes, oldest first. Bounded, and posting
// never allocates, so the audio and MIDI input threads post freely. When it
// is full, the codes a re-read of the model makes good are dropped and one
// RefreshAll code takes their place (what a window then does is told at
// CommandFamily::RefreshAll), so the screen still ends as if it had seen
// every code. The model's lock guards it.
class CommandQueue
{
public:
    static constexpr int capacity = 16384;

    CommandQueue() = default;

    void post (CommandCode code) noexcept;
    void takeAll (juce::Array<CommandCode>& destination) { codes.takeAll (destination); }
    int size() const noexcept { return codes.size(); }

private:
    void collapse() noexcept;

    BoundedQueue<CommandCode> codes { capacity };
};
