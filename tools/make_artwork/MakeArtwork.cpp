// Build-time generator of the shared widget artwork.
//
//   make_artwork <output.cpp> [png-folder]
//
// Paints every image of the artwork, encodes each as PNG and writes a C++
// source holding the PNG data: the shared artwork in role order
// (ArtworkData::pngData and ArtworkData::pngSize) and every image of the
// registry by name, sorted (ArtworkData::namedPngs). With a folder it also
// writes the PNG files there, for a person to look at.

#include "ArtworkPainters.h"
#include "ArtworkRegistry.h"
#include "../../engine/ui/QmsResor.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace ArtworkPainters
{
// Every painter gets its image from here; the final true clears the pixels, so a canvas with alpha
// starts fully transparent and a painter only has to draw what it shows.
juce::Image makeCanvas (int width, int height, bool withAlpha)
{
    // The software renderer needs no display, so this runs on build machines.
    return juce::Image (withAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, true,
                        juce::SoftwareImageType());
}

// The alpha follows the distance to the nearest border: a pixel on the border gets 0.35, one 2 px
// in gets 0.35 + 0.65 * 2 / 4 = 0.675, and from 4 px in it is opaque. Because the minimum of all
// four distances is taken, corners fade no further than straight edges.
juce::Image paintWideStrip()
{
    const int w = QmsResor::imageWidth (QmsResor::wideStrip);
    const int h = QmsResor::imageHeight (QmsResor::wideStrip);
    auto strip = makeCanvas (w, h, true);

    // Black, its outermost pixels fading out so it blends into what lies below.
    constexpr int edge = 4;

    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const int distance = juce::jmin (x, y, w - 1 - x, h - 1 - y);
            const float alpha = distance >= edge ? 1.0f : 0.35f + 0.65f * (float) distance / (float) edge;
            strip.setPixelAt (x, y, juce::Colours::black.withAlpha (alpha));
        }
    }

    return strip;
}
}

namespace
{
// Indexed by role, so the order must follow the QmsResor role values. Each name is also used as an
// array name in the generated source and as a PNG file name, so it must be a valid identifier and
// distinct.
const char* const roleNames[QmsResor::numImageRoles] = {
    "wide_strip", "knob_film_strip", "knob_plate_0", "knob_plate_1", "knob_plate_2",
    "white_key_up", "white_key_down", "black_key_up", "black_key_down"
};

// A role with no case yields an empty 0 x 0 image, which the size check in main then reports.
juce::Image paintRole (int role)
{
    using namespace ArtworkPainters;

    switch (role)
    {
        case QmsResor::wideStrip:     return paintWideStrip();
        case QmsResor::knobFilmStrip: return paintKnobFilmStrip();
        case QmsResor::knobPlate0:    return paintKnobPlate (0);
        case QmsResor::knobPlate1:    return paintKnobPlate (1);
        case QmsResor::knobPlate2:    return paintKnobPlate (2);
        case QmsResor::whiteKeyUp:    return paintWhiteKey (false);
        case QmsResor::whiteKeyDown:  return paintWhiteKey (true);
        case QmsResor::blackKeyUp:    return paintBlackKey (false);
        case QmsResor::blackKeyDown:  return paintBlackKey (true);
        default:                      return {};
    }
}

// The stream overwrites the block from its start rather than appending, so each image needs a
// fresh block; the result is false when the PNG encoder fails.
bool encodePng (const juce::Image& image, juce::MemoryBlock& png)
{
    juce::MemoryOutputStream stream (png, false);
    juce::PNGImageFormat format;
    return format.writeImageToStream (image, stream);
}

// Writes the bytes in decimal, 24 to a line, each followed by a comma; a 50-byte block gives lines
// of 24, 24 and 2 bytes.
void writeArray (std::ofstream& out, const std::string& name, const juce::MemoryBlock& data)
{
    out << "const unsigned char " << name << "[" << data.getSize() << "] = {";

    const auto* bytes = static_cast<const unsigned char*> (data.getData());

    for (size_t i = 0; i < data.getSize(); ++i)
        out << (i % 24 == 0 ? "\n    " : "") << (int) bytes[i] << ",";

    out << "\n};\n\n";
}
}

