#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The velocity indicator: a vertical bar showing the model's keyboard
// velocity (0..127), set by dragging the bar. Message thread only.
class VelIndClass : public juce::Component
{
public:
    static constexpr int boxWidth = 27;    // "kbd_value_box"
    static constexpr int boxHeight = 13;

    explicit VelIndClass (MidiCntrState* model);
    ~VelIndClass() override;

    // Limits to 0..127; a new value also becomes the model's keyboard velocity.
    void setValue (int value);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    MidiCntrState* model;
    int unscaledX = 35, unscaledY = 38, unscaledHeight = 120, unscaledWidth = 70;
    bool dragging = false;
    float scale = 1.0f;
    int value = -1;   // no value yet: shows "KBD"

private:
    juce::Image valueBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelIndClass)
};
