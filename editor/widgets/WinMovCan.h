#pragma once

#include "WidgetListenerArray.h"
#include "winToolListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The window-control strip: minimise, full screen and close zones (54 x 30),
// or the close zone alone (17 x 30). A click in a zone reports its
// WinToolCode to every registered winToolListener, last registered first.
class WinMovCan : public juce::Component
{
public:
    // Both true: three zones; both false: close only; a mixed pair gives a
    // 54-px strip that draws and reports nothing.
    WinMovCan (bool first, bool second);
    ~WinMovCan() override;

    void addListener (winToolListener* listener);

    // Reports the code as a click would (the librarian's DONE buttons close with 122).
    void notifyListeners (int code);

    // The WinToolCode of a point of the three-zone strip.
    int zoneAt (int x) const noexcept;

    bool isThreeZoneStrip() const noexcept { return firstMode && secondMode; }
    bool isCloseOnlyStrip() const noexcept { return ! firstMode && ! secondMode; }
    bool isHighlighted (int code) const noexcept;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}
    void moved() override {}

    int releasedZone = 0;   // WinToolCode of the last release
    int pressedZone = 0;    // WinToolCode of the last press

private:
    void highlightOnly (int code);

    WidgetListenerArray<winToolListener> listeners;
    int closeZoneLeft = 37;
    int minimiseZoneRight = 20;
    bool minimiseHighlighted = false, fullScreenHighlighted = false, closeHighlighted = false;
    bool firstMode, secondMode;

    // Cut once from the strip image: the strip at rest, each zone lit, and
    // the close zone alone for the close-only strip.
    juce::Image stripAtRest, minimiseLit, fullScreenLit, closeLit, closeAtRest, closeOnlyLit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WinMovCan)
};
