#pragma once

#include "ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

// What the host holds as the value of each host parameter 0..623: what it
// read when it loaded the plug-in, then what it set or the plug-in told it
// last (NaN: not known). A restored state keeps it: the host's echoes of what
// it held may still come. Beside each value: the host's edit of it that waits
// to be applied, if any, so that no report tells the host a value older than
// its own edit.
//
// A host hands each of its edits to the processor a second time in a later
// block, and hands the plug-in's reports back the same way: a value the host
// holds already is no edit. A block may also carry a copy the host took just
// before the plug-in told it a newer value (a program change's refresh while
// the block was on its way); on a thread that runs the plug-in's blocks
// (bypassed or not), a value the host held since this instance's last block
// ended is such a copy, no edit either; the host is told the plug-in's value
// again, as it may hold the copy by now.
//
// A host whose own thread is not the plug-in's message thread may also hand
// a report back late, after its own newer edit: JUCE's VST3 hosting queues a
// report made on another thread for its edit controller and delivers it on
// its next timer tick, when the controller hands it to the processor as if
// the host had set it. Off the message thread, the value last told arriving
// within echoWindowMs of the report, while the host holds another, is such
// an echo: no edit, and the host is told the plug-in's value again.
//
// Every thread reads and writes this without waiting or allocating.
class HostHeldValues
{
public:
    static constexpr int size = ParameterTable::numMappedHostParameters;

    struct Held
    {
        float value;
        std::uint32_t waitingEdit;   // the tag of the host's edit that waits to be applied; 0: none

        bool operator== (const Held& other) const noexcept;
        bool operator!= (const Held& other) const noexcept { return ! (*this == other); }
    };

    HostHeldValues() noexcept { forgetAll(); }

    Held get (int hostIndex) const noexcept;
    float getValue (int hostIndex) const noexcept { return get (hostIndex).value; }

    // What `value` arriving for hostIndex is: the host's edit, the value it
    // holds, the echo of a report, or a copy of a value it held earlier in
    // this block period (which it may show now: JUCE's hosting copies its
    // edit controller's values, taken before a report, over the report's).
    enum class Arrival { edit, held, echo, earlierCopy };
    Arrival judge (int hostIndex, float value) const noexcept;

    // How long after a report its value coming back is taken for its echo:
    // JUCE's hosting passes a report on at its next timer tick (60 a second),
    // later on a loaded machine; a person undoing an edit takes far longer.
    static constexpr std::uint32_t echoWindowMs = 250;

    // The host holds `value` now: its edit, applied at once (waitingEdit 0)
    // or waiting to be applied under that tag.
    void hold (int hostIndex, float value, std::uint32_t waitingEdit = 0) noexcept;

    // The edit of that tag was applied (or left out): unless a newer one
    // waits, none does.
    void editApplied (int hostIndex, std::uint32_t waitingEdit) noexcept;

    // The host read `value` when it loaded the plug-in: held from the start,
    // with nothing it replaced.
    void holdFromTheStart (int hostIndex, float value) noexcept;

    // A refresh tells the host `value`, unless what it holds changed from
    // `expected` meanwhile (an edit came in); false then.
    bool replace (int hostIndex, Held expected, float value) noexcept;

    // A report tells the host `value` in any case; an edit that waits still does.
    void told (int hostIndex, float value) noexcept;

    // The audio thread, at the end of each of this instance's blocks
    // (bypassed or not).
    void blockEnded() noexcept;

    // The tag an edit of that order waits under (never 0).
    static std::uint32_t tagOf (std::uint64_t order) noexcept;

private:
    // The values a slot replaced since `period` began: the first, then the
    // latest ones (a block's copy may be any value the host held since the
    // previous block ended, also one that was replaced twice since, while
    // the audio thread was held up between taking its copies and handing
    // them over).
    static constexpr std::uint32_t numEarlier = 8;

    struct Slot
    {
        std::atomic<std::uint64_t> held;   // the waiting edit's tag above the value's bits
        std::atomic<std::uint64_t> lastTold;   // the end of its echo window (ms) above the value's bits
        std::atomic<float> earlier[numEarlier];   // [0] the first; the others the latest, in turn
        std::atomic<std::uint32_t> numReplaced { 0 };
        std::atomic<std::uint32_t> period { 0 };
    };

    void forgetAll() noexcept;
    void remember (Slot& slot, float previous) noexcept;
    static void noteTold (Slot& slot, float value) noexcept;

    std::array<Slot, size> slots;
    std::atomic<std::uint32_t> blocksEnded { 1 };
};
