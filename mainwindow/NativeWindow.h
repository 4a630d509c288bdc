#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the window system itself says about the window that shows a
// component, where the framework's own idea falls short for an editor
// embedded in a host's window (its window a child of the host's, as every
// VST3 host on Linux and Windows makes it). Message thread only.
namespace NativeWindow
{
// The component's bounds on the desktop as the window system has them now.
// JUCE 7's Linux code takes the host's window position only when its own
// window is configured, entered or clicked, and keeps one for all of them:
// after the host moved its window, or for an editor opened after one
// elsewhere, the framework reads the old place.
juce::Rectangle<int> screenBoundsOf (const juce::Component& component);

// Where the component's top-left sits in the outermost window that holds it
// on the screen (the host's window with its own bars, the window manager's
// frame with the title bar): what the host puts above and left of it. (0, 0)
// for a component that is not on screen.
juce::Point<int> placeInOuterWindow (const juce::Component& component);

// Keys in a host on Linux. JUCE's Linux code takes the input focus for the
// editor's window on every click and passes no key it leaves unused on to
// the host (its Windows code does), so keys the plug-in does not use are
// left to the host's window instead: the editor's window no longer asks for
// key events (typed over it, they go on to the host's window) and, when it
// has the input focus, gives it to the host's window. Leaving does nothing
// for a window of its own; neither does anything on other systems.
void leaveKeysToHost (const juce::Component& editor);

// The editor's window asks for key events again (a part of the plug-in uses them).
void takeKeys (const juce::Component& editor);
}