int main (int argc, char** argv)
{
    // Exit code 2 marks a usage error, and 1 marks any failure below.
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: make_artwork <output.cpp> [png-folder]\n");
        return 2;
    }

    const std::string outputPath = argv[1];
    // An empty second argument counts as no folder; the default File stands for "no folder" in
    // every later check.
    const juce::File pngFolder = argc > 2 && argv[2][0] != 0 ? juce::File (juce::String (argv[2])) : juce::File();

    if (pngFolder != juce::File() && ! pngFolder.createDirectory())
    {
        std::fprintf (stderr, "make_artwork: cannot create %s\n", argv[2]);
        return 1;
    }

    std::vector<juce::MemoryBlock> pngs;

    // Each image is checked against the size QmsResor declares for its role. Any failure returns
    // before the output file is opened, so an earlier output is never left half written.
    for (int role = 0; role < QmsResor::numImageRoles; ++role)
    {
        const auto image = paintRole (role);
        const auto expectedRole = static_cast<QmsResor::ImageRole> (role);

        if (image.getWidth() != QmsResor::imageWidth (expectedRole)
            || image.getHeight() != QmsResor::imageHeight (expectedRole))
        {
            std::fprintf (stderr, "make_artwork: %s has the wrong size\n", roleNames[role]);
            return 1;
        }

        juce::MemoryBlock png;

        if (! encodePng (image, png))
        {
            std::fprintf (stderr, "make_artwork: cannot encode %s\n", roleNames[role]);
            return 1;
        }

        // PNG files already written stay on disk if a later image fails.
        if (pngFolder != juce::File())
            pngFolder.getChildFile (juce::String (roleNames[role]) + ".png").replaceWithData (png.getData(), png.getSize());

        pngs.push_back (std::move (png));
    }

    // The named images of the widgets, sorted so the plug-in can search them.
    auto& named = ArtworkRegistry::entries();
    // Sorting puts equal names next to each other, so comparing neighbours finds every duplicate.
    // The sorted index i also names the arrays named_i and orders the table, so both agree.
    std::sort (named.begin(), named.end(), [] (const auto& a, const auto& b) { return a.name < b.name; });
    std::vector<juce::MemoryBlock> namedPngs;

    for (size_t i = 0; i < named.size(); ++i)
    {
        const auto& entry = named[i];

        if (i > 0 && named[i - 1].name == entry.name)
        {
            std::fprintf (stderr, "make_artwork: %s is registered twice\n", entry.name.c_str());
            return 1;
        }

        const auto image = entry.paint();

        if (image.getWidth() != entry.width || image.getHeight() != entry.height)
        {
            std::fprintf (stderr, "make_artwork: %s is %d x %d, not %d x %d\n", entry.name.c_str(),
                          image.getWidth(), image.getHeight(), entry.width, entry.height);
            return 1;
        }

        juce::MemoryBlock png;

        if (! encodePng (image, png))
        {
            std::fprintf (stderr, "make_artwork: cannot encode %s\n", entry.name.c_str());
            return 1;
        }

        if (pngFolder != juce::File())
            pngFolder.getChildFile (juce::String (entry.name) + ".png").replaceWithData (png.getData(), png.getSize());

        namedPngs.push_back (std::move (png));
    }

    // Binary mode writes each "\n" unchanged on every platform.
    std::ofstream out (outputPath, std::ios::binary);
    out << "// Generated by make_artwork: the PNG data of the widget artwork.\n\n"
           "namespace\n{\n";

    for (int role = 0; role < QmsResor::numImageRoles; ++role)
        writeArray (out, roleNames[role], pngs[(size_t) role]);

    for (size_t i = 0; i < named.size(); ++i)
        writeArray (out, "named_" + std::to_string (i), namedPngs[i]);

    // A const object at namespace scope has internal linkage in C++, so these extern declarations
    // are what let other files link to the arrays.
    out << "}\n\nnamespace ArtworkData\n{\n"
           "extern const unsigned char* const pngData[" << QmsResor::numImageRoles << "];\n"
           "extern const int pngSize[" << QmsResor::numImageRoles << "];\n\n"
           "const unsigned char* const pngData[] = {\n";

    // Each entry names an array written above under the same role name, in role order, so
    // pngData[r] and pngSize[r] belong to the same image.
    for (int role = 0; role < QmsResor::numImageRoles; ++role)
        out << "    " << roleNames[role] << ",\n";

    out << "};\n\nconst int pngSize[] = {\n";

    for (int role = 0; role < QmsResor::numImageRoles; ++role)
        out << "    " << pngs[(size_t) role].getSize() << ",\n";

    out << "};\n\n"
           "struct NamedPng { const char* name; const unsigned char* data; int size; int width; int height; };\n"
           "extern const NamedPng namedPngs[];\n"
           "extern const int numNamedPngs;\n\n"
           "const NamedPng namedPngs[] = {\n";

    for (size_t i = 0; i < named.size(); ++i)
        out << "    { \"" << named[i].name << "\", named_" << i << ", " << namedPngs[i].getSize() << ", "
            << named[i].width << ", " << named[i].height << " },\n";

    // With no named images, a placeholder keeps the array from being empty, which C++ does not
    // allow. numNamedPngs is still 0, so the placeholder is never searched.
    if (named.empty())
        out << "    { \"\", nullptr, 0, 0, 0 },\n";

    out << "};\n\nconst int numNamedPngs = " << named.size() << ";\n}\n";

    // A failed open or any failed write leaves the stream not good, so this one check covers all
    // of them.
    if (! out.good())
    {
        std::fprintf (stderr, "make_artwork: cannot write %s\n", outputPath.c_str());
        return 1;
    }

    return 0;
}
