#include "HostEditQueue.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace
{
// An overflow place holds the edit's order (its low 31 bits), a mark that
// it is there, and its 32-bit value.
constexpr std::uint64_t presentMark = (std::uint64_t) 1 << 32;
constexpr std::uint64_t orderBits = 0x7fffffffu;

std::uint32_t bitsOf (float value) noexcept
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

float floatOf (std::uint32_t bits) noexcept
{
    float value = 0.0f;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}
}

HostEditQueue::HostEditQueue()
    : cells (new Cell[(size_t) capacity])
{
    static_assert ((capacity & (capacity - 1)) == 0, "capacity must be a power of two");

    for (std::uint64_t i = 0; i < (std::uint64_t) capacity; ++i)
        cells[(size_t) i].sequence.store (i, std::memory_order_relaxed);
}

void HostEditQueue::pushParameter (int hostIndex, float value, std::uint64_t order) noexcept
{
    if (juce::isPositiveAndBelow (hostIndex, numParameters))
        push ({ Edit::parameter, hostIndex, value, order });
}

void HostEditQueue::pushProgram (int program, std::uint64_t order) noexcept
{
    push ({ Edit::program, program, 0.0f, order });
}

void HostEditQueue::push (Edit edit) noexcept
{
    // Once an edit waits in its place, the ones after it wait in theirs
    // until the consumer took them: none of them may overtake it.
    if (! anyOverflow.load() && tryPush (edit))
        return;

    const auto place = edit.kind == Edit::program ? (size_t) programPlace : (size_t) edit.index;
    const auto bits = edit.kind == Edit::program ? (std::uint32_t) edit.index : bitsOf (edit.value);

    // Held only while an edit goes into its place or the consumer takes
    // them all (a few hundred loads): never for long.
    const juce::SpinLock::ScopedLockType sl (overflowLock);
    overflow[place] = ((edit.order & orderBits) << 33) | presentMark | bits;
    anyOverflow = true;
    ++overflowed;
}

bool HostEditQueue::isEmpty() const noexcept
{
    const auto position = dequeuePosition.load (std::memory_order_relaxed);
    const auto sequence = cells[(size_t) (position & mask)].sequence.load (std::memory_order_acquire);
    return sequence != position + 1 && ! anyOverflow.load();
}

// A bounded queue of cells that each carry the turn they are at: producers
// claim a cell by moving the write position on, fill it and pass its turn
// to the consumer, which hands it back a lap later.
bool HostEditQueue::tryPush (const Edit& edit) noexcept
{
    auto position = enqueuePosition.load (std::memory_order_relaxed);

    for (;;)
    {
        auto& cell = cells[(size_t) (position & mask)];
        const auto sequence = cell.sequence.load (std::memory_order_acquire);
        const auto difference = (std::int64_t) (sequence - position);

        if (difference == 0)
        {
            if (enqueuePosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
            {
                cell.edit = edit;
                cell.sequence.store (position + 1, std::memory_order_release);
                return true;
            }
        }
        else if (difference < 0)
        {
            return false;   // full
        }
        else
        {
            position = enqueuePosition.load (std::memory_order_relaxed);
        }
    }
}

bool HostEditQueue::tryPop (Edit& edit) noexcept
{
    const auto position = dequeuePosition.load (std::memory_order_relaxed);
    auto& cell = cells[(size_t) (position & mask)];

    // Empty, or the next edit is still being written: it comes next time.
    if (cell.sequence.load (std::memory_order_acquire) != position + 1)
        return false;

    edit = cell.edit;
    cell.sequence.store (position + (std::uint64_t) capacity, std::memory_order_release);
    dequeuePosition.store (position + 1, std::memory_order_relaxed);
    return true;
}

void HostEditQueue::takeAll (std::vector<Edit>& destination)
{
    destination.clear();
    Edit edit;

    while (tryPop (edit))
        destination.push_back (edit);

    // The edits waiting in their places came after everything the queue
    // held when the first of them found it full. They are taken once all of
    // that is out: not while an edit that claimed its cell before them is
    // still being written.
    if (! anyOverflow.load() || dequeuePosition.load() != enqueuePosition.load())
        return;

    const auto queued = destination.size();
    {
        const juce::SpinLock::ScopedLockType sl (overflowLock);
        anyOverflow = false;

        for (size_t place = 0; place < overflow.size(); ++place)
        {
            const auto packed = overflow[place].exchange (0);

            if (packed == 0)
                continue;

            Edit waiting;
            waiting.kind = place == (size_t) programPlace ? Edit::program : Edit::parameter;
            waiting.order = packed >> 33;

            if (waiting.kind == Edit::program)
                waiting.index = (int) (std::uint32_t) packed;
            else
            {
                waiting.index = (int) place;
                waiting.value = floatOf ((std::uint32_t) packed);
            }

            destination.push_back (waiting);
        }
    }

    // Their orders in full: each was given before this look.
    const auto reference = nextOrder.load();
    const auto waited = destination.size();

    for (auto i = queued; i < waited; ++i)
        destination[i].order = reference - ((reference - destination[i].order) & orderBits);

    // A thread that found the queue with room just before another filled it
    // may have queued an edit meanwhile that is older than one of its own
    // taken above: what was queued until now comes along, in the order.
    const auto claimed = enqueuePosition.load();

    while (dequeuePosition.load() < claimed)
    {
        if (tryPop (edit))
            destination.push_back (edit);
        else
            std::this_thread::yield();   // a producer is finishing its write
    }

    std::sort (destination.begin(), destination.end(), [] (const Edit& a, const Edit& b) { return a.order < b.order; });
}
