/*
 * Checks what VarnixAudioProcessor reports to a host, how processBlock turns the model's queued
 * host MIDI into output events and treats audio channels, and how host programs are chosen and
 * renamed. Each test builds its own processor and reads the results through its model, using
 * takeCommands to see which commands a call queued.
 */
#include "VarnixAudioProcessor.h"
#include "ModelHelpers.h"
#include <gtest/gtest.h>

using namespace ModelHelpers;

namespace
{
// Collects each event's sample position in the buffer's order, so the tests can compare the whole
// timing at once.
juce::Array<int> positionsOf (const juce::MidiBuffer& buffer)
{
    juce::Array<int> positions;
    for (const auto metadata : buffer)
        positions.add (metadata.samplePosition);
    return positions;
}
}

TEST (Processor, Identity)
{
    VarnixAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Tollvex");
    EXPECT_EQ (processor.getNumPrograms(), 99);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    // Channel names are one-based: index 0 is "1" and index 3 is "4".
    EXPECT_EQ (processor.getInputChannelName (0), "1");
    EXPECT_EQ (processor.getOutputChannelName (3), "4");
}

TEST (Processor, BlockDiscardsHostMidiAndSpreadsTheQueueOverTheBlock)
{
    VarnixAudioProcessor processor;
    processor.prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> audio (2, 512);
    audio.clear();

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 3);
    processor.processBlock (audio, midi);
    // MIDI the host passes in never reaches the output; the buffer only ever holds events from the
    // model's queue.
    EXPECT_TRUE (midi.isEmpty());

    processor.model.addHostMidiEvent (juce::MidiMessage::controllerEvent (1, 7, 1), 1000);
    processor.model.addHostMidiEvent (juce::MidiMessage::controllerEvent (1, 7, 2), 1001);
    processor.model.addHostMidiEvent (juce::MidiMessage::controllerEvent (1, 7, 3), 1010);
    midi.addEvent (juce::MidiMessage::noteOn (1, 61, (juce::uint8) 90), 5);
    processor.processBlock (audio, midi);
    // The three queued timestamps 1000, 1001 and 1010 map to positions 0, 47 and 465 of the 512
    // samples: the earliest goes first and the rest keep their relative spacing.
    EXPECT_EQ (positionsOf (midi), juce::Array<int> ({ 0, 47, 465 }));

    int value = 1;
    for (const auto metadata : midi)
        EXPECT_EQ (metadata.getMessage().getControllerValue(), value++);

    processor.processBlock (audio, midi);   // the queue was emptied
    EXPECT_TRUE (midi.isEmpty());

    processor.model.addHostMidiEvent (juce::MidiMessage::controllerEvent (1, 7, 9), 123456);
    processor.processBlock (audio, midi);
    // A single queued event lands at position 0, however large its timestamp.
    EXPECT_EQ (positionsOf (midi), juce::Array<int> ({ 0 }));

    processor.model.addHostMidiEvent (juce::MidiMessage::controllerEvent (1, 7, 9), 5);
    processor.releaseResources();
    processor.processBlock (audio, midi);
    // After releaseResources, the event queued before it produces no output.
    EXPECT_TRUE (midi.isEmpty());
}

TEST (Processor, AudioPassesThroughAndExtraOutputsAreCleared)
{
    VarnixAudioProcessor processor;
    // Two inputs and four outputs: the buffer's third and fourth channels start at 0.75 and 1.0
    // and must come out silent.
    processor.setPlayConfigDetails (2, 4, 44100.0, 64);
    processor.prepareToPlay (44100.0, 64);

    juce::AudioBuffer<float> audio (4, 64);
    for (int channel = 0; channel < 4; ++channel)
        for (int i = 0; i < 64; ++i)
            audio.setSample (channel, i, 0.25f * (float) (channel + 1));

    juce::MidiBuffer midi;
    processor.processBlock (audio, midi);

    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ (audio.getSample (0, i), 0.25f);
        EXPECT_EQ (audio.getSample (1, i), 0.5f);
        EXPECT_EQ (audio.getSample (2, i), 0.0f);
        EXPECT_EQ (audio.getSample (3, i), 0.0f);
    }
}

TEST (Processor, HostPrograms)
{
    VarnixAudioProcessor processor;
    auto& model = processor.model;
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (model.getCurrentHostProgram(), 0);
    takeCommands (model);

    processor.setCurrentProgram (5);
    EXPECT_EQ (processor.getCurrentProgram(), 5);
    EXPECT_EQ (model.getEditBuffer(), model.getProgramBankSlot (5));
    EXPECT_EQ (takeCommands (model), juce::Array<CommandCode> (makeCommand (CommandFamily::EditBufferChanged)));

    processor.changeProgramName (9, "Renamed");
    EXPECT_EQ (processor.getProgramName (9), "Renamed");
    // Renaming a program also makes it the current one.
    EXPECT_EQ (processor.getCurrentProgram(), 9);
    EXPECT_EQ (model.programBank->getCurrentProgramName().trimEnd(), "Renamed");

    // Programs outside 0..98 are ignored.
    processor.setCurrentProgram (99);
    processor.setCurrentProgram (-1);
    processor.changeProgramName (120, "Nowhere");
    EXPECT_EQ (processor.getCurrentProgram(), 9);
    // A program outside 0..98 has an empty name.
    EXPECT_EQ (processor.getProgramName (120), "");
}
