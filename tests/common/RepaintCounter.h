#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Counts the repaint requests that reach a component (its own, and its
// children's passing up through it) and keeps the largest area asked for,
// standing in for its cached image and painting the component as usual. Install it with
// component.setCachedComponentImage (new RepaintCounter (component)); the
// component owns it.
struct RepaintCounter : public juce::CachedComponentImage
{
    explicit RepaintCounter (juce::Component& c) : component (c) {}

    void paint (juce::Graphics& g) override { component.paintEntireComponent (g, false); ++paints; }
    bool invalidateAll() override { return invalidate (component.getLocalBounds()); }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        ++requests;

        if (area.getWidth() * area.getHeight() > largest.getWidth() * largest.getHeight())
            largest = area;

        return true;
    }
    void releaseResources() override {}

    juce::Component& component;
    int requests = 0;
    int paints = 0;
    juce::Rectangle<int> largest;
};
