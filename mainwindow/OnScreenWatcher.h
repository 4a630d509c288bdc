#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Calls back whenever a component may have come onto the screen: it, or a
// window that holds it, was shown or got its place on the desktop (a host
// attaching the editor to its own window). What only a window on the screen
// may do waits for it: a host that makes the editor just to ask whether
// there is one never shows it.
class OnScreenWatcher : private juce::ComponentMovementWatcher
{
public:
    OnScreenWatcher (juce::Component& watched, std::function<void()> onScreen);

private:
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override { tellIfShowing(); }
    void componentVisibilityChanged() override { tellIfShowing(); }

    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    void tellIfShowing();

    juce::Component& component;
    std::function<void()> onScreen;
};
