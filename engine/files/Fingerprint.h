#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// A 64-bit fingerprint of content handed in piece by piece: the same value
// as of the pieces in one block, wherever they are cut. Four lanes of eight
// bytes each through a multiply-xorshift mix (four lanes keep the processor
// busy: 811 KB take a few tens of microseconds), then the tail and the
// length: different content gives the same value only by chance.
class Fingerprint
{
public:
    Fingerprint& add (const void* data, size_t size) noexcept;
    Fingerprint& addZeros (size_t size) noexcept;

    juce::uint64 value() const noexcept;

private:
    void mixBlock (const juce::uint8* block) noexcept;   // 32 bytes

    juce::uint64 lanes[4] { 0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull, 0x27d4eb2f165667c5ull };
    juce::uint8 pending[32] {};   // a part of the next 32 bytes
    size_t numPending = 0;
    juce::uint64 length = 0;
};
