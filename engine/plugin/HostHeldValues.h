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
// ended is such a copy, no edit either. Every thread reads and writes this
// without waiting or allocating.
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

    // True when `value` arriving for hostIndex is no edit of the host's.
    bool isHeld (int hostIndex, float value) const noexcept;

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
        std::atomic<float> earlier[numEarlier];   // [0] the first; the others the latest, in turn
        std::atomic<std::uint32_t> numReplaced { 0 };
        std::atomic<std::uint32_t> period { 0 };
    };

    void forgetAll() noexcept;
    void remember (Slot& slot, float previous) noexcept;

    std::array<Slot, size> slots;
    std::atomic<std::uint32_t> blocksEnded { 1 };
};
