#include "HostHeldValues.h"

#include <limits>

namespace
{
constexpr float unknown = std::numeric_limits<float>::quiet_NaN();
}

// A thread that has run a block of this instance: the host's audio thread
// (or one of its audio threads), which hands the host's values over in
// blocks. Another instance's blocks on the same thread do not count: they
// do not end this instance's periods.
bool HostHeldValues::onABlockThread() const noexcept
{
    const auto thread = juce::Thread::getCurrentThreadId();

    for (const auto& blockThread : blockThreads)
        if (blockThread.load() == thread)
            return true;

    return false;
}

bool HostHeldValues::isHeld (int hostIndex, float value) const noexcept
{
    const auto& slot = slots[(size_t) hostIndex];

    if (slot.value.load() == value)
        return true;

    // The host takes the values of a block after the previous block ended.
    if (! onABlockThread() || slot.period.load() != blocksEnded.load())
        return false;

    const auto known = juce::jmin (slot.numReplaced.load(), numEarlier);

    for (std::uint32_t i = 0; i < known; ++i)
        if (slot.earlier[i].load() == value)
            return true;

    return false;
}

void HostHeldValues::hold (int hostIndex, float value) noexcept
{
    auto& slot = slots[(size_t) hostIndex];
    remember (slot, slot.value.load());
    slot.value = value;
}

bool HostHeldValues::replace (int hostIndex, float expected, float value) noexcept
{
    auto& slot = slots[(size_t) hostIndex];
    remember (slot, expected);
    return slot.value.compare_exchange_strong (expected, value);
}

void HostHeldValues::remember (Slot& slot, float previous) noexcept
{
    const auto now = blocksEnded.load();

    if (slot.period.load() != now)
    {
        slot.numReplaced = 0;
        slot.period = now;
    }

    // The first stays; the latest take the other places in turn. The value
    // is in its place before a reader counts it.
    const auto n = slot.numReplaced.load();
    slot.earlier[n < numEarlier ? n : 1 + (n - 1) % (numEarlier - 1)] = previous;
    slot.numReplaced = n + 1;
}

void HostHeldValues::forgetAll() noexcept
{
    for (auto& slot : slots)
    {
        slot.value = unknown;
        slot.numReplaced = 0;
        slot.period = 0;
    }
}

void HostHeldValues::holdFromTheStart (int hostIndex, float value) noexcept
{
    auto& slot = slots[(size_t) hostIndex];
    slot.value = value;
    slot.numReplaced = 0;
}

void HostHeldValues::blockEnded() noexcept
{
    if (! onABlockThread())
        blockThreads[nextBlockThread++ % maxBlockThreads] = juce::Thread::getCurrentThreadId();

    ++blocksEnded;
}
