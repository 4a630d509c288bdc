#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// What the audio thread sends to the synthesizer, on its way to the sender
// (MidiSender), which alone writes to the output: the audio thread must
// never wait for the port nor allocate, so its sends wait here, in order, in
// a bounded lock-free queue with one producer at a time (the host serialises
// an instance's audio processing; a spin lock keeps a stray second one out).
//
// Values of one parameter are merged: automation sends far more values than
// a 5-pin wire carries (3125 bytes a second), and only the last one of each
// parameter matters to the synthesizer. A new value takes the place of the
// one of its parameter that still waits when nothing was handed over since
// that it must not pass (only values of other parameters came between);
// otherwise it goes in behind what came between and the waiting one is
// withdrawn, so it need not go out. Everything else (notes, NRPN pointer
// and data-entry controllers, bank select, whole NRPNs) is never merged and
// keeps its place. So the queue holds at most one value per parameter
// between two such items, its delay stays bounded, and the last value of
// every parameter goes out after everything handed over before it. Should
// such items ever fill it, a value still takes the place of its waiting
// older one (it then passes what came between) rather than being lost.
class RealtimeSendQueue
{
public:
    // One channel message or one NRPN, as any thread hands it to the sender.
    struct Item
    {
        enum Kind : juce::uint8
        {
            message,         // `bytes`: a channel message of `size` bytes
            parameterNrpn,   // a program byte's NRPN: only what changed since the last one goes out
            nrpn,            // a whole NRPN of another number (a global parameter)
            programSelect    // bank select (bytes[1]) then program change (bytes[2]), as one
        };

        Kind kind = message;
        juce::uint8 size = 0;
        juce::uint8 bytes[3] {};   // NRPNs and programSelect: bytes[0] is the status byte (the channel's control change)
        int index = 0;             // parameterNrpn: the ParameterIndex
        int number = 0;            // NRPNs: the NRPN number
        int value = 0;             // NRPNs: the 14-bit value
        juce::uint64 order = 0;    // its place among everything sent, given by the sender
    };

    // Room for every change of a long dump under heavy automation.
    static constexpr int capacity = 8192;

    enum class Pushed
    {
        queued,   // waits at the end
        merged,   // its value went into the waiting item of its parameter
        full      // dropped and counted
    };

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

    // Which values merge: a program byte's NRPN by its ParameterIndex, a
    // controller that is a plain value, polyphonic aftertouch by note, pitch
    // bend, channel pressure, and a program selection; -1 for the others.
    static int mergeKeyOf (const Item& item) noexcept;
    static constexpr int numMergeKeys = 1024 + 128 + 128 + 3;

    // Another value of the same parameter on the same channel.
    static bool sameParameter (const Item& a, const Item& b) noexcept;

private:
    struct Entry
    {
        Item item;                            // its value is in `value` once handed over
        std::atomic<juce::uint32> value { 0 };   // or taken / withdrawn
    };

    struct Waiting
    {
        int slot = -1;            // the entry holding the last value handed over
        juce::uint64 order = 0;   // which it was given
    };

    static constexpr juce::uint32 taken = 0xffffffffu, withdrawn = 0xfffffffeu;

    bool mergeInto (Entry& entry, const Item& item) noexcept;
    static void withdraw (Entry& entry) noexcept;
    void noteHandedOver (juce::uint64 order, bool isValue) noexcept;

    juce::AbstractFifo fifo { capacity };
    std::array<Entry, (size_t) capacity> entries;

    // The producer's own bookkeeping, under producerLock.
    juce::SpinLock producerLock;   // uncontended unless two threads send at once
    std::array<Waiting, (size_t) numMergeKeys> waiting;
    juce::uint64 lastOrder = 0;       // of the last item handed over here
    juce::uint64 valueRunStart = 1;   // every order from here to lastOrder was a value handed over here

    std::atomic<int> dropped { 0 }, merged { 0 };

    JUCE_DECLARE_NON_COPYABLE (RealtimeSendQueue)
};
