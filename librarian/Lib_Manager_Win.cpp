#include "Lib_Manager_Win.h"
#include "Lib_Manager_Comp.h"

Lib_Manager_Win::Lib_Manager_Win (VarnixAudioProcessor* processor)
    : juce::DocumentWindow ({}, juce::Colours::black, 0, true)
{
    setTitleBarHeight (0);
    repaint (getTitleBarArea());

    content = new Lib_Manager_Comp (processor);
    setContentOwned (content, true);
    content->window = this;
}

Lib_Manager_Win::~Lib_Manager_Win()
{
    clearContentComponent();
}

void Lib_Manager_Win::showInFront()
{
    // Off and on again brings it to the front, above the host. Where a window
    // cannot change that while it exists (X11), each change makes a new one.
    setAlwaysOnTop (false);
    setAlwaysOnTop (true);
    setVisible (true);

   #if JUCE_LINUX || JUCE_BSD
    // A new X11 window sets its bounds once more from the component's on its
    // first paint, a frame later. The window manager reparents a window into a
    // frame made in the display's corner and only then moves the frame into
    // place; the framework may read that corner as the window's position
    // meanwhile, and that first paint would then move the window there for
    // good. Painted now, before any event of the window manager is handled,
    // the window keeps its own bounds.
    if (auto* peer = getPeer())
    {
        repaint();
        peer->performAnyPendingRepaintsNow();
    }
   #endif
}
