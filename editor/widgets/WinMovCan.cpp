/*
 * Draws a window-control strip cut from one image and turns mouse activity into highlights and
 * `WinToolCode` reports. `mouseMove` lights one zone at a time and `mouseExit` clears them all.
 * `mouseDown` stores `pressedZone`, and `mouseUp` reports `releasedZone` only when the two match.
 * The close-only strip reports close on every release. The mode pair given to the constructor
 * decides which of these paths run: a mixed pair runs none of them.
 */
#include "WinMovCan.h"

#include "KitArtNames.h"
#include "WidgetArt.h"

WinMovCan::WinMovCan (bool first, bool second) : firstMode (first), secondMode (second)
{
    // The highlighted band starts at row 16 and ends with the image (14 rows):
    // its zones are cut 16 rows high and so come out 14 rows, drawn 1:1.
    const auto image = WidgetArt::get (KitArt::windowStrip);
    stripAtRest = image.getClippedImage ({ 0, 0, 54, 15 });
    minimiseLit = image.getClippedImage ({ 0, 16, 20, 16 });
    fullScreenLit = image.getClippedImage ({ 20, 16, 15, 16 });
    closeLit = image.getClippedImage ({ 37, 16, 17, 16 });
    closeAtRest = image.getClippedImage ({ 36, 0, 17, 15 });
    closeOnlyLit = image.getClippedImage ({ 36, 16, 17, 16 });

    // A mixed pair also gets the 54-px width.
    setSize (isCloseOnlyStrip() ? 17 : 54, 30);
}

WinMovCan::~WinMovCan() = default;

void WinMovCan::addListener (winToolListener* listener)
{
    // Null listeners and listeners already in the list are ignored.
    listeners.add (listener);
}

void WinMovCan::notifyListeners (int code)
{
    listeners.callLastFirst ([this, code] (winToolListener& l) { l.winToolClicked (this, code); });
}

int WinMovCan::zoneAt (int x) const noexcept
{
    // For example, x 10 gives minimise (120), x 30 or 37 gives full screen (121), and x 40 gives
    // close (122); a negative x also gives minimise.
    if (x < minimiseZoneRight)
        return winToolMinimise;

    return x > closeZoneLeft ? winToolClose : winToolFullScreen;
}

bool WinMovCan::isHighlighted (int code) const noexcept
{
    switch (code)
    {
        case winToolMinimise: return minimiseHighlighted;
        case winToolFullScreen: return fullScreenHighlighted;
        case winToolClose: return closeHighlighted;
        default: return false;
    }
}

void WinMovCan::highlightOnly (int code)
{
    // Moves within the lit zone return here, so they cause no repaint.
    if (isHighlighted (code))
        return;

    // Exactly one zone ends up lit, or none for an unknown code.
    minimiseHighlighted = code == winToolMinimise;
    fullScreenHighlighted = code == winToolFullScreen;
    closeHighlighted = code == winToolClose;
    repaint();
}

void WinMovCan::mouseMove (const juce::MouseEvent& event)
{
    if (isThreeZoneStrip())
        highlightOnly (zoneAt (event.x));
    else if (isCloseOnlyStrip())
        highlightOnly (winToolClose);
}

void WinMovCan::mouseExit (const juce::MouseEvent&)
{
    minimiseHighlighted = fullScreenHighlighted = closeHighlighted = false;
    repaint();
}

void WinMovCan::mouseDown (const juce::MouseEvent& event)
{
    // With a mixed pair, `pressedZone` keeps its last value.
    if (isThreeZoneStrip())
        pressedZone = zoneAt (event.x);
    else if (isCloseOnlyStrip())
        pressedZone = winToolClose;
}

void WinMovCan::mouseUp (const juce::MouseEvent& event)
{
    if (isCloseOnlyStrip())
    {
        // The close-only strip closes on any release, wherever it happens.
        releasedZone = winToolClose;
        notifyListeners (winToolClose);
        return;
    }

    if (! isThreeZoneStrip())
        return;

    // A release dragged outside the strip reports nothing; the edges themselves still count as
    // inside.
    if (event.x < 0 || event.x > getWidth() || event.y < 0 || event.y > getHeight())
        return;

    releasedZone = zoneAt (event.x);

    // A press at x 10 released at x 45 reports nothing, because minimise and close differ.
    if (releasedZone == pressedZone)
        notifyListeners (releasedZone);
}

void WinMovCan::paint (juce::Graphics& g)
{
    if (isThreeZoneStrip())
    {
        g.drawImageAt (stripAtRest, 0, 0);

        if (minimiseHighlighted)
            g.drawImageAt (minimiseLit, 0, 0);

        if (fullScreenHighlighted)
            g.drawImageAt (fullScreenLit, 20, 0);

        // Each lit piece is drawn at the column it was cut from, so it covers its own zone of the
        // strip at rest.
        if (closeHighlighted)
            g.drawImageAt (closeLit, closeZoneLeft, 0);
    }
    else if (isCloseOnlyStrip())
    {
        // Lit under the mouse as the three-zone strip's close zone is.
        g.drawImageAt (closeAtRest, 0, 0);

        if (closeHighlighted)
            g.drawImageAt (closeOnlyLit, 0, 0);
    }
}
