#include "ArtworkRegistry.h"

namespace ArtworkRegistry
{
std::vector<Entry>& entries()
{
    static std::vector<Entry> all;   // built on first use, so registration order never matters
    return all;
}

Registrar::Registrar (const char* name, int width, int height, std::function<juce::Image()> paint)
{
    entries().push_back ({ name, width, height, std::move (paint) });
}
}
