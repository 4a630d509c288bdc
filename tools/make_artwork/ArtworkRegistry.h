#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <string>
#include <vector>

// The named images of the widgets, panels and windows. Each area paints its
// own images in a file of its own here and registers them with a static
// Registrar; make_artwork encodes every registered image as PNG and compiles
// it in under its name (WidgetArt::get in the plug-in).
namespace ArtworkRegistry
{
struct Entry
{
    std::string name;
    int width = 0, height = 0;
    std::function<juce::Image()> paint;
};

// Every registered image, in registration order.
std::vector<Entry>& entries();

// Registers one image; `paint` must return an image of exactly width x height.
struct Registrar
{
    Registrar (const char* name, int width, int height, std::function<juce::Image()> paint);
};
}
