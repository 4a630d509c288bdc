#include "MidiCntrState.h"
#include "MIDI_PORTS_Control.h"

// Dumps to the synthesizer. Runs on the caller's thread: the message thread
// (a program sent or written) or a transmit's own thread (ProgramTransmitter).

void MidiCntrState::sendSysexDump (juce::MemoryBlock dump)
{
    if (ports == nullptr || ! ports->isOutputOpen())
        return;

    const bool goesOutInSlices = dump.getSize() > (size_t) MIDI_PORTS_Control::maxQueuedSysexBytes;

    // The NRPN senders hold the same lock while they read the running state
    // and hand their message over, so none can slip in between the slices
    // and the reset.
    const juce::ScopedLock sl (nrpnSendLock);
    ports->sendSysex (std::move (dump));

    if (goesOutInSlices)
        lastNrpnIndexSent = -1;
}
