/*
 * Runs the callback on peer or visibility changes, but only while the component is showing and a
 * callback is set.
 */
#include "OnScreenWatcher.h"

OnScreenWatcher::OnScreenWatcher (juce::Component& watched, std::function<void()> callback)
    : juce::ComponentMovementWatcher (&watched), component (watched), onScreen (std::move (callback))
{
}

void OnScreenWatcher::tellIfShowing()
{
    if (component.isShowing() && onScreen != nullptr)
        onScreen();
}
