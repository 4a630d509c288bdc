#pragma once

#include "BoundedQueue.h"

#include <juce_core/juce_core.h>

// Parameter changes received from the synthesizer on their way to the host:
// ParameterIndex * 65536 + value, oldest first. Bounded, and appending never
// allocates (the MIDI input thread appends). When it is full, only the latest
// change of each parameter is kept, which is all the host and the screen
// end up showing. The model's lock guards it.
class HostParameterQueue
{
public:
    static constexpr int capacity = 4096;

    static constexpr juce::uint32 makeEntry (int index, int value) noexcept
    {
        return ((juce::uint32) (index & 0xffff) << 16) | (juce::uint32) (value & 0xffff);
    }

    void append (juce::uint32 entry) noexcept;
    void takeAll (juce::Array<juce::uint32>& destination) { entries.takeAll (destination); }
    int size() const noexcept { return entries.size(); }

private:
    BoundedQueue<juce::uint32> entries { capacity };
};
