#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// One control of the global settings page: a knob, an on/off switch or a
// list box bound to one GlobalParameterIndex. It always shows the model's
// GlobalParameterBlock byte, read when it paints; an edit stores the new
// value in the block and sends it to the synthesizer as NRPN 1024 + index.
// A byte that arrived out of range is shown as it is (its number, the knob
// at its end) and never sent back unless the user edits it. Message thread only.
class GlbCont : public juce::Component
{
public:
    explicit GlbCont (MidiCntrState& model);
    ~GlbCont() override;

    // Kind, range, bounds and images of setting `index` (0..25); minimum 0.
    void setup (int index);

    // A user edit: clamped; a value the block holds already changes nothing.
    void setValue (int value);
    void toggle();
    void showValueMenu();

    // The block's byte now, and its text.
    int getValue() const;
    juce::String getValueText() const;

    // The knob frame (0..54) a value is drawn with.
    int knobFrameFor (int value) const noexcept;

    // Repaints the control when the block's byte is not the value it shows
    // (a dump from the synthesizer changed it).
    void showModelValue();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    // Configuration, set by setup.
    int index = 0;
    int minimum = 0, maximum = 0;
    juce::Rectangle<int> setupBounds;
    int kind = 0;                   // GlobalParameters::Kind
    int knobFrameDrawn = 0;         // the frame the last paint drew
    int valueDrawn = -1;            // the byte the last paint showed; -1 before the first

private:
    void paintKnob (juce::Graphics& g, int value);
    void paintSwitch (juce::Graphics& g, int value);
    void paintListBox (juce::Graphics& g, int value);

    MidiCntrState& model;
    juce::Image knobStrip, listBody, listEnd, listFace, switchImage;
    int dragStartValue = 0;
    bool dragging = false, pressed = false;
    juce::Point<int> pressPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlbCont)
};
