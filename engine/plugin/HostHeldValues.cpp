#include "HostHeldValues.h"

#include <juce_events/juce_events.h>

#include <cstring>
#include <limits>

namespace
{
constexpr float unknown = std::numeric_limits<float>::quiet_NaN();

std::uint64_t pack (float value, std::uint32_t waitingEdit) noexcept
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    return ((std::uint64_t) waitingEdit << 32) | bits;
}

HostHeldValues::Held unpack (std::uint64_t packed) noexcept
{
    const auto bits = (std::uint32_t) packed;
    float value = 0.0f;
    std::memcpy (&value, &bits, sizeof value);
    return { value, (std::uint32_t) (packed >> 32) };
}

// A thread that has run blocks of the plug-in: one of the host's audio
// threads, which hand the host's values over in blocks. A host may run an
// instance's blocks on any of a pool of such threads, in any order, and run
// other instances' blocks on them too; it makes its other calls (its
// window's edits, program changes) elsewhere. The message thread is never
// taken for one: the host's edits made there are all its own.
thread_local bool runsBlocks = false;
}

bool HostHeldValues::Held::operator== (const Held& other) const noexcept
{
    return pack (value, waitingEdit) == pack (other.value, other.waitingEdit);
}

std::uint32_t HostHeldValues::tagOf (std::uint64_t order) noexcept
{
    const auto tag = (std::uint32_t) order;
    return tag != 0 ? tag : 1u;
}

HostHeldValues::Held HostHeldValues::get (int hostIndex) const noexcept
{
    return unpack (slots[(size_t) hostIndex].held.load());
}

HostHeldValues::Arrival HostHeldValues::judge (int hostIndex, float value) const noexcept
{
    const auto& slot = slots[(size_t) hostIndex];

    if (unpack (slot.held.load()).value == value)
        return Arrival::held;

    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        const auto told = slot.lastTold.load();
        const auto echoUntil = (std::uint32_t) (told >> 32);

        if (unpack (told).value == value && (std::int32_t) (echoUntil - juce::Time::getMillisecondCounter()) > 0)
            return Arrival::echo;
    }

    // The host takes the values of a block after the previous block ended.
    if (! runsBlocks || slot.period.load() != blocksEnded.load())
        return Arrival::edit;

    const auto known = juce::jmin (slot.numReplaced.load(), numEarlier);

    for (std::uint32_t i = 0; i < known; ++i)
        if (slot.earlier[i].load() == value)
            return Arrival::earlierCopy;

    return Arrival::edit;
}

void HostHeldValues::noteTold (Slot& slot, float value) noexcept
{
    slot.lastTold = pack (value, juce::Time::getMillisecondCounter() + echoWindowMs);
}

void HostHeldValues::hold (int hostIndex, float value, std::uint32_t waitingEdit) noexcept
{
    auto& slot = slots[(size_t) hostIndex];
    remember (slot, unpack (slot.held.load()).value);
    slot.held = pack (value, waitingEdit);
}

void HostHeldValues::editApplied (int hostIndex, std::uint32_t waitingEdit) noexcept
{
    auto& slot = slots[(size_t) hostIndex];
    auto packed = slot.held.load();

    while (unpack (packed).waitingEdit == waitingEdit
            && ! slot.held.compare_exchange_weak (packed, pack (unpack (packed).value, 0)))
    {
    }
}

bool HostHeldValues::replace (int hostIndex, Held expected, float value) noexcept
{
    auto& slot = slots[(size_t) hostIndex];
    remember (slot, expected.value);
    auto packed = pack (expected.value, expected.waitingEdit);

    if (! slot.held.compare_exchange_strong (packed, pack (value, expected.waitingEdit)))
        return false;

    noteTold (slot, value);
    return true;
}

void HostHeldValues::told (int hostIndex, float value) noexcept
{
    auto& slot = slots[(size_t) hostIndex];
    auto packed = slot.held.load();
    remember (slot, unpack (packed).value);

    while (! slot.held.compare_exchange_weak (packed, pack (value, unpack (packed).waitingEdit)))
    {
    }

    noteTold (slot, value);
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
        slot.held = pack (unknown, 0);
        slot.lastTold = pack (unknown, 0);
        slot.numReplaced = 0;
        slot.period = 0;
    }
}

void HostHeldValues::holdFromTheStart (int hostIndex, float value) noexcept
{
    auto& slot = slots[(size_t) hostIndex];
    slot.held = pack (value, 0);
    slot.numReplaced = 0;
}

void HostHeldValues::blockEnded() noexcept
{
    if (! runsBlocks && ! juce::MessageManager::existsAndIsCurrentThread())
        runsBlocks = true;

    ++blocksEnded;
}
