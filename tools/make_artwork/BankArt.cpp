#include "ArtworkPainters.h"
#include "ArtworkRegistry.h"
#include "../../mainwindow/BankArtNames.h"

#include <cmath>

// The bank panel's images. Both sit on the panel's near-black (0xff141414)
// below the category buttons.
//
// The nameplate (275 x 43, drawn 1:1): a brushed dark-metal plate with
// screws, an engraved waveform of twelve stacked voices, and eight bank
// lamps, four cyan (user banks) and four amber (factory banks).
// The emblem (113 x 56, drawn shrunk to 73 x 36 at about 60 % opacity): the
// weather vane of the plug-in's name over a rising arc.
namespace
{
using ArtworkPainters::makeCanvas;
namespace Palette = ArtworkPainters::Palette;

const juce::Colour amber { 0xffffb23a };

void drawScrew (juce::Graphics& g, juce::Point<float> centre)
{
    const auto head = juce::Rectangle<float> (5.0f, 5.0f).withCentre (centre);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff7d838c), head.getX(), head.getY(),
                                             juce::Colour (0xff24272c), head.getRight(), head.getBottom(), false));
    g.fillEllipse (head);
    g.setColour (juce::Colour (0xff0b0c0e));
    g.drawLine (centre.x - 1.8f, centre.y + 1.8f, centre.x + 1.8f, centre.y - 1.8f, 1.0f);
}

void drawLamp (juce::Graphics& g, juce::Point<float> centre, juce::Colour light)
{
    g.setColour (juce::Colour (0xff050607));
    g.fillEllipse (juce::Rectangle<float> (7.0f, 7.0f).withCentre (centre));
    g.setGradientFill (juce::ColourGradient (light.brighter (0.6f), centre.x - 0.8f, centre.y - 0.8f,
                                             light.darker (0.5f), centre.x + 2.5f, centre.y + 2.5f, true));
    g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre (centre));
    g.setColour (light.withAlpha (0.18f));
    g.fillEllipse (juce::Rectangle<float> (11.0f, 11.0f).withCentre (centre));
}

juce::Image paintNameplate()
{
    const int w = BankArt::nameplateSize.width, h = BankArt::nameplateSize.height;
    auto image = makeCanvas (w, h, true);
    juce::Graphics g (image);
    const auto plate = juce::Rectangle<float> (0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2f343b), 0.0f, plate.getY(),
                                             juce::Colour (0xff16191d), 0.0f, plate.getBottom(), false));
    g.fillRoundedRectangle (plate, 4.0f);

    // Brushing: faint horizontal streaks, fixed so the image never changes.
    for (int y = 3; y < h - 3; y += 2)
    {
        const float alpha = 0.025f + 0.02f * (float) ((y * 7) % 5) / 4.0f;
        g.setColour (juce::Colours::white.withAlpha (alpha));
        g.fillRect (4.0f, (float) y, (float) w - 8.0f, 1.0f);
    }

    g.setColour (juce::Colour (0xff07080a));
    g.drawRoundedRectangle (plate, 4.0f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    g.drawHorizontalLine (1, 5.0f, (float) w - 5.0f);

    for (auto x : { 9.0f, (float) w - 9.0f })
        for (auto y : { 9.0f, (float) h - 9.0f })
            drawScrew (g, { x, y });

    // The engraved window holding the waveform.
    const juce::Rectangle<float> window { 22.0f, 8.0f, 150.0f, 27.0f };
    g.setColour (juce::Colour (0xff0a0c0f));
    g.fillRoundedRectangle (window, 3.0f);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.drawHorizontalLine ((int) window.getBottom(), window.getX() + 2.0f, window.getRight() - 2.0f);

    for (int voice = 0; voice < 12; ++voice)
    {
        juce::Path wave;
        const float phase = (float) voice * 0.35f, depth = 4.0f + (float) (voice % 4) * 1.6f;

        for (float x = 0.0f; x <= window.getWidth() - 8.0f; x += 1.0f)
        {
            const float y = window.getCentreY() + depth * std::sin (x * 0.085f + phase) * std::cos (x * 0.011f);
            if (x == 0.0f)
                wave.startNewSubPath (window.getX() + 4.0f + x, y);
            else
                wave.lineTo (window.getX() + 4.0f + x, y);
        }

        g.setColour (Palette::accent.withAlpha (voice == 0 ? 0.95f : 0.16f));
        g.strokePath (wave, juce::PathStrokeType (voice == 0 ? 1.4f : 1.0f));
    }

    // Bank lamps: user banks cyan, factory banks amber, in two groups.
    for (int bank = 0; bank < 8; ++bank)
    {
        const float x = 186.0f + (float) bank * 9.5f + (bank >= 4 ? 6.0f : 0.0f);
        drawLamp (g, { x, 21.5f }, bank < 4 ? Palette::accent : amber);
    }

    return image;
}

juce::Image paintEmblem()
{
    const int w = BankArt::emblemSize.width, h = BankArt::emblemSize.height;
    auto image = makeCanvas (w, h, true);
    juce::Graphics g (image);
    const juce::Point<float> pivot { (float) w * 0.5f, 30.0f };

    // A rising arc under the vane, as a horizon.
    juce::Path arc;
    arc.addCentredArc (pivot.x, pivot.y + 40.0f, 50.0f, 30.0f, 0.0f,
                       -juce::MathConstants<float>::halfPi * 0.9f, juce::MathConstants<float>::halfPi * 0.9f, true);
    g.setColour (juce::Colour (0xff9aa3ad));
    g.strokePath (arc, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // The vane: a shaft with a tail fin and an arrow head, leaning into the wind.
    juce::Path vane;
    vane.startNewSubPath (16.0f, 0.0f);
    vane.lineTo (92.0f, 0.0f);
    vane.addTriangle (92.0f, -6.0f, 104.0f, 0.0f, 92.0f, 6.0f);
    vane.addQuadrilateral (10.0f, -12.0f, 26.0f, -12.0f, 30.0f, 0.0f, 14.0f, 0.0f);
    vane.applyTransform (juce::AffineTransform::translation (-(float) w * 0.5f + 1.0f, 0.0f)
                             .rotated (-0.12f)
                             .translated (pivot.x, pivot.y - 12.0f));

    g.setColour (juce::Colour (0xffd6dce2));
    g.strokePath (vane, juce::PathStrokeType (2.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
    g.fillPath (vane);

    // The mast and its lit cap.
    g.setColour (juce::Colour (0xffd6dce2));
    g.fillRect (pivot.x - 1.2f, pivot.y - 12.0f, 2.4f, 26.0f);
    g.setColour (Palette::accent);
    g.fillEllipse (juce::Rectangle<float> (7.0f, 7.0f).withCentre ({ pivot.x, pivot.y - 13.0f }));
    return image;
}

const ArtworkRegistry::Registrar nameplate { BankArt::nameplate, BankArt::nameplateSize.width,
                                             BankArt::nameplateSize.height, paintNameplate };
const ArtworkRegistry::Registrar emblem { BankArt::emblem, BankArt::emblemSize.width, BankArt::emblemSize.height,
                                          paintEmblem };
}
