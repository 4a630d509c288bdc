#pragma once

#include "SendItem.h"
#include "ValueMerging.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// What the audio thread sends to the synthesizer, on its way to the sender
// (MidiSender), which alone writes to the output: the audio thread must
// never wait for the port nor allocate, so its sends wait here, in order, in
// a bounded lock-free queue with one producer at a time (the host serialises
// an instance's audio processing; a spin lock keeps a stray second one out).
//
// Values merge as ValueMerging says: a parameter's newer value takes the
// place of its older one still waiting, or goes in behind what it must not
// pass and the older one is withdrawn. So the queue holds at most one value
// per parameter and its delay stays bounded. Should items that never merge
// ever fill it, a value still takes the place of its waiting older one
// rather than being lost.
class RealtimeSendQueue
{
public:
    using Item = SendItem;

    // Room for every change of a long dump under heavy automation.
    static constexpr int capacity = 8192;

    using Pushed = ValueMerging::Outcome;

    RealtimeSendQueue();

    // The producer's side (the audio thread): never waits for the consumer,
    // never allocates. The item takes the next number of `orders` (its
    // place among everything the sender was handed, from any thread).
    Pushed push (const Item& item, std::atomic<juce::uint64>& orders) noexcept;

    // The consumer's side (one thread). The place of the oldest item.
    bool peekOrder (juce::uint64& order) const noexcept;

    enum class Taken
    {
        item,        // `item` holds the oldest item, with its parameter's latest value
        withdrawn,   // the oldest was withdrawn for a newer value behind it; it is gone
        none
    };
    Taken take (Item& item) noexcept;

    bool isEmpty() const noexcept { return fifo.getNumReady() == 0; }
    int getNumReady() const noexcept { return fifo.getNumReady(); }
    int getNumDropped() const noexcept { return dropped.load(); }
    int getNumMerged() const noexcept { return merged.load(); }

private:
    struct Entry
    {
        Item item;                               // its value is in `value` once handed over
        std::atomic<juce::uint32> value { 0 };   // or taken / withdrawn
    };

    struct Entries;   // the entries as the merge rule sees them

    static constexpr juce::uint32 taken = 0xffffffffu, withdrawn = 0xfffffffeu;

    juce::AbstractFifo fifo { capacity };
    std::array<Entry, (size_t) capacity> entries;

    juce::SpinLock producerLock;   // uncontended unless two threads send at once
    ValueMerging merging;          // under producerLock

    std::atomic<int> dropped { 0 }, merged { 0 };

    JUCE_DECLARE_NON_COPYABLE (RealtimeSendQueue)
};
