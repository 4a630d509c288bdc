#pragma once

#include <juce_graphics/juce_graphics.h>

// Every text of the plug-in is drawn in "Arial". Where the system has no
// Arial (Linux machines), its metric twin "Liberation Sans" stands in, so
// text is measured and placed as on Windows.
juce::Font arialFont (float height, int styleFlags = juce::Font::plain);

// The typeface name arialFont uses on this system.
const juce::String& arialTypefaceName();
