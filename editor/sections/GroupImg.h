#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A plain coloured overlay of the editor page while a section is zoomed: the
// place holder left behind, the dimmers around the zoomed section (a click
// on one broadcasts, and the page ends the zoom) and the short flash over
// it. Parked out of sight, 2 x 2 at (-100, -100), while hidden. Message
// thread only.
class GroupImg : public juce::Component,
                 public juce::ChangeBroadcaster,
                 public juce::Timer
{
public:
    explicit GroupImg (juce::uint32 argb);
    ~GroupImg() override;

    void showAt (juce::Rectangle<int> area);
    void hide();

    // Shows it in front of its siblings; hides it again after `milliseconds`
    // when that is above 0.
    void showFor (int milliseconds);

    bool shown = false;
    juce::Colour colour;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    void park();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroupImg)
};
