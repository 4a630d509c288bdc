#pragma once

#include "LoopbackMidi.h"
#include "MIDI_PORTS_Control.h"
#include "MidiCntrState.h"
#include "SimulatedProphet12.h"
#include "TempSettingsFolder.h"

#include <gtest/gtest.h>

// A model talking to a simulated Prophet 12 over loopback MIDI devices,
// with its files in a fresh temporary settings folder.
struct MidiTestRig
{
    using Bytes = LoopbackMidi::Bytes;

    explicit MidiTestRig (bool connect = true)
    {
        model = std::make_unique<MidiCntrState>();
        takeCommands();   // the start-up's EditBufferChanged, kept for a first main window

        if (connect)
            connectPorts();
    }

    ~MidiTestRig()
    {
        if (model != nullptr)
            model->closeInputPort();

        model.reset();
    }

    void connectPorts()
    {
        model->selectInputPort (model->findInputPort (synth.fromSynth));
        model->selectOutputPort (model->findOutputPort (synth.toSynth));
    }

    // Everything on its way has arrived and been handled.
    void settle() { ASSERT_TRUE (midi.waitUntilQuiet()); }

    juce::Array<CommandCode> takeCommands()
    {
        juce::Array<CommandCode> codes;
        model->takeCommands (codes);
        return codes;
    }

    juce::Array<juce::uint32> takeHostParameters()
    {
        juce::Array<juce::uint32> entries;
        model->takeHostParameterQueue (entries);
        return entries;
    }

    std::vector<Bytes> sentToSynth() const { return midi.getTransmitted (synth.toSynth); }
    void forgetSent() { midi.clearWire (synth.toSynth); synth.clearLog(); }

    Bytes editBuffer() const
    {
        const auto block = model->getEditBuffer();
        const auto* p = static_cast<const juce::uint8*> (block.getData());
        return Bytes (p, p + block.getSize());
    }

    Bytes bankProgram (int bank, int slot) const
    {
        const auto block = model->getSynthBankProgram (bank, slot);
        const auto* p = static_cast<const juce::uint8*> (block.getData());
        return Bytes (p, p + block.getSize());
    }

    // Member order matters: the model goes first, the devices last.
    TempSettingsFolder settings;
    LoopbackMidi midi;
    ScopedLoopbackMidi useLoopback { midi };
    SimulatedProphet12 synth { midi };
    std::unique_ptr<MidiCntrState> model;
};

inline MidiTestRig::Bytes bytesOf (std::initializer_list<int> values)
{
    MidiTestRig::Bytes result;

    for (auto v : values)
        result.push_back ((juce::uint8) v);

    return result;
}
