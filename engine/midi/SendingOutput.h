#pragma once

#include "MidiBackend.h"

#include <juce_core/juce_core.h>

#include <atomic>

// The output the sender writes to, shared by the port controller and the
// sender's writer. A write that a driver holds past the controller's end
// (given up on at unload) comes back to this, not to the controller.
//
// The controller sets the output under the lock; the writer picks it for
// each slice and marks it in hand while the driver has it, without the
// lock, so a port switch never waits for the wire, and the device in hand
// is not closed under the driver.
class SendingOutput
{
public:
    static constexpr int sliceBytes = 256;

    // The sender's thread. Writes one whole message straight to the device,
    // a SysEx longer than sliceBytes as consecutive raw slices. False when no
    // output is open, or when it was switched midway (to another output or
    // to the same one again): the rest of that message goes nowhere.
    bool write (const juce::uint8* data, int size);

    // Right after a write that failed: it failed because the output was
    // switched while the message was on the wire, not because none was open.
    bool wasLastWriteCutShort() const noexcept { return lastWriteCutShort.load(); }

    juce::CriticalSection lock;       // guards the three below
    MidiOutputPort* active = nullptr;   // written to from now on; none while no output is open
    MidiOutputPort* inHand = nullptr;   // the driver has a slice of it now
    int openings = 0;                   // counts the outputs made active

private:
    std::atomic<bool> lastWriteCutShort { false };
};
