#pragma once

#include <juce_core/juce_core.h>

// One channel message or one NRPN, as any thread hands it to the sender
// (MidiSender). Small and plain, so it can wait in a lock-free queue.
struct SendItem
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
