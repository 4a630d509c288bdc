#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// One channel message of up to three bytes, built by the port controller's
// channel rules (MIDI_PORTS_Control); empty (size 0) when those rules send
// nothing. Small and plain, so it can wait in a lock-free queue.
struct ShortMidiMessage
{
    juce::uint8 bytes[3] {};
    int size = 0;

    bool isEmpty() const noexcept { return size == 0; }
    juce::MidiMessage toMidiMessage() const { return juce::MidiMessage (bytes, size); }
};
