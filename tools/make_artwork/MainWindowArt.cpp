#include "ArtworkPainters.h"
#include "ArtworkRegistry.h"
#include "../../mainwindow/MainArtNames.h"

#include <cmath>

// The main window's images: the name plate and emblem of the editor page's
// top strip, the corner handle's face, and the about panel's box and plate.
// Brushed dark metal with the cyan light of the knobs' arcs; lettering in
// Arial's metric twin, the face every text of the plug-in uses.
namespace
{
using ArtworkPainters::makeCanvas;
using ArtworkPainters::Palette::accent;
using ArtworkPainters::Palette::accentCore;

juce::Font letteringFont (float height, int style = juce::Font::plain)
{
    return juce::Font ("Liberation Sans", height, style);
}

void fillVertical (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom, float corner)
{
    g.setGradientFill (juce::ColourGradient (top, 0.0f, area.getY(), bottom, 0.0f, area.getBottom(), false));
    g.fillRoundedRectangle (area, corner);
}

// A dark plate with a bevel: shadow below, a light lip above, a fine rim.
void drawPlate (juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillRoundedRectangle (area.translated (0.0f, 1.5f), corner);
    fillVertical (g, area, juce::Colour (0xff2c3036), juce::Colour (0xff15171b), corner);

    // Fine horizontal brushing.
    for (float y = area.getY() + 2.0f; y < area.getBottom() - 2.0f; y += 2.0f)
    {
        g.setColour (juce::Colours::white.withAlpha (std::fmod (y * 7.0f, 5.0f) < 2.5f ? 0.018f : 0.035f));
        g.fillRect (area.getX() + corner * 0.5f, y, area.getWidth() - corner, 1.0f);
    }

    g.setColour (juce::Colour (0xff07080a));
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    g.drawHorizontalLine ((int) area.getY() + 1, area.getX() + corner, area.getRight() - corner);
}

// The area of a plate that fills an image but for a 2 px margin (3 px below, for its shadow).
juce::Rectangle<float> plateArea (MainArt::ImageSize size)
{
    return { 2.0f, 2.0f, (float) size.width - 4.0f, (float) size.height - 5.0f };
}

// A line of light: a soft glow with a bright core.
void strokeLit (juce::Graphics& g, const juce::Path& path, float glowWidth, float coreWidth, float glowAlpha)
{
    g.setColour (accent.withAlpha (glowAlpha));
    g.strokePath (path, juce::PathStrokeType (glowWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (accentCore);
    g.strokePath (path, juce::PathStrokeType (coreWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawAccentLine (juce::Graphics& g, float x, float y, float width)
{
    g.setColour (accent.withAlpha (0.25f));
    g.fillRect (x, y - 1.0f, width, 3.0f);
    g.setColour (accent);
    g.fillRect (x, y, width, 1.0f);
}

// A sine-like wave across an area: the emblem's and the plate's motif.
juce::Path wavePath (juce::Rectangle<float> area, float cycles)
{
    juce::Path p;
    const int steps = 96;

    for (int i = 0; i <= steps; ++i)
    {
        const float t = (float) i / (float) steps;
        const float x = area.getX() + t * area.getWidth();
        const float y = area.getCentreY() - std::sin (t * cycles * juce::MathConstants<float>::twoPi)
                                                * area.getHeight() * 0.5f * std::sin (t * juce::MathConstants<float>::pi);

        if (i == 0)
            p.startNewSubPath (x, y);
        else
            p.lineTo (x, y);
    }

    return p;
}

//==============================================================================
// Name plate (275 x 43, shown at 165 x 25): the plug-in's name, spaced caps.
juce::Image paintPageNamePlate()
{
    const auto size = MainArt::pageNamePlateSize;
    auto image = makeCanvas (size.width, size.height, true);
    juce::Graphics g (image);

    const juce::Rectangle<float> plate (1.0f, 1.0f, (float) size.width - 2.0f, (float) size.height - 3.0f);
    drawPlate (g, plate, 5.0f);

    g.setFont (letteringFont (25.0f, juce::Font::bold).withExtraKerningFactor (0.22f));
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawText ("TOLLVANE", plate.translated (0.0f, 1.0f).withTrimmedBottom (7.0f), juce::Justification::centred);
    g.setColour (juce::Colour (0xffe8ecf0));
    g.drawText ("TOLLVANE", plate.withTrimmedBottom (7.0f), juce::Justification::centred);

    drawAccentLine (g, plate.getX() + 28.0f, plate.getBottom() - 7.0f, plate.getWidth() - 56.0f);
    return image;
}

// Emblem (113 x 56, shown at 47 x 23, partly transparent): a ring with a
// wave through it, twelve ticks round it.
juce::Image paintPageEmblem()
{
    const auto size = MainArt::pageEmblemSize;
    auto image = makeCanvas (size.width, size.height, true);
    juce::Graphics g (image);

    const juce::Point<float> centre ((float) size.width * 0.5f, (float) size.height * 0.5f);
    const float radius = 22.0f;

    for (int tick = 0; tick < 12; ++tick)
    {
        const float angle = (float) tick * juce::MathConstants<float>::twoPi / 12.0f;
        const auto inner = centre.getPointOnCircumference (radius + 3.0f, angle);
        const auto outer = centre.getPointOnCircumference (radius + 6.0f, angle);
        g.setColour (juce::Colour (0xffb8c0c8));
        g.drawLine ({ inner, outer }, 2.0f);
    }

    g.setColour (juce::Colour (0xffd0d6dc));
    g.drawEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre), 3.0f);

    const auto wave = wavePath (juce::Rectangle<float> (radius * 1.5f, radius * 1.1f).withCentre (centre), 2.0f);
    strokeLit (g, wave, 6.0f, 2.5f, 0.35f);

    // Short bars either side, like a panel's screw-slot trim.
    for (float side : { -1.0f, 1.0f })
    {
        const float x = centre.x + side * (radius + 14.0f);
        g.setColour (juce::Colour (0xff8a929a));
        g.fillRoundedRectangle (juce::Rectangle<float> (14.0f, 4.0f).withCentre ({ x, centre.y }), 2.0f);
    }

    return image;
}

//==============================================================================
// Corner handle (50 x 14): a light label face on the left for the black
// percent text, a grip with up and down arrows on the right.
juce::Image paintCornerHandle()
{
    const auto size = MainArt::cornerHandleSize;
    auto image = makeCanvas (size.width, size.height, true);
    juce::Graphics g (image);

    const juce::Rectangle<float> body (0.0f, 0.0f, (float) size.width, (float) size.height);
    fillVertical (g, body, juce::Colour (0xff3a3f46), juce::Colour (0xff1c1f23), 3.0f);

    const juce::Rectangle<float> label (1.5f, 1.5f, 36.0f, 11.0f);
    fillVertical (g, label, juce::Colour (0xffd9dee3), juce::Colour (0xffa9b0b8), 2.0f);
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.drawHorizontalLine (2, label.getX() + 2.0f, label.getRight() - 2.0f);

    const float gripX = 43.5f;
    juce::Path arrows;
    arrows.addTriangle (gripX - 3.0f, 5.5f, gripX + 3.0f, 5.5f, gripX, 2.0f);
    arrows.addTriangle (gripX - 3.0f, 8.5f, gripX + 3.0f, 8.5f, gripX, 12.0f);
    g.setColour (accent);
    g.fillPath (arrows);

    g.setColour (juce::Colour (0xff07080a));
    g.drawRoundedRectangle (body.reduced (0.5f), 3.0f, 1.0f);
    return image;
}

//==============================================================================
// About box (467 x 300, shown at 460 x 260): the name and what the plug-in
// is, above the version line the panel writes at y 100..130 of the box
// (115..150 of this image), from x 36 of the box as the lettering above it;
// a keyboard motif along the bottom.
juce::Image paintAboutBox()
{
    const auto size = MainArt::aboutBoxSize;
    auto image = makeCanvas (size.width, size.height, true);
    juce::Graphics g (image);

    const auto box = plateArea (size);
    drawPlate (g, box, 10.0f);
    const float left = 36.0f * (float) size.width / 460.0f;

    // Title band.
    g.setFont (letteringFont (44.0f, juce::Font::bold).withExtraKerningFactor (0.16f));
    g.setColour (juce::Colour (0xffeef2f5));
    g.drawText ("TOLLVANE", juce::Rectangle<float> (left - 1.0f, 26.0f, 400.0f, 52.0f), juce::Justification::centredLeft);
    drawAccentLine (g, left, 84.0f, 425.0f - left);

    g.setFont (letteringFont (17.0f));
    g.setColour (juce::Colour (0xff9aa4ae));
    g.drawText ("Editor and librarian for the Prophet 12 module",
                juce::Rectangle<float> (left, 88.0f, 400.0f, 24.0f), juce::Justification::centredLeft);

    // A strip of keys along the bottom, the white ones lit at the edges.
    const juce::Rectangle<float> keys (left, 196.0f, 425.0f - left, 70.0f);
    const int numWhite = 22;
    const float keyWidth = keys.getWidth() / (float) numWhite;

    for (int k = 0; k < numWhite; ++k)
    {
        const auto key = juce::Rectangle<float> (keys.getX() + (float) k * keyWidth, keys.getY(), keyWidth - 1.5f,
                                                 keys.getHeight());
        fillVertical (g, key, juce::Colour (0xffc9ced4), juce::Colour (0xff8d949c), 2.0f);
    }

    constexpr bool hasBlack[7] { true, true, false, true, true, true, false };

    for (int k = 0; k < numWhite - 1; ++k)
    {
        if (! hasBlack[k % 7])
            continue;

        const auto key = juce::Rectangle<float> (keys.getX() + ((float) k + 0.68f) * keyWidth, keys.getY(),
                                                 keyWidth * 0.62f, keys.getHeight() * 0.6f);
        fillVertical (g, key, juce::Colour (0xff2a2e33), juce::Colour (0xff0b0c0e), 1.5f);
    }

    return image;
}

// About plate (389 x 162), below the box: who makes it and how it talks.
juce::Image paintAboutPlate()
{
    const auto size = MainArt::aboutPlateSize;
    auto image = makeCanvas (size.width, size.height, true);
    juce::Graphics g (image);

    const auto plate = plateArea (size);
    drawPlate (g, plate, 8.0f);

    const auto wave = wavePath ({ plate.getX() + 24.0f, 24.0f, plate.getWidth() - 48.0f, 40.0f }, 5.0f);
    strokeLit (g, wave, 5.0f, 1.8f, 0.3f);

    g.setFont (letteringFont (19.0f, juce::Font::bold));
    g.setColour (juce::Colour (0xffdfe4e8));
    g.drawText ("Quillmarsh", juce::Rectangle<float> (24.0f, 78.0f, 340.0f, 26.0f), juce::Justification::centred);

    g.setFont (letteringFont (14.0f));
    g.setColour (juce::Colour (0xff9aa4ae));
    g.drawText ("SysEx and NRPN over its own MIDI ports", juce::Rectangle<float> (24.0f, 106.0f, 340.0f, 20.0f),
                juce::Justification::centred);
    g.drawText ("Click anywhere to close", juce::Rectangle<float> (24.0f, 128.0f, 340.0f, 20.0f),
                juce::Justification::centred);
    return image;
}

const ArtworkRegistry::Registrar namePlate { MainArt::pageNamePlate, MainArt::pageNamePlateSize.width,
                                             MainArt::pageNamePlateSize.height, paintPageNamePlate };
const ArtworkRegistry::Registrar emblem { MainArt::pageEmblem, MainArt::pageEmblemSize.width,
                                          MainArt::pageEmblemSize.height, paintPageEmblem };
const ArtworkRegistry::Registrar cornerHandle { MainArt::cornerHandle, MainArt::cornerHandleSize.width,
                                                MainArt::cornerHandleSize.height, paintCornerHandle };
const ArtworkRegistry::Registrar aboutBox { MainArt::aboutBox, MainArt::aboutBoxSize.width,
                                            MainArt::aboutBoxSize.height, paintAboutBox };
const ArtworkRegistry::Registrar aboutPlate { MainArt::aboutPlate, MainArt::aboutPlateSize.width,
                                              MainArt::aboutPlateSize.height, paintAboutPlate };
}
