/*
 * Finds compiled-in PNG entries by name with a binary search over the generated table, which
 * therefore has to stay in strcmp order. From the entry found, the other functions return a
 * decoded image, a yes or no, a pixel size or the list of all names. Only get decodes anything;
 * exists and sizeOf read only the table's fields.
 */
#include "WidgetArt.h"

#include <cstring>

// Generated at build time (tools/make_artwork), sorted by name.
namespace ArtworkData
{
struct NamedPng { const char* name; const unsigned char* data; int size; int width; int height; };
extern const NamedPng namedPngs[];
extern const int numNamedPngs;
}

namespace
{
const ArtworkData::NamedPng* find (const char* name) noexcept
{
    if (name == nullptr)
        return nullptr;

    // With an empty table, high starts at -1, so the loop never runs and every lookup gives
    // nullptr.
    int low = 0, high = ArtworkData::numNamedPngs - 1;

    while (low <= high)
    {
        const int middle = (low + high) / 2;
        const int order = std::strcmp (ArtworkData::namedPngs[middle].name, name);

        if (order == 0)
            return &ArtworkData::namedPngs[middle];

        // A negative order means the middle name sorts before the one sought, so the search goes
        // on in the upper half.
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }

    return nullptr;
}
}

namespace WidgetArt
{
juce::Image get (const char* name)
{
    const auto* entry = find (name);
    // The assertion stops only debug builds; a release build goes on and returns an invalid image.
    jassert (entry != nullptr);   // no image of that name is compiled in

    if (entry == nullptr)
        return {};

    // The cache keys the image by the data's address: decoded once, shared after.
    return juce::ImageCache::getFromMemory (entry->data, entry->size);
}

bool exists (const char* name) noexcept
{
    return find (name) != nullptr;
}

juce::Point<int> sizeOf (const char* name) noexcept
{
    const auto* entry = find (name);
    return entry != nullptr ? juce::Point<int> { entry->width, entry->height } : juce::Point<int>();
}

juce::StringArray allNames()
{
    juce::StringArray names;

    for (int i = 0; i < ArtworkData::numNamedPngs; ++i)
        names.add (ArtworkData::namedPngs[i].name);

    return names;
}
}
