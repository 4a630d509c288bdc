#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where the X server has a window now, asked over a connection of the test's
// own: what the window manager has done with the moves asked of it, which
// the framework hears of only later (its ConfigureNotify handling reads the
// server's position again, so an answer that comes late can take the window
// back to where the server had it then). Linux only; elsewhere a window is
// where the framework put it.
namespace XWindowOrigin
{
// True when the server shows the window (a peer's native handle) with its
// top-left at `physicalTopLeft`, in the screen's own pixels; always true
// where there is no X server.
bool isAt (void* nativeWindow, juce::Point<int> physicalTopLeft);
}
