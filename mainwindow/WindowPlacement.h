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
// the most of the component (the first of equals; the nearest when none
// shows any of it) into `area`, where the window system has it now. A component on no screen yet (built, not
// shown) takes the main display's, where a host opens a new window. `area`
// stays as it is when there is no display at all.
void takeDisplayArea (const juce::Component& component, juce::Rectangle<int>& area);
}
