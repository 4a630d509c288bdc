#include "AllocationCounter.h"
#include "HostParameters.h"
#include "ParameterTable.h"
#include "ProcessorRig.h"
#include "VarnixAudioProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

TEST (BlockCallback, AllocatesNothing)
{
    if (! allocationsAreCounted())
        GTEST_SKIP() << "this build's runtime owns operator new: allocations are not counted";

    // The counter sees allocations at all.
    ASSERT_GT (allocationsDuring ([] { auto v = std::make_unique<std::vector<int>> (100); }), 0);

    VarnixAudioProcessor processor;
    processor.setPlayConfigDetails (2, 4, 44100.0, 512);
    processor.prepareToPlay (44100.0, 512);

    juce::AudioBuffer<float> audio (4, 512);
    audio.clear();
    juce::MidiBuffer hostMidi;
    hostMidi.ensureSize (4096);   // as a host prepares its buffers
    hostMidi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

    EXPECT_EQ (allocationsDuring ([&] { processor.processBlock (audio, hostMidi); }), 0);

    for (int i = 0; i < 64; ++i)
        processor.model.addHostMidiEvent (juce::MidiMessage::controllerEvent (1, 7, i), (juce::uint32) (5000 + i));

    EXPECT_EQ (allocationsDuring ([&] { processor.processBlock (audio, hostMidi); }), 0);
    EXPECT_EQ (hostMidi.getNumEvents(), 64);
}

// Everything the host calls on its audio thread returns at once while
// another thread holds the model (the window or the MIDI input busy with a
// dump, say), allocates nothing and runs no listener: the block (also a
// bypassed one), host automation of the sound, of "Program No." and of the
// controllers, the value the host compares a new one with, and a program
// change inside a block. Once the model is free again, it applies the
// host's edits in the order they were made, and the synthesizer, the model
// and the host end on the same values.
TEST (BlockCallback, EveryAudioThreadCallReturnsAtOnceWhileAnotherThreadHoldsTheModel)
{
    ProcessorRig rig;
    auto& processor = *rig.processor;
    processor.setPlayConfigDetails (2, 2, 44100.0, 512);
    processor.prepareToPlay (44100.0, 512);
    rig.runMessageLoop (100);
    rig.forgetSent();

    const auto& table = ParameterTable::get();
    constexpr int lpfFreq = 85, resonance = 86, program = 5;
    const int lpfHost = table.getHostIndex (lpfFreq), resonanceHost = table.getHostIndex (resonance);
    const auto hostValue = [&] (int p, int value) { return (float) value / (float) table.getMaximum (p); };

    // Another thread takes the model's lock and keeps it until told.
    std::mutex holding;
    std::condition_variable changed;
    bool held = false, release = false;
    std::thread holder ([&] {
        const juce::ScopedLock sl (processor.model.lock);
        std::unique_lock<std::mutex> lock (holding);
        held = true;
        changed.notify_all();
        changed.wait (lock, [&] { return release; });
    });

    {
        std::unique_lock<std::mutex> lock (holding);
        ASSERT_TRUE (changed.wait_for (lock, std::chrono::seconds (10), [&] { return held; }));
    }

    std::atomic<bool> returned { false };
    std::atomic<int> allocations { -1 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        buffer.clear();

        allocations = allocationsDuring ([&] {
            processor.processBlock (buffer, midi);
            processor.setParameter (lpfHost, hostValue (lpfFreq, 10));
            processor.getParameter (lpfHost);
            processor.setParameter (lpfHost, hostValue (lpfFreq, 20));
            processor.setParameter (HostParameters::modWheel, 0.5f);
            processor.setParameter (HostParameters::pitchBend, 0.25f);
            processor.setParameter (HostParameters::firstController + 74, 1.0f);
            processor.processBlockBypassed (buffer, midi);
            processor.setParameter (618, 120.0f / 791.0f);          // "Program No.": U2 P22
            processor.setCurrentProgram (program);
            processor.getCurrentProgram();
            processor.setParameter (resonanceHost, hostValue (resonance, 33));
            processor.setParameter (lpfHost, hostValue (lpfFreq, 30));
            processor.processBlock (buffer, midi);
        });

        returned = true;
    });

    // Each call returns while the lock is still held.
    for (int ms = 0; ms < 10000 && ! returned; ++ms)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    const bool returnedWhileHeld = returned.load();

    {
        const std::lock_guard<std::mutex> lock (holding);
        release = true;
    }

    changed.notify_all();
    holder.join();
    audio.join();

    EXPECT_TRUE (returnedWhileHeld) << "an audio thread call waited for the model";
    EXPECT_EQ (allocations.load(), 0);

    // The model applies them in order: the program change comes after the
    // first edits and before the last ones.
    processor.applyHostEdits();
    rig.runMessageLoop (100);
    auto expected = rig.model().getProgramBankSlot (program);
    expected[(size_t) resonance] = 33;
    expected[(size_t) lpfFreq] = 30;
    EXPECT_EQ (rig.model().getEditBuffer(), expected);
    EXPECT_EQ (processor.getCurrentProgram(), program);
    EXPECT_EQ (processor.getParameter (lpfHost), hostValue (lpfFreq, 30));

    rig.settle();
    const auto synthSound = rig.synth.getEditBuffer();
    EXPECT_EQ ((int) synthSound[(size_t) lpfFreq], 30);
    EXPECT_EQ ((int) synthSound[(size_t) resonance], 33);

    const auto received = rig.synth.getReceivedChannelMessages();
    EXPECT_NE (std::find (received.begin(), received.end(), SimulatedProphet12::Bytes { 0xb0, 74, 127 }), received.end());

    processor.releaseResources();
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
