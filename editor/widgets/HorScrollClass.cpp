/*
 * A horizontal scroll bar whose position moves by one from the end zones, by a page from the track
 * on either side of the thumb, or by dragging the thumb, and broadcasts each change. Mouse hit
 * tests place the thumb with getStep's whole-pixel step, while paint places it by the exact ratio,
 * so the drawn thumb and its hit zone can differ by a few pixels.
 */
#include "HorScrollClass.h"

#include "KitArtNames.h"
#include "WidgetArt.h"

namespace
{
const juce::Colour trackFill { 0xff808080 };
const juce::Colour trackOutline { 0xff616161 };
constexpr int barHeight = 14;
}

HorScrollClass::HorScrollClass()
    : barColumn (WidgetArt::get (KitArt::scrollBar).getClippedImage ({ 5, 0, 2, barHeight }))
{
    setSize (40, 14);
}

HorScrollClass::~HorScrollClass() = default;

int HorScrollClass::getStep() const noexcept
{
    // Example: a 200-px bar gives travel 200 - 60 - 28 = 112 and a step of 112 / 11 = 10 px per
    // position.
    const int travel = getWidth() - thumbWidth - 2 * endZone;
    return maximum > 0 ? juce::jmax (1, travel / maximum) : 1;
}

void HorScrollClass::positionChanged()
{
    sendChangeMessage();
    repaint();
}

void HorScrollClass::moveBy (int delta)
{
    setPosition (position + delta);
}

void HorScrollClass::setPosition (int newPosition)
{
    // The upper bound is never below 0, so the range stays valid for any maximum; an unchanged
    // position sends nothing.
    newPosition = juce::jlimit (0, juce::jmax (0, maximum), newPosition);

    if (newPosition != position)
    {
        position = newPosition;
        positionChanged();
    }
}

void HorScrollClass::mouseDown (const juce::MouseEvent& event)
{
    const int x = event.x, w = getWidth(), h = getHeight();
    const int thumbX = getThumbX();

    // The end zones are tested as squares as wide as the bar is high; a press on the thumb itself
    // does nothing here.
    if (x < h)
        moveBy (-1);
    else if (x > w - h)
        moveBy (1);
    else if (x < thumbX)
        moveBy (-pageStep);
    else if (x > thumbX + thumbWidth)
        moveBy (pageStep);
}

void HorScrollClass::mouseDrag (const juce::MouseEvent& event)
{
    // Centres the thumb on the mouse: with a step of 10, x 74 gives 74 - 30 - 14 = 30 and position
    // 3.
    const int grabbed = event.x - thumbWidth / 2 - endZone;
    setPosition ((int) ((double) grabbed / (double) getStep()));   // truncated towards zero
}

void HorScrollClass::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int trackWidth = w - 2 * endZone;

    g.setColour (juce::Colours::black);
    // The two-column strip is stretched over the whole bar, end zones included, before the track
    // covers the middle.
    g.drawImage (barColumn, 0, 0, w, barHeight, 0, 0, 2, barHeight);

    if (trackWidth > 0)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (endZone, 0, trackWidth, barHeight);

        g.setColour (trackFill);
        g.fillRect (endZone, 0, trackWidth, barHeight);
        g.setColour (trackOutline);
        g.drawRect (endZone, 0, trackWidth, barHeight, 1);

        // The thumb's look follows the exact ratio, not the mouse rules' whole-pixel steps.
        const int thumbX = endZone + (maximum > 0 ? (int) ((double) position * (double) (trackWidth - thumbWidth)
                                                           / (double) maximum)
                                                  : 0);
        g.setColour (juce::Colours::black);
        g.drawImage (barColumn, thumbX, 0, thumbWidth, barHeight, 0, 0, 2, barHeight);
        g.setColour (trackFill);
        g.fillRect (thumbX, 0, 1, barHeight);
    }

    g.setColour (trackFill);
    // The last column is redrawn in the track colour after the clip is restored.
    g.fillRect (w - 1, 0, 1, barHeight);
}
