/*
 * Gathers content in a 32-byte buffer so that every full block is mixed into four lanes, one
 * 8-byte word each, wherever the caller cuts the pieces. value() folds the lanes, the bytes still
 * waiting and the total length into one number without changing any state, so more pieces can
 * follow.
 */
#include "Fingerprint.h"

#include <cstring>

namespace
{
juce::uint64 mix (juce::uint64 hash, juce::uint64 word) noexcept
{
    hash = (hash ^ word) * 0xbf58476d1ce4e5b9ull;
    return hash ^ (hash >> 31);
}
}

Fingerprint& Fingerprint::add (const void* data, size_t size) noexcept
{
    if (size == 0)
        return *this;

    const auto* bytes = static_cast<const juce::uint8*> (data);
    length += size;

    // A part of 32 bytes left by the piece before is filled first.
    if (numPending > 0)
    {
        // With 20 bytes waiting and 50 added, 12 complete the waiting block, one more block of 32
        // is mixed straight from the input, and 6 stay waiting.
        const auto taken = juce::jmin (size, sizeof (pending) - numPending);
        std::memcpy (pending + numPending, bytes, taken);
        numPending += taken;
        bytes += taken;
        size -= taken;

        if (numPending < sizeof (pending))
            return *this;

        mixBlock (pending);
        numPending = 0;
    }

    for (; size >= sizeof (pending); size -= sizeof (pending), bytes += sizeof (pending))
        mixBlock (bytes);

    std::memcpy (pending, bytes, size);
    numPending = size;
    return *this;
}

Fingerprint& Fingerprint::addZeros (size_t size) noexcept
{
    // Zeros are fed from one static buffer in steps of at most 256 bytes, so 600 zeros go in as
    // 256, 256 and 88.
    static const juce::uint8 zeros[256] {};

    while (size > 0)
    {
        const auto step = juce::jmin (size, sizeof (zeros));
        add (zeros, step);
        size -= step;
    }

    return *this;
}

void Fingerprint::mixBlock (const juce::uint8* block) noexcept
{
    juce::uint64 words[4];
    std::memcpy (words, block, sizeof (words));

    for (int lane = 0; lane < 4; ++lane)
        lanes[lane] = mix (lanes[lane], words[lane]);
}

juce::uint64 Fingerprint::value() const noexcept
{
    juce::uint64 tail = 0;

    for (size_t i = 0; i < numPending; ++i)
        tail = (tail << 8) | pending[i];

    const auto hash = mix (mix (lanes[0], lanes[1]), mix (lanes[2], lanes[3]));
    return mix (mix (hash, tail), length);
}
