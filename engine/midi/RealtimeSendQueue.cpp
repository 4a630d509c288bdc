#include "RealtimeSendQueue.h"

namespace
{
using Item = RealtimeSendQueue::Item;

constexpr int parameterKeys = 1024, controllerKeys = parameterKeys, aftertouchKeys = controllerKeys + 128;
constexpr int pitchBendKey = aftertouchKeys + 128, pressureKey = pitchBendKey + 1, programKey = pressureKey + 1;

// Controllers whose meaning depends on what came before or after them:
// bank select, data entry, data increment and decrement, the NRPN and RPN
// numbers, and the channel mode messages.
bool isPlainValueController (int controller) noexcept
{
    return controller != 0 && controller != 6 && controller != 32 && controller != 38
        && (controller < 96 || controller > 101) && controller < 120;
}

// The part of an item a newer value of its parameter replaces.
juce::uint32 valueOf (const Item& item) noexcept
{
    if (item.kind == Item::parameterNrpn || item.kind == Item::nrpn)
        return (juce::uint32) item.value & 0x3fff;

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

RealtimeSendQueue::RealtimeSendQueue() = default;

int RealtimeSendQueue::mergeKeyOf (const Item& item) noexcept
{
    switch (item.kind)
    {
        case Item::parameterNrpn: return juce::isPositiveAndBelow (item.index, parameterKeys) ? item.index : -1;
        case Item::programSelect: return programKey;
        case Item::nrpn:          return -1;
        case Item::message:       break;
    }

    const int kind = item.bytes[0] & 0xf0;

    if (item.size == 3 && kind == 0xb0)
        return isPlainValueController (item.bytes[1]) ? controllerKeys + item.bytes[1] : -1;

    if (item.size == 3 && kind == 0xa0)
        return aftertouchKeys + (item.bytes[1] & 0x7f);

    if (item.size == 3 && kind == 0xe0)
        return pitchBendKey;

    if (item.size == 2 && kind == 0xd0)
        return pressureKey;

    return -1;
}

bool RealtimeSendQueue::sameParameter (const Item& a, const Item& b) noexcept
{
    return a.kind == b.kind && a.size == b.size && a.bytes[0] == b.bytes[0] && a.index == b.index
        && a.number == b.number && mergeKeyOf (a) == mergeKeyOf (b);
}

//==============================================================================
RealtimeSendQueue::Pushed RealtimeSendQueue::push (const Item& item, std::atomic<juce::uint64>& orders) noexcept
{
    const juce::SpinLock::ScopedLockType sl (producerLock);

    // Numbered under the lock, so the entries stay in the order of their numbers.
    const auto order = orders++;
    const int key = mergeKeyOf (item);

    // Values of different parameters may pass each other; a program
    // selection passes nothing, so it merges only with the one right before.
    const bool isValue = key >= 0 && item.kind != Item::programSelect;
    const bool followsOurLast = order == lastOrder + 1;
    Entry* older = nullptr;

    if (key >= 0 && waiting[(size_t) key].slot >= 0)
    {
        const auto& w = waiting[(size_t) key];
        auto& entry = entries[(size_t) w.slot];

        // Its entry may have been taken and used again since.
        if (entry.item.order == w.order && sameParameter (entry.item, item))
        {
            const bool nothingToPass = followsOurLast && (isValue ? w.order >= valueRunStart : w.order == lastOrder);

            if (nothingToPass && mergeInto (entry, item))
            {
                noteHandedOver (order, isValue);
                ++merged;
                return Pushed::merged;
            }

            older = &entry;
        }
    }

    const auto scope = fifo.write (1);

    if (scope.blockSize1 < 1)
    {
        noteHandedOver (order, isValue);

        // No room behind: the last value still goes out, in the older one's place.
        if (older != nullptr && mergeInto (*older, item))
        {
            ++merged;
            return Pushed::merged;
        }

        ++dropped;
        return Pushed::full;
    }

    // The newer value goes behind what came between; the older one need not go out.
    if (older != nullptr)
        withdraw (*older);

    auto& entry = entries[(size_t) scope.startIndex1];
    entry.item = item;
    entry.item.order = order;
    entry.value.store (valueOf (item));

    if (key >= 0)
        waiting[(size_t) key] = { scope.startIndex1, order };

    noteHandedOver (order, isValue);
    return Pushed::queued;
}

bool RealtimeSendQueue::mergeInto (Entry& entry, const Item& item) noexcept
{
    // The consumer marks what it takes: a value it took already is not replaced.
    auto current = entry.value.load();
    return current != taken && current != withdrawn && entry.value.compare_exchange_strong (current, valueOf (item));
}

void RealtimeSendQueue::withdraw (Entry& entry) noexcept
{
    auto current = entry.value.load();

    while (current != taken && current != withdrawn && ! entry.value.compare_exchange_weak (current, withdrawn)) {}
}

void RealtimeSendQueue::noteHandedOver (juce::uint64 order, bool isValue) noexcept
{
    const bool runGoesOn = order == lastOrder + 1 && valueRunStart <= lastOrder;

    if (isValue)
        valueRunStart = runGoesOn ? valueRunStart : order;
    else
        valueRunStart = order + 1;

    lastOrder = order;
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
    const auto value = entry.value.exchange (taken);
    item = entry.item;
    fifo.finishedRead (1);

    if (value == withdrawn)
        return Taken::withdrawn;

    setValue (item, value);
    return Taken::item;
}
