/*
 * Carries the audio thread's sends to the sender's thread through a fixed ring of entries. Under
 * the spin lock, push numbers each item and lets ValueMerging append it, replace a waiting value,
 * or withdraw one through the Entries view. Each entry keeps its value in an atomic apart from the
 * item. So a newer value can land in place, until take marks the entry taken and the producer can
 * no longer change it.
 */
#include "RealtimeSendQueue.h"

namespace
{
using Item = RealtimeSendQueue::Item;

// The part of an item a newer value of its parameter replaces.
juce::uint32 valueOf (const Item& item) noexcept
{
    // NRPN values are masked to 14 bits, so 0x12345 merges as 0x2345; every value stays below
    // 0x10000 and never meets the taken or withdrawn markers.
    if (item.kind == Item::parameterNrpn || item.kind == Item::nrpn)
        return (juce::uint32) item.value & 0x3fff;

    // Data bytes pack low first: bytes[1] 0x40 and bytes[2] 0x7f give 0x7f40, which setValue
    // unpacks.
    return (juce::uint32) item.bytes[1] | (juce::uint32) item.bytes[2] << 8;
}

void setValue (Item& item, juce::uint32 value) noexcept
{
    if (item.kind == Item::parameterNrpn || item.kind == Item::nrpn)
    {
        item.value = (int) value;
        return;
    }

    item.bytes[1] = (juce::uint8) (value & 0xff);
    item.bytes[2] = (juce::uint8) (value >> 8);
}
}

// The producer's view, under producerLock. The consumer marks what it
// takes, so a value it took already is neither replaced nor withdrawn.
struct RealtimeSendQueue::Entries
{
    RealtimeSendQueue& queue;

    Entry* waitingEntry (int slot, juce::uint64 order, const Item& item) noexcept
    {
        // The entry may have been taken and used again since.
        auto& entry = queue.entries[(size_t) slot];
        // Matching the order number as well as the parameter tells a reused slot from the entry
        // the merge rule remembers.
        return entry.item.order == order && ValueMerging::sameParameter (entry.item, item) ? &entry : nullptr;
    }

    static bool replaceValue (Entry& entry, const Item& item) noexcept
    {
        auto current = entry.value.load();
        // One attempt suffices: under the producer lock only take can change the value meanwhile,
        // and then the newer value must not go in here.
        return current != taken && current != withdrawn && entry.value.compare_exchange_strong (current, valueOf (item));
    }

    static void withdraw (Entry& entry) noexcept
    {
        auto current = entry.value.load();

        while (current != taken && current != withdrawn && ! entry.value.compare_exchange_weak (current, withdrawn)) {}
    }

    int append (const Item& item, juce::uint64 order) noexcept
    {
        // The scope commits the slot only when append returns, after item and value are filled in,
        // so the consumer never reads a half-written entry.
        const auto scope = queue.fifo.write (1);

        if (scope.blockSize1 < 1)
            return -1;

        auto& entry = queue.entries[(size_t) scope.startIndex1];
        entry.item = item;
        entry.item.order = order;
        entry.value.store (valueOf (item));
        return scope.startIndex1;
    }
};

RealtimeSendQueue::RealtimeSendQueue() = default;

RealtimeSendQueue::Pushed RealtimeSendQueue::push (const Item& item, std::atomic<juce::uint64>& orders) noexcept
{
    const juce::SpinLock::ScopedLockType sl (producerLock);

    // Numbered under the lock, so the entries stay in the order of their numbers.
    Entries view { *this };
    const auto outcome = merging.handOver (view, item, orders++);

    if (outcome == Pushed::merged)
        ++merged;
    else if (outcome == Pushed::full)
        ++dropped;

    return outcome;
}

//==============================================================================
bool RealtimeSendQueue::peekOrder (juce::uint64& order) const noexcept
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    fifo.prepareToRead (1, start1, size1, start2, size2);

    if (size1 < 1)
        return false;

    order = entries[(size_t) start1].item.order;
    return true;
}

RealtimeSendQueue::Taken RealtimeSendQueue::take (Item& item) noexcept
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    fifo.prepareToRead (1, start1, size1, start2, size2);

    if (size1 < 1)
        return Taken::none;

    auto& entry = entries[(size_t) start1];
    // Marked taken before the item is copied: a replace that lands before this is read here, and
    // any later one fails.
    const auto value = entry.value.exchange (taken);
    item = entry.item;
    fifo.finishedRead (1);

    if (value == withdrawn)
        return Taken::withdrawn;

    setValue (item, value);
    return Taken::item;
}
