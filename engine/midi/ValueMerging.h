#pragma once

#include "SendItem.h"

#include <array>

// The one rule by which values merge on their way to the synthesizer, in
// each of the sender's queues: the audio thread's (RealtimeSendQueue) and
// the other threads' (MidiSender).
//
// Automation sends far more values than a 5-pin wire carries (3125 bytes a
// second), and only the last value of each parameter matters to the
// synthesizer. A newer value takes the place of the one of its parameter
// still waiting in the same queue when nothing was handed over since that it
// must not pass: only values of other parameters came between, all of them
// to this queue. Otherwise it goes in behind what came between, and the
// waiting one is withdrawn: it need not go out. Notes, the NRPN pointer and
// data-entry controllers, bank select, channel mode messages, whole NRPNs
// and SysEx never merge and keep their place; a program selection (bank
// select with its program change) passes nothing, so it takes the place of
// one right before it only. So a queue holds at most one value of each
// parameter, however long automation runs and however many parameters it
// moves, and the last value of every parameter goes out after everything
// handed over before it.
//
// A queue keeps one ValueMerging and hands every item over through it,
// under the queue's producer lock.
class ValueMerging
{
public:
    using Item = SendItem;

    // Which values merge: a program byte's NRPN by its ParameterIndex, a
    // controller that is a plain value, polyphonic aftertouch by note, pitch
    // bend, channel pressure, and a program selection; -1 for the others.
    static int keyOf (const Item& item) noexcept;
    static constexpr int numKeys = 1024 + 128 + 128 + 3;

    // Another value of the same parameter on the same channel.
    static bool sameParameter (const Item& a, const Item& b) noexcept;

    enum class Outcome
    {
        queued,   // waits at the end
        merged,   // its value went into the waiting item of its parameter
        full      // no room: dropped
    };

    // Hands `item`, which took place `order` among everything sent, to a
    // queue's `entries`, which offer:
    //   Entry* waitingEntry (int slot, juce::uint64 order, const Item& item)
    //       the entry in `slot` when it still holds the value of item's
    //       parameter handed over as `order` (it may have been taken since)
    //   bool replaceValue (Entry&, const Item& newer)   false once it was taken
    //   void withdraw (Entry&)
    //   int append (const Item&, juce::uint64 order)    its slot; -1 when full
    // With `merging` false a value goes in behind and withdraws nothing
    // (values that must all go out); a later value may still take its place.
    // A full queue keeps the last value all the same: it takes the place of
    // its parameter's waiting one, then passing what came between.
    template <typename Entries>
    Outcome handOver (Entries& entries, const Item& item, juce::uint64 order, bool merging = true) noexcept
    {
        const int key = keyOf (item);
        const bool isValue = key >= 0 && item.kind != Item::programSelect;
        decltype (entries.waitingEntry (0, 0, item)) older = nullptr;

        if (merging && key >= 0 && waiting[(size_t) key].slot >= 0)
        {
            const auto& w = waiting[(size_t) key];
            older = entries.waitingEntry (w.slot, w.order, item);

            const bool followsOurLast = order == lastOrder + 1;
            const bool nothingToPass = followsOurLast && (isValue ? w.order >= valueRunStart : w.order == lastOrder);

            if (older != nullptr && nothingToPass && entries.replaceValue (*older, item))
            {
                noteHandedOver (order, isValue);
                return Outcome::merged;
            }
        }

        const int slot = entries.append (item, order);
        noteHandedOver (order, isValue);

        if (slot < 0)
            return older != nullptr && entries.replaceValue (*older, item) ? Outcome::merged : Outcome::full;

        if (older != nullptr)
            entries.withdraw (*older);

        if (key >= 0)
            waiting[(size_t) key] = { slot, order };

        return Outcome::queued;
    }

    // The queue took an item that is not an Item (a SysEx): it merges with
    // nothing, and no value passes it.
    void handedOverOther (juce::uint64 order) noexcept { noteHandedOver (order, false); }

private:
    struct Waiting
    {
        int slot = -1;            // where the last value of the parameter handed over waits
        juce::uint64 order = 0;   // the place it was given
    };

    void noteHandedOver (juce::uint64 order, bool isValue) noexcept;

    std::array<Waiting, (size_t) numKeys> waiting;
    juce::uint64 lastOrder = 0;       // of the last item handed over here
    juce::uint64 valueRunStart = 1;   // every order from here to lastOrder was a value handed over here
};
