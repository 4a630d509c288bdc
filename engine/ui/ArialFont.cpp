/*
 * Picks once which typeface stands in for Arial on this system, and builds every font in it.
 */
#include "ArialFont.h"

const juce::String& arialTypefaceName()
{
    static const juce::String name = [] {
        const auto installed = juce::Font::findAllTypefaceNames();

        // Liberation Sans wins only when Arial is missing and Liberation Sans is installed; with
        // neither installed the name stays Arial.
        if (installed.contains ("Arial") || ! installed.contains ("Liberation Sans"))
            return juce::String ("Arial");

        return juce::String ("Liberation Sans");
    }();

    return name;
}

juce::Font arialFont (float height, int styleFlags)
{
    return juce::Font (arialTypefaceName(), height, styleFlags);
}
