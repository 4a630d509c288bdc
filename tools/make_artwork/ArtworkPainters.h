#pragma once

#include <juce_graphics/juce_graphics.h>

// Painters of the shared widget artwork. Each returns one finished image of
// its role's pixel size, drawn with vector graphics only, so the artwork can
// be regenerated and restyled from code.
namespace ArtworkPainters
{
// Shared palette: a dark, slightly blue-grey hardware look with a cyan light.
namespace Palette
{
const juce::Colour accent { 0xff2fd4ee };       // lit value arc
const juce::Colour accentCore { 0xffb6fffd };   // hot centre of the arc, as the value texts
const juce::Colour groove { 0xff20242a };
const juce::Colour grooveEdge { 0xff08090b };
}

// A blank image the size of a role, fully transparent (ARGB) or black (RGB).
juce::Image makeCanvas (int width, int height, bool withAlpha);

juce::Image paintKnobFilmStrip();

// One knob of the film strip's look (groove, lit arc up to `fraction` 0..1,
// cap and pointer) centred at (cx, cy); it reaches about 19 px out.
void paintKnobFrame (juce::Graphics& g, float cx, float cy, float fraction);
juce::Image paintKnobPlate (int kind);
juce::Image paintWhiteKey (bool down);
juce::Image paintBlackKey (bool down);
juce::Image paintWideStrip();
}
