#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The XY pad of the "SLIDERS" panel: its vertical axis drives touch slider 1,
// its horizontal axis slider 2 (88 px span 0..127, up and right growing).
// Releasing sends 0 on each axis whose latch is off. It compares against the
// values the touch sliders show (as soon as the main window has seen what
// went out last) and draws them, whoever set them, once told to follow them.
// It never broadcasts. Message thread only.
class P_Pad : public juce::Component,
              public juce::ChangeBroadcaster
{
public:
    explicit P_Pad (MidiCntrState* model);
    ~P_Pad() override;

    // A user move: sends each axis that differs from what the sliders show.
    // The cross-hair moves when the sliders show the new values.
    void setXY (int verticalValue, int horizontalValue);

    // Moves the cross-hair to the values the sliders show, repainting only
    // when they moved.
    void followSliders();

    int getVerticalValue() const noexcept { return verticalValue; }
    int getHorizontalValue() const noexcept { return horizontalValue; }

    // Set by the panel, which also places the pad.
    float scale = 1.0f;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    static int valueAt (int pixelsFromOrigin) noexcept;

    MidiCntrState* model;
    int verticalValue = 0;     // the Slider 1 / Slider 2 values the pad was moved to last
    int horizontalValue = 0;
    int shownVertical = 0;     // the Slider 1 / Slider 2 values the cross-hair stands at
    int shownHorizontal = 0;
    juce::Image face;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (P_Pad)
};
