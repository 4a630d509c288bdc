#include "HostHeldValues.h"

#include <juce_events/juce_events.h>

#include <limits>

namespace
{
constexpr float unknown = std::numeric_limits<float>::quiet_NaN();

// A thread that has run blocks of the plug-in: one of the host's audio
// threads, which hand the host's values over in blocks. A host may run an
// instance's blocks on any of a pool of such threads, in any order, and run
// other instances' blocks on them too; it makes its other calls (its
// window's edits, program changes) elsewhere. The message thread is never
// taken for one: the host's edits made there are all its own.
thread_local bool runsBlocks = false;
}

bool HostHeldValues::isHeld (int hostIndex, float value) const noexcept
{
    const auto& slot = slots[(size_t) hostIndex];

    if (slot.value.load() == value)
        return true;

    // The host takes the values of a block after the previous block ended.
    if (! runsBlocks || slot.period.load() != blocksEnded.load())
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
    if (! runsBlocks && ! juce::MessageManager::existsAndIsCurrentThread())
        runsBlocks = true;

    ++blocksEnded;
}
