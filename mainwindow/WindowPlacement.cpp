/*
 * Picks the display a component belongs to and hands back that display's user area. A showing
 * component is placed by where its native window lies on screen, and one that is not showing gets
 * the main display. Both searches read the desktop's display list and return pointers into it, so
 * those pointers hold only while the list is unchanged.
 */
#include "WindowPlacement.h"

#include "NativeWindow.h"

#include <limits>

namespace
{
// Returns the display flagged as main, or else the first one listed, and nullptr only for an empty
// list.
const juce::Displays::Display* mainDisplay (const juce::Array<juce::Displays::Display>& displays)
{
    for (const auto& display : displays)
        if (display.isMain)
            return &display;

    return displays.isEmpty() ? nullptr : &displays.getReference (0);
}

// Unlike the desktop's own search, a tie never goes to the last display: a
// window that no display holds yet is not placed on the smallest one listed.
const juce::Displays::Display* displayFor (const juce::Array<juce::Displays::Display>& displays,
                                           juce::Rectangle<int> screenArea)
{
    const juce::Displays::Display* found = nullptr;
    // Starts at zero, so a display with no overlap is never picked by this first pass.
    juce::int64 largest = 0;

    for (const auto& display : displays)
    {
        const auto common = display.totalArea.getIntersection (screenArea);
        // Widened to 64 bits before multiplying, so a large overlap cannot overflow int.
        const auto area = (juce::int64) common.getWidth() * common.getHeight();

        // Strictly greater, so the first of several equal overlaps keeps the place.
        if (area > largest)
        {
            largest = area;
            found = &display;
        }
    }

    if (found != nullptr)
        return found;

    const auto centre = screenArea.getCentre();
    auto nearest = std::numeric_limits<double>::max();

    // Reached only when no display overlaps the area. The display whose nearest point lies closest
    // to the area's centre wins, again the first of equals.
    for (const auto& display : displays)
    {
        const auto distance = display.totalArea.getConstrainedPoint (centre).toDouble().getDistanceFrom (centre.toDouble());

        if (distance < nearest)
        {
            nearest = distance;
            found = &display;
        }
    }

    return found;
}
}

namespace WindowPlacement
{
void takeDisplayArea (const juce::Component& component, juce::Rectangle<int>& area)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    const auto* display = component.isShowing() ? displayFor (displays, NativeWindow::screenBoundsOf (component))
                                                : mainDisplay (displays);

    // With no display at all, area keeps whatever the caller put in it.
    if (display != nullptr)
        area = display->userArea;
}
}
