#include "ArtworkPainters.h"
#include "ArtworkRegistry.h"
#include "../../editor/keyboard/KeyBrd.h"

#include <cmath>

// The keyboard panel's own images: the wheel film strip, the slot behind
// each wheel, the panel's top strip, the miniature octave keyboard and the
// velocity value box.
namespace
{
using namespace ArtworkPainters;

constexpr float degrees = juce::MathConstants<float>::pi / 180.0f;

const juce::Colour panel { 0xff111214 };
const juce::Colour bezelLight { 0xff3a3f46 };
const juce::Colour bezelDark { 0xff08090b };
const juce::Colour slotBlack { 0xff030304 };

//==============================================================================
// The wheel seen from the front: a ribbed cylinder turning about a horizontal
// axis. Frame k of 35 turns it (k - 17) steps from the centre; the lit
// marker shows the value (centred at 64, low at 0, high at 127).
constexpr int wheelLeft = 7, wheelRight = 47, wheelTop = 6, wheelBottom = 194;
constexpr float turnPerFrame = 120.0f / 34.0f;   // +-60 degrees over the range
constexpr float ridgeSpacing = 9.0f;

void paintWheelFrame (juce::Graphics& g, int frameIndex)
{
    const float x0 = (float) (WheelCnt::frameStep * frameIndex);
    const float left = x0 + (float) wheelLeft, width = (float) (wheelRight - wheelLeft);
    const float top = (float) wheelTop, bottom = (float) wheelBottom;
    const float radius = (bottom - top) * 0.5f, centreY = (top + bottom) * 0.5f;
    const float turn = (float) (frameIndex - (WheelCnt::numFrames - 1) / 2) * turnPerFrame;

    // Body: brightest where the surface faces the viewer.
    for (int row = wheelTop; row < wheelBottom; ++row)
    {
        const float offset = ((float) row + 0.5f - centreY) / radius;
        const float facing = std::sqrt (juce::jmax (0.0f, 1.0f - offset * offset));
        const auto shade = juce::Colour (0xff101215).interpolatedWith (juce::Colour (0xff565c66), std::pow (facing, 1.6f));
        g.setColour (shade);
        g.fillRect (left, (float) row, width, 1.0f);
    }

    // Ribs: a shadowed groove under a lit edge, thinner as they turn away.
    auto band = [&] (float angle, float thickness, juce::Colour colour)
    {
        const float a = angle * degrees;
        const float y = centreY - radius * std::sin (a);
        const float h = juce::jmax (0.4f, thickness * std::cos (a));
        g.setColour (colour);
        g.fillRect (left + 1.0f, y - h * 0.5f, width - 2.0f, h);
    };

    for (float angle = std::fmod (turn, ridgeSpacing) - 90.0f; angle < 90.0f; angle += ridgeSpacing)
    {
        if (std::abs (angle) > 84.0f)
            continue;

        const float light = std::cos (angle * degrees);
        band (angle, 2.2f, juce::Colours::black.withAlpha (0.55f * light));
        band (angle + 1.8f, 1.0f, juce::Colours::white.withAlpha (0.16f * light));
    }

    // The value marker across the wheel.
    const float markerLight = std::cos (turn * degrees);
    band (turn, 5.0f, Palette::accent.withAlpha (0.35f + 0.6f * markerLight));
    band (turn, 1.6f, Palette::accentCore.withAlpha (0.4f + 0.6f * markerLight));

    // Rounded sides: light from the left, shade on the right.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.10f), left, 0.0f,
                                             juce::Colours::black.withAlpha (0.45f), left + width, 0.0f, false));
    g.fillRect (left, top, width, bottom - top);

    g.setColour (bezelDark);
    g.drawRoundedRectangle (left - 0.5f, top - 0.5f, width + 1.0f, bottom - top + 1.0f, 3.0f, 1.5f);
}

juce::Image paintWheelStrip()
{
    auto strip = makeCanvas (WheelCnt::stripWidth, WheelCnt::stripHeight, false);
    juce::Graphics g (strip);
    g.fillAll (slotBlack);

    for (int k = 0; k < WheelCnt::numFrames; ++k)
    {
        // Each picture stays inside its own 54 px, so the one-pixel overlap
        // of neighbouring pictures shows only black.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (WheelCnt::frameStep * k, 0, WheelCnt::frameStep, WheelCnt::stripHeight);
        paintWheelFrame (g, k);
    }

    return strip;
}

