/*
 * Listens to every mouse press on the desktop while started, and calls its callback for any press
 * outside the spared components and their children. The watching flag pairs start and stop, so
 * repeated calls add or remove the global listener only once, and the destructor stops it.
 */
#include "OutsideClickWatcher.h"

#include <utility>

OutsideClickWatcher::OutsideClickWatcher (std::function<void()> callback) : onClickOutside (std::move (callback)) {}

OutsideClickWatcher::~OutsideClickWatcher()
{
    stop();
}

void OutsideClickWatcher::spare (juce::Component& component)
{
    spared.emplace_back (&component);
}

void OutsideClickWatcher::start()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (! std::exchange (watching, true))
        juce::Desktop::getInstance().addGlobalMouseListener (this);
}

void OutsideClickWatcher::stop()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (std::exchange (watching, false))
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
}

bool OutsideClickWatcher::isSpared (const juce::Component* pressed) const
{
    for (const auto& component : spared)
        if (component != nullptr && (component == pressed || component->isParentOf (pressed)))
            return true;

    return false;
}

void OutsideClickWatcher::mouseDown (const juce::MouseEvent& e)
{
    if (watching && ! isSpared (e.eventComponent) && onClickOutside)
    {
        // A copy runs: the answer may delete the owner, and this with it.
        const auto callback = onClickOutside;
        callback();
    }
}
