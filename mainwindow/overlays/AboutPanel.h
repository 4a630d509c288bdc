#pragma once

#include "DialogKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The about panel: the plug-in's version in a box over the dimmed window,
// until it is clicked or Return or Escape is pressed (a change message; the
// main component then hides it). It covers the whole main component and is
// modal with the keyboard focus while shown.
class AboutPanel : public juce::Component,
                   public juce::ChangeBroadcaster
{
public:
    static constexpr int boxWidth = 460, boxHeight = 260;
    static constexpr int firstBoxY = 150;

    explicit AboutPanel (int windowWidth);
    ~AboutPanel() override;

    // Centres the box in a main component of that size: across, and a third
    // of the free height from the top.
    void centreBox (int windowWidth, int windowHeight);

    juce::Rectangle<int> getBox() const noexcept { return { boxX, boxY, boxWidth, boxHeight }; }
    static juce::String versionText();

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    int boxX = 0;
    int boxY = firstBoxY;

private:
    bool close();

    juce::Image boxImage, plateImage;
    DialogKeys keys { *this, [this] { return close(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
