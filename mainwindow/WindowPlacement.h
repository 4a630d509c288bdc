#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Small placement helpers the main window's panels share.
namespace WindowPlacement
{
// Brings a child to the front of its siblings and keeps it above them.
inline void keepAbove (juce::Component& child)
{
    child.setAlwaysOnTop (true);
    child.toFront (false);
}

// Takes the user area (the desktop less task bars) of the display that shows
// the component into `area`; leaves `area` as it is when no display does.
inline void takeDisplayArea (const juce::Component& component, juce::Rectangle<int>& area)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();

    if (const auto* display = displays.getDisplayForRect (component.getScreenBounds()))
        area = display->userArea;
}
}
