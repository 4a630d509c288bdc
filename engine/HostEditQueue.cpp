#include "HostEditQueue.h"

#include <algorithm>
#include <cstring>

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

void HostEditQueue::pushParameter (int hostIndex, float value) noexcept
{
    if (juce::isPositiveAndBelow (hostIndex, numParameters))
        push ({ Edit::parameter, hostIndex, value, 0 });
}

void HostEditQueue::pushProgram (int program) noexcept
{
    push ({ Edit::program, program, 0.0f, 0 });
}

void HostEditQueue::push (Edit edit) noexcept
{
    edit.order = nextOrder++;

    if (tryPush (edit))
        return;

    const auto place = edit.kind == Edit::program ? (size_t) programPlace : (size_t) edit.index;
    const auto bits = edit.kind == Edit::program ? (std::uint32_t) edit.index : bitsOf (edit.value);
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

    // What found the queue full came after what the queue held when it did;
    // looked at once the queue is empty, none of it is older than an edit
    // taken above that the same thread handed over after it.
    if (! anyOverflow.exchange (false))
        return;

    const auto reference = nextOrder.load();

    for (size_t place = 0; place < overflow.size(); ++place)
    {
        const auto packed = overflow[place].exchange (0);

        if (packed == 0)
            continue;

        Edit waiting;
        waiting.kind = place == (size_t) programPlace ? Edit::program : Edit::parameter;
        waiting.order = reference - ((reference - (packed >> 33)) & orderBits);

        if (waiting.kind == Edit::program)
            waiting.index = (int) (std::uint32_t) packed;
        else
        {
            waiting.index = (int) place;
            waiting.value = floatOf ((std::uint32_t) packed);
        }

        destination.push_back (waiting);
    }

    std::sort (destination.begin(), destination.end(), [] (const Edit& a, const Edit& b) { return a.order < b.order; });
}
