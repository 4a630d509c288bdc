#include "ArtworkPainters.h"
#include "ArtworkRegistry.h"
#include "../../editor/sections/SectionArt.h"
#include "../../editor/sections/SectionTable.h"

#include <cmath>
#include <vector>

// The sections' own images: the touch slider's slate strip with its unlit
// squares, the XY pad's face, and the two 128-note keyboards of the
// split-point strips (the lit squares, cross-hair and shading are drawn over
// them by the widgets).
namespace
{
using ArtworkPainters::makeCanvas;
namespace TS = SectionTable::TouchSlider;

const juce::Colour slateTop { 0xff2c3038 }, slateBottom { 0xff181a1f }, slateRim { 0xff3d434d };
const juce::Colour socket { 0xff0c0d10 }, socketRim { 0xff2a2e35 };
const juce::Colour ivoryTop { 0xffd9d6cf }, ivoryBottom { 0xfff4f2ec }, keyGap { 0xff4a4b4f };
const juce::Colour ebonyTop { 0xff07080a }, ebonyBottom { 0xff2a2c31 };
const juce::Colour keyBed { 0xff101114 };

juce::Image blank (const SectionArt::Picture& picture, bool withAlpha)
{
    return makeCanvas (picture.width, picture.height, withAlpha);
}

void verticalGradient (juce::Graphics& g, juce::Colour top, float y0, juce::Colour bottom, float y1)
{
    g.setGradientFill (juce::ColourGradient (top, 0.0f, y0, bottom, 0.0f, y1, false));
}

void slateFace (juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    verticalGradient (g, slateTop, area.getY(), slateBottom, area.getBottom());
    g.fillRoundedRectangle (area, corner);
    g.setColour (slateRim);
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
}

// A recessed square a lit square of the strip fills exactly.
void squareSocket (juce::Graphics& g, int x, int y)
{
    const int size = TS::squareSize;
    g.setColour (socketRim);
    g.fillRect (x - 1, y - 1, size + 2, size + 2);
    g.setColour (socket);
    g.fillRect (x, y, size, size);
}

juce::Image paintSliderStrip()
{
    auto image = blank (SectionArt::sliderStrip, true);
    juce::Graphics g (image);
    slateFace (g, image.getBounds().toFloat(), 4.0f);

    // The touch groove between the two columns.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRect (16, 6, 3, TS::stripHeight - 12);

    for (int k = 0; k < TS::numSquares; ++k)
    {
        squareSocket (g, TS::pressureColumnX, TS::squareY[k]);
        squareSocket (g, TS::positionColumnX, TS::squareY[k]);
    }

    return image;
}

juce::Image paintPad()
{
    auto image = blank (SectionArt::pad, true);
    juce::Graphics g (image);
    slateFace (g, image.getBounds().toFloat(), 5.0f);

    // A faint grid of eight steps over the pad's 88 px span.
    g.setColour (juce::Colours::white.withAlpha (0.06f));

    for (int i = 1; i < 8; ++i)
    {
        const int at = 1 + i * TS::padSpan / 8;
        g.fillRect (at, 2, 1, TS::padSize - 4);
        g.fillRect (2, at, TS::padSize - 4, 1);
    }

    g.setColour (juce::Colours::white.withAlpha (0.14f));
    g.fillRect (1 + TS::padSpan / 2, 2, 1, TS::padSize - 4);
    g.fillRect (2, 1 + TS::padSpan / 2, TS::padSize - 4, 1);
    return image;
}

// A keyboard of 128 keys seen from above, white keys of whole pixels whose
// widths over an octave add up to its width, black keys over their gaps, and
// a mark on every C.
struct KeyboardStyle
{
    int whiteWidths[7];
    int blackWidth;
    float blackDepth;   // of the keyboard's height
};

juce::Image paintKeyboard (const SectionArt::Picture& picture, const KeyboardStyle& style)
{
    auto image = blank (picture, false);
    juce::Graphics g (image);
    const float h = (float) picture.height;
    const float blackHeight = std::round (h * style.blackDepth);

    g.fillAll (keyBed);

    int octaveWidth = 0;
    for (int w : style.whiteWidths)
        octaveWidth += w;

    constexpr bool blackAfter[7] { true, true, false, true, true, true, false };   // C# D# . F# G# A# .
    std::vector<int> blackCentres;

    for (int octaveX = 0; octaveX < picture.width; octaveX += octaveWidth)
    {
        int x = octaveX;

        for (int i = 0; i < 7; ++i)
        {
            const int w = style.whiteWidths[i];
            verticalGradient (g, ivoryTop, 0.0f, ivoryBottom, h);
            g.fillRect ((float) x, 1.0f, (float) w - 1.0f, h - 2.0f);

            if (i == 0)
            {
                // Octave mark near the front edge of every C.
                g.setColour (juce::Colour (0xff8a8f99));
                g.fillRect ((float) x + 1.0f, h - 4.0f, juce::jmax (1.0f, (float) w - 3.0f), 2.0f);
            }

            g.setColour (keyGap);
            g.fillRect ((float) (x + w - 1), 1.0f, 1.0f, h - 2.0f);

            if (blackAfter[i])
                blackCentres.push_back (x + w);

            x += w;
        }
    }

    for (int centre : blackCentres)
    {
        const float left = (float) (centre - style.blackWidth / 2) - 0.5f;
        verticalGradient (g, ebonyTop, 0.0f, ebonyBottom, blackHeight);
        g.fillRect (left, 1.0f, (float) style.blackWidth, blackHeight);
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.fillRect (left + 1.0f, blackHeight - 2.0f, (float) style.blackWidth - 2.0f, 1.0f);
    }

    // The felt along the back of the keys.
    g.setColour (juce::Colour (0xff5a0e14));
    g.fillRect (0.0f, 0.0f, (float) picture.width, 1.0f);
    return image;
}

juce::Image paintSmallKeyboard()
{
    return paintKeyboard (SectionArt::smallKeyboard, { { 4, 3, 4, 3, 4, 3, 4 }, 2, 0.6f });
}

juce::Image paintLargeKeyboard()
{
    return paintKeyboard (SectionArt::largeKeyboard, { { 7, 7, 7, 7, 7, 7, 7 }, 4, 0.6f });
}

ArtworkRegistry::Registrar registered (const SectionArt::Picture& picture, juce::Image (*paint)())
{
    return { picture.name, picture.width, picture.height, paint };
}

const auto sliderStrip = registered (SectionArt::sliderStrip, paintSliderStrip);
const auto pad = registered (SectionArt::pad, paintPad);
const auto smallKeyboard = registered (SectionArt::smallKeyboard, paintSmallKeyboard);
const auto largeKeyboard = registered (SectionArt::largeKeyboard, paintLargeKeyboard);
}
