#pragma once

#include "LoopbackMidi.h"
#include "SimulatedProphet12.h"
#include "TempSettingsFolder.h"
#include "VarnixAudioProcessor.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

// What the host hears of the plug-in's parameters. A host hears from any
// thread (a program change from the synthesizer reports the program number
// on the MIDI input thread), so each report is recorded under a lock; tests
// read the records once things have settled.
struct RecordingHost : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        const juce::ScopedLock sl (lock);
        changes.push_back ({ index, value });
        view[index] = value;
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override
    {
        const juce::ScopedLock sl (lock);
        ++displayUpdates;
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        const juce::ScopedLock sl (lock);
        events.push_back ("begin " + juce::String (index));
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        const juce::ScopedLock sl (lock);
        events.push_back ("end " + juce::String (index));
    }

    void forget()
    {
        const juce::ScopedLock sl (lock);
        changes.clear();
        events.clear();
        displayUpdates = 0;
    }

    std::vector<std::pair<int, float>> changes;
    std::vector<juce::String> events;
    std::map<int, float> view;   // the last value the host heard of, by host index
    int displayUpdates = 0;
    juce::CriticalSection lock;
};

// A processor talking to a simulated Prophet 12 over loopback MIDI.
struct ProcessorRig
{
    ProcessorRig()
    {
        processor = std::make_unique<VarnixAudioProcessor>();
        auto& model = processor->model;
        model.selectInputPort (model.findInputPort (synth.fromSynth));
        model.selectOutputPort (model.findOutputPort (synth.toSynth));
        processor->addListener (&host);
    }

    ~ProcessorRig()
    {
        processor->removeListener (&host);
        processor.reset();
    }

    void settle() { ASSERT_TRUE (midi.waitUntilQuiet()); }

    std::vector<LoopbackMidi::Bytes> sent()
    {
        settle();
        return midi.getTransmitted (synth.toSynth);
    }

    void forgetSent()
    {
        settle();
        midi.clearWire (synth.toSynth);
        synth.clearLog();
    }

    juce::Array<CommandCode> takeCommands()
    {
        juce::Array<CommandCode> codes;
        processor->model.takeCommands (codes);
        return codes;
    }

    // Delivers the processor's pending change message (the queue drain).
    void runMessageLoop (int ms = 50)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    MidiCntrState& model() { return processor->model; }

    TempSettingsFolder settings;
    LoopbackMidi midi;
    ScopedLoopbackMidi useLoopback { midi };
    SimulatedProphet12 synth { midi };
    RecordingHost host;
    std::unique_ptr<VarnixAudioProcessor> processor;
};

