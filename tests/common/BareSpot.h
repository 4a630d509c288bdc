#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// A point of the component where a click hits the component itself, none of
// its children (searched on a 3 px grid from the top left). Message thread only.
inline juce::Point<float> bareSpotOf (juce::Component& c)
{
    for (int y = 2; y < c.getHeight(); y += 3)
        for (int x = 2; x < c.getWidth(); x += 3)
            if (c.getComponentAt (x, y) == &c)
                return { (float) x, (float) y };

    ADD_FAILURE() << "no bare spot";
    return {};
}
