#include "ArtworkPainters.h"
#include "ArtworkRegistry.h"

#include <cmath>

// The librarian's images.
//
// The library list's scroll-bar thumb (36 x 43): the list draws it 1 px left
// of its 24 px track and clips its right 6 px at the list's edge, so the
// visible cap fills x 2..24, over the track, and the rest stays transparent.
// A brushed dark-metal cap with three grip grooves and a cyan light in the
// middle one, the same light as the knobs' value arc.
namespace
{
constexpr int thumbWidth = 36, thumbHeight = 43;

juce::Image paintListThumb()
{
    auto image = ArtworkPainters::makeCanvas (thumbWidth, thumbHeight, true);
    juce::Graphics g (image);

    const juce::Rectangle<float> cap (2.0f, 1.0f, 22.0f, 41.0f);
    constexpr float corner = 4.0f;

    // Drop shadow on the track.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRoundedRectangle (cap.translated (0.0f, 1.0f).expanded (0.5f), corner);

    // The cap: lighter at the top, as lit from above.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6a6f7a), 0.0f, cap.getY(),
                                             juce::Colour (0xff30333a), 0.0f, cap.getBottom(), false));
    g.fillRoundedRectangle (cap, corner);

    // Brushed sheen down the middle.
    g.setGradientFill ([&]
    {
        juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.0f), cap.getX(), 0.0f,
                                    juce::Colours::white.withAlpha (0.0f), cap.getRight(), 0.0f, false);
        sheen.addColour (0.45, juce::Colours::white.withAlpha (0.10f));
        return sheen;
    }());
    g.fillRoundedRectangle (cap.reduced (1.0f), corner - 1.0f);

    // Rim: a dark edge with a bright top lip.
    g.setColour (juce::Colour (0xff0c0d10));
    g.drawRoundedRectangle (cap, corner, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.22f));
    g.drawHorizontalLine (2, cap.getX() + 3.0f, cap.getRight() - 3.0f);

    // Three grip grooves, each a dark cut with a light lower edge; the middle one lit.
    const float centreY = cap.getCentreY();

    for (int k = -1; k <= 1; ++k)
    {
        const float y = std::round (centreY + (float) k * 5.0f) - 1.0f;
        const float left = cap.getX() + 5.0f, right = cap.getRight() - 5.0f;

        g.setColour (juce::Colour (0xff15171b));
        g.fillRect (left, y, right - left, 1.5f);
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.fillRect (left, y + 1.5f, right - left, 1.0f);
    }

    g.setColour (ArtworkPainters::Palette::accent.withAlpha (0.85f));
    g.fillRect (cap.getX() + 6.0f, std::round (centreY) - 1.0f, cap.getWidth() - 12.0f, 1.5f);

    return image;
}

const ArtworkRegistry::Registrar listThumb { "lib_list_thumb", thumbWidth, thumbHeight, paintListThumb };
}
