#include "MidiCntrState.h"
#include "MIDI_PORTS_Control.h"

// Dumps to the synthesizer. Runs on the caller's thread: the message thread
// (a program sent or written) or a transmit's own thread (ProgramTransmitter);
// never the audio thread.

void MidiCntrState::sendSysexDump (juce::MemoryBlock dump)
{
    if (ports == nullptr || ! ports->isOutputOpen())
        return;

    const bool goesOutInSlices = dump.getSize() > (size_t) MIDI_PORTS_Control::maxQueuedSysexBytes;

    {
        // Every other sender takes the same lock to read the running state
        // and hand its message over, so none slips in between the slices and
        // the reset; the audio thread's sends wait in their queue meanwhile.
        const juce::ScopedLock sl (sendLock);

        // What the audio thread queued goes first: it was sent earlier.
        drainRealtimeSends (true);
        ports->sendSysex (std::move (dump));

        if (goesOutInSlices)
            lastNrpnIndexSent = -1;
    }

    tryDrainRealtimeSends();
}
