#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class MidiCntrState;

// A wheel of the keyboard panel: the spring-loaded pitch wheel or the
// modulation wheel. Moving it with the mouse sends pitch bend, or controller 1
// and host parameter 625 "MOD WHEEL"; the main window moves it without
// sending when the synthesizer reports a change. Message thread only.
class WheelCnt : public juce::Component,
                 public juce::ChangeBroadcaster   // kept for its owner; never broadcasts
{
public:
    // The wheel strip "kbd_wheel": 35 pictures 55 x 200 px, 54 px apart (the
    // last one clipped at the strip's edge).
    static constexpr int numFrames = 35;
    static constexpr int frameStep = 54;
    static constexpr int frameWidth = 55;
    static constexpr int stripWidth = 1888;
    static constexpr int stripHeight = 200;

    static constexpr int pitchWheelCentre = 64;
    static constexpr int bendPerStep = 128;
    static constexpr int modWheelController = 1;
    static constexpr int modWheelHostIndex = 625;

    WheelCnt (MidiCntrState* model, int start, bool pitchWheel);
    ~WheelCnt() override;

    // Clamps to 0..127; an unchanged value does nothing. With send, a pitch
    // wheel sends bend v x 128, a modulation wheel reports host parameter
    // 625 and sends controller 1.
    void setValue (int value, bool send);

    // The picture of a value 0..127: 0..34.
    static int frameOf (int value);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

    MidiCntrState* model;
    float scale = 1.0f;
    float value = 0.0f;
    int frame = 0;
    float minimum = 0.0f;
    float maximum = 127.0f;
    const bool pitchWheel;
    float unscaledX = 0.0f, unscaledY = 0.0f, unscaledWidth = 0.0f, unscaledHeight = 0.0f;

private:
    std::array<juce::Image, numFrames> frames;   // cut once from the shared strip
    int dragStartY = 0;
    int dragStartValue = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WheelCnt)
};
