/*
 * Checks that the processor's block callback allocates nothing on the calling thread. It runs once
 * with a host note-on, then again with 64 controller events queued on the model.
 */
#include "AllocationCounter.h"
#include "VarnixAudioProcessor.h"

#include <gtest/gtest.h>

TEST (BlockCallback, AllocatesNothing)
{
    // The counter sees allocations at all.
    ASSERT_GT (allocationsDuring ([] { auto v = std::make_unique<std::vector<int>> (100); }), 0);

    VarnixAudioProcessor processor;
    // Two inputs and four outputs, matching the four-channel buffer below.
    processor.setPlayConfigDetails (2, 4, 44100.0, 512);
    processor.prepareToPlay (44100.0, 512);

    juce::AudioBuffer<float> audio (4, 512);
    audio.clear();
    juce::MidiBuffer hostMidi;
    hostMidi.ensureSize (4096);   // as a host prepares its buffers
    hostMidi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

    EXPECT_EQ (allocationsDuring ([&] { processor.processBlock (audio, hostMidi); }), 0);

    // The timestamps 5000 to 5063 make the events distinct.
    for (int i = 0; i < 64; ++i)
        processor.model.addHostMidiEvent (juce::MidiMessage::controllerEvent (1, 7, i), (juce::uint32) (5000 + i));

    EXPECT_EQ (allocationsDuring ([&] { processor.processBlock (audio, hostMidi); }), 0);
    // The second block leaves exactly the 64 queued events in the host buffer, placed there
    // without any allocation.
    EXPECT_EQ (hostMidi.getNumEvents(), 64);
}
