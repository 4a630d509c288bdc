#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An LED toggle with a caption. A press on the LED or just right of it
// (x up to 19) inverts `on` and broadcasts a change message; the owner reads
// `on` in its change callback.
class SwitchLED : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    SwitchLED (const juce::String& caption, float fontHeight);
    ~SwitchLED() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    bool on = false;
    juce::Colour textColour { 0xfffefefe };
    float fontHeight;

private:
    juce::String caption;
    juce::Image unlitFrame, litFrame;   // cut once from the 28 x 9 LED image

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchLED)
};
