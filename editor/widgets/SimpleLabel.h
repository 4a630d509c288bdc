#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A plain label on a background colour: one line of text, 20 px high, cut
// with an ellipsis when too long. Reports nothing.
class SimpleLabel : public juce::Component
{
public:
    SimpleLabel (float fontHeight, juce::Colour backgroundColour, int fontStyleFlags, int justification);
    ~SimpleLabel() override;

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    // n in decimal; nothing for a count below 1.
    void setCount (int n);

    void paint (juce::Graphics& g) override;
    void resized() override {}

    juce::Colour backgroundColour;
    juce::Colour textColour { 0xffffffff };
    float fontHeight;
    int fontStyle;
    int justification;

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleLabel)
};
