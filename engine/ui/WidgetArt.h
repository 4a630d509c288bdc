#pragma once

#include <juce_graphics/juce_graphics.h>

// The compiled-in images of the widgets, panels and windows, by name (painted
// at build time by tools/make_artwork, each area in a file of its own there).
// An image is decoded on first use through juce::ImageCache, so every holder
// and every later editor shares one decoded copy. Message thread only.
namespace WidgetArt
{
// The image of that name; an invalid image when no image has the name.
juce::Image get (const char* name);

// Whether an image of that name is compiled in, and its pixel size (0, 0 when not).
bool exists (const char* name) noexcept;
juce::Point<int> sizeOf (const char* name) noexcept;

// Every compiled-in name, sorted.
juce::StringArray allNames();
}
