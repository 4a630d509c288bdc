#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

// The opened MIDI input and output of the plug-in and the sending paths to
// the synthesizer.
class MIDI_PORTS_Control
{
public:
    MIDI_PORTS_Control() = default;
    ~MIDI_PORTS_Control() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_PORTS_Control)
};
