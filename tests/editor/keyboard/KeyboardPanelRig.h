#pragma once

#include "KeyBrd.h"
#include "ProcessorRig.h"
#include "RepaintCounter.h"
#include "WindowTest.h"

#include <set>

// The keyboard panel on the real processor's model, shown in a real window
// inside a parent standing in for the main component, with a simulated
// Prophet 12 on the plug-in's MIDI ports.
struct KeyboardPanelRig
{
    using Bytes = LoopbackMidi::Bytes;
    static constexpr int unscaledWidth = 1200, unscaledHeight = 175, panelTop = 300;

    explicit KeyboardPanelRig (float scale = 1.0f)
    {
        parent.setSize (unscaledWidth + 40, 600);
        parent.addAndMakeVisible (panel);
        panel.setScale (scale, panelTop, unscaledWidth, unscaledHeight);
        rig.forgetSent();
    }

    MidiCntrState& model() { return rig.model(); }
    PianoPad& piano() { return *panel.piano; }
    KeyOverlay& overlay() { return *panel.piano->overlay; }
    PianoKey& key (int index) { return *panel.piano->keys[index]; }

    // The centre of a key in the overlay's pixels, at a depth into the key.
    juce::Point<float> keyPoint (int index, float depth = -1.0f)
    {
        auto& k = key (index);
        const float y = depth >= 0.0f ? depth : k.getHeight() * 0.8f;
        return { (float) k.getBounds().getCentreX(), y };
    }

    // Channel messages the synthesizer received, after all is delivered.
    std::vector<Bytes> received()
    {
        rig.settle();
        return rig.synth.getReceivedChannelMessages();
    }

    void forget() { rig.forgetSent(); }

    // Releases every key of the computer keyboard that the label's key-down
    // query does not report as held, and lets the label look.
    void keyStateChanged() { onScreen.peer().handleKeyUpOrDown (false); }

    static Bytes noteOn (int note, int velocity, int channel = 1) { return { (juce::uint8) (0x90 + channel - 1), (juce::uint8) note, (juce::uint8) velocity }; }
    static Bytes noteOff (int note, int channel = 1) { return { (juce::uint8) (0x80 + channel - 1), (juce::uint8) note, 0 }; }
    static Bytes controller (int number, int value, int channel = 1) { return { (juce::uint8) (0xb0 + channel - 1), (juce::uint8) number, (juce::uint8) value }; }
    static Bytes pitchBend (int value14, int channel = 1)
    {
        return { (juce::uint8) (0xe0 + channel - 1), (juce::uint8) (value14 & 0x7f), (juce::uint8) ((value14 >> 7) & 0x7f) };
    }

    ProcessorRig rig;
    juce::Component parent;
    KeyBrd panel { &rig.model() };
    WindowTest::OnScreen onScreen { parent };
};