//==============================================================================
// The recess the wheel turns in (left, under the wheel) with a scale of
// ticks on the bezel to its right; drawn 43 x 116 behind a 31 x 112 wheel.
juce::Image paintWheelSlot()
{
    const int w = KeyBrd::wheelSlotWidth, h = KeyBrd::wheelSlotHeight;
    auto slot = makeCanvas (w, h, false);
    juce::Graphics g (slot);
    g.fillAll (panel);

    const juce::Rectangle<float> bezel (0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2e34), 0.0f, 0.0f,
                                             juce::Colour (0xff17191c), 0.0f, (float) h, false));
    g.fillRoundedRectangle (bezel, 6.0f);
    g.setColour (bezelLight);
    g.drawRoundedRectangle (bezel, 6.0f, 1.0f);

    // The opening, shaded at its top edge where the bezel overhangs it.
    const juce::Rectangle<float> opening (1.5f, 3.0f, 60.0f, (float) h - 6.0f);
    g.setColour (slotBlack);
    g.fillRoundedRectangle (opening, 4.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black, 0.0f, opening.getY(),
                                             juce::Colours::transparentBlack, 0.0f, opening.getY() + 12.0f, false));
    g.fillRect (opening.withHeight (12.0f));
    g.setColour (bezelDark);
    g.drawRoundedRectangle (opening, 4.0f, 1.5f);

    // Nine ticks from top to bottom; the middle one marks the pitch wheel's rest.
    constexpr int numTicks = 9;
    const float tickLeft = 66.0f, tickTop = 14.0f, tickBottom = (float) h - 14.0f;

    for (int i = 0; i < numTicks; ++i)
    {
        const bool middle = i == numTicks / 2;
        const float y = tickTop + (tickBottom - tickTop) * (float) i / (float) (numTicks - 1);
        g.setColour (middle ? Palette::accent.withAlpha (0.9f) : juce::Colour (0xff8a9099));
        g.fillRoundedRectangle (tickLeft, y - 1.5f, middle ? 11.0f : 7.0f, 3.0f, 1.0f);
    }

    return slot;
}

//==============================================================================
// The panel's top strip, stretched across the whole panel: only vertical
// shading, so it stretches cleanly.
juce::Image paintTopStrip()
{
    const int w = KeyBrd::topStripImageWidth, h = KeyBrd::topStripImageHeight;
    auto strip = makeCanvas (w, h, false);
    juce::Graphics g (strip);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2d3137), 0.0f, 0.0f,
                                             juce::Colour (0xff1b1d21), 0.0f, (float) h, false));
    g.fillAll();
    g.setColour (juce::Colour (0xff4a5058));
    g.fillRect (0, 0, w, 1);
    g.setColour (Palette::accent.withAlpha (0.28f));
    g.fillRect (0, h - 2, w, 1);
    g.setColour (bezelDark);
    g.fillRect (0, h - 1, w, 1);
    return strip;
}

//==============================================================================
// 128 notes of a miniature keyboard: 75 white keys 3.573 px wide from C.
juce::Image paintOctaveStrip()
{
    const int w = OctaveKeyClass::stripWidth, h = OctaveKeyClass::stripHeight;
    auto strip = makeCanvas (w, h, false);
    juce::Graphics g (strip);
    g.fillAll (juce::Colour (0xff0a0b0c));

    constexpr int whiteOfNote[12] { 0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6 };
    const float kw = OctaveKeyClass::whiteKeyWidth;

    for (int note = 0; note < 128; ++note)
    {
        const int white = whiteOfNote[note % 12];

        if (white < 0)
            continue;

        const float x = (float) (7 * (note / 12) + white) * kw;
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffcfccc4), 0.0f, 1.0f,
                                                 juce::Colour (0xfff3f1ec), 0.0f, (float) h - 2.0f, false));
        g.fillRect (x + 0.35f, 1.0f, kw - 0.7f, (float) h - 2.0f);

        if (note % 12 == 0)   // every C, where the piano can start
        {
            g.setColour (Palette::accent.withAlpha (0.85f));
            g.fillRect (x + 0.6f, (float) h - 4.0f, kw - 1.2f, 2.0f);
        }
    }

    for (int note = 0; note < 128; ++note)
    {
        if (whiteOfNote[note % 12] >= 0)
            continue;

        // Over the gap between the white keys on either side.
        const float gap = (float) (7 * (note / 12) + whiteOfNote[(note + 1) % 12]) * kw;
        g.setColour (juce::Colour (0xff15171a));
        g.fillRect (gap - 1.15f, 1.0f, 2.3f, 10.0f);
    }

    return strip;
}

//==============================================================================
// A small dark display for the velocity value.
juce::Image paintValueBox()
{
    const int w = VelIndClass::boxWidth, h = VelIndClass::boxHeight;
    auto box = makeCanvas (w, h, true);
    juce::Graphics g (box);

    const juce::Rectangle<float> area (0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f);
    g.setColour (juce::Colour (0xff06080a));
    g.fillRoundedRectangle (area, 2.5f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.07f), 0.0f, 1.0f,
                                             juce::Colours::transparentWhite, 0.0f, (float) h * 0.5f, false));
    g.fillRoundedRectangle (area.reduced (1.0f), 2.0f);
    g.setColour (juce::Colour (0xff3b4850));
    g.drawRoundedRectangle (area, 2.5f, 1.0f);
    return box;
}

const ArtworkRegistry::Registrar wheel { "kbd_wheel", WheelCnt::stripWidth, WheelCnt::stripHeight, paintWheelStrip };
const ArtworkRegistry::Registrar wheelSlot { "kbd_wheel_slot", KeyBrd::wheelSlotWidth, KeyBrd::wheelSlotHeight, paintWheelSlot };
const ArtworkRegistry::Registrar topStrip { "kbd_top_strip", KeyBrd::topStripImageWidth, KeyBrd::topStripImageHeight, paintTopStrip };
const ArtworkRegistry::Registrar octaveStrip { "kbd_octave_strip", OctaveKeyClass::stripWidth, OctaveKeyClass::stripHeight, paintOctaveStrip };
const ArtworkRegistry::Registrar valueBox { "kbd_value_box", VelIndClass::boxWidth, VelIndClass::boxHeight, paintValueBox };
}
