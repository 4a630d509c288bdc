/*
 * A coloured overlay that paints only while its shown flag is set. Hiding clears the flag, makes
 * it invisible and parks it off the page; showFor can end itself through its timer.
 */
#include "GroupImg.h"

namespace
{
const juce::Rectangle<int> parkingPlace { -100, -100, 2, 2 };
}

GroupImg::GroupImg (juce::uint32 argb)
    : colour (argb)
{
    setVisible (false);
    park();
}

GroupImg::~GroupImg() = default;

void GroupImg::park()
{
    setBounds (parkingPlace);
}

void GroupImg::showAt (juce::Rectangle<int> area)
{
    setBounds (area);
    shown = true;
    setVisible (true);
    setBounds (area);
}

void GroupImg::hide()
{
    shown = false;
    setVisible (false);
    park();
}

void GroupImg::showFor (int milliseconds)
{
    shown = true;
    setVisible (true);

    // Switching the flag off and on brings it in front of its siblings.
    setAlwaysOnTop (false);
    setAlwaysOnTop (true);

    if (milliseconds > 0)
        startTimer (milliseconds);
}

void GroupImg::mouseDown (const juce::MouseEvent&)
{
    sendChangeMessage();
}

void GroupImg::paint (juce::Graphics& g)
{
    if (shown)
        g.fillAll (colour);
}

// Hiding first, then stopping the timer, makes each showFor a single flash.
void GroupImg::timerCallback()
{
    hide();
    stopTimer();
}
