#include "ArtworkPainters.h"
#include "../../engine/ui/QmsResor.h"

// Keys seen from above with their front edge at the bottom. A pressed key
// sits lower: its top is darker and more shaded by the key bed, and less of
// its front edge shows.
namespace ArtworkPainters
{
namespace
{
void verticalGradient (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill (juce::ColourGradient (top, 0.0f, area.getY(), bottom, 0.0f, area.getBottom(), false));
    g.fillRect (area);
}

void horizontalGradient (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour left, juce::Colour right)
{
    g.setGradientFill (juce::ColourGradient (left, area.getX(), 0.0f, right, area.getRight(), 0.0f, false));
    g.fillRect (area);
}
}

juce::Image paintWhiteKey (bool down)
{
    const int w = QmsResor::imageWidth (QmsResor::whiteKeyUp);
    const int h = QmsResor::imageHeight (QmsResor::whiteKeyUp);
    auto key = makeCanvas (w, h, false);
    juce::Graphics g (key);

    const float fw = (float) w, fh = (float) h;
    const float lip = down ? 4.0f : 10.0f;   // visible front edge
    const float top = fh - lip;

    verticalGradient (g, { 0.0f, 0.0f, fw, top },
                      juce::Colour (down ? 0xffc4c0b7 : 0xffe6e3dc),
                      juce::Colour (down ? 0xffd6d2c9 : 0xfffbfaf6));

    // Faint sheen down the middle of the key top.
    horizontalGradient (g, { 1.0f, 0.0f, fw - 2.0f, top },
                        juce::Colours::white.withAlpha (0.0f), juce::Colours::white.withAlpha (down ? 0.05f : 0.18f));

    // Shade of the key bed and the black keys over the back of the key.
    verticalGradient (g, { 0.0f, 0.0f, fw, down ? 26.0f : 14.0f },
                      juce::Colours::black.withAlpha (down ? 0.55f : 0.38f), juce::Colours::black.withAlpha (0.0f));

    // Front edge, darker towards its lower rim.
    verticalGradient (g, { 0.0f, top, fw, lip },
                      juce::Colour (down ? 0xffaaa59b : 0xffd9d5cc),
                      juce::Colour (down ? 0xff8e897f : 0xffaea99f));
    g.setColour (juce::Colour (down ? 0xff9c978d : 0xffc4c0b6));
    g.fillRect (0.0f, top, fw, 1.0f);
    g.setColour (juce::Colour (0xff57544e));
    g.fillRect (0.0f, fh - 1.0f, fw, 1.0f);

    // The gaps to the neighbouring keys.
    g.setColour (juce::Colour (0xff26272a));
    g.fillRect (0.0f, 0.0f, 1.0f, fh);
    g.setColour (juce::Colour (0xff8f8b83).withAlpha (0.7f));
    g.fillRect (fw - 1.0f, 0.0f, 1.0f, fh);

    return key;
}

juce::Image paintBlackKey (bool down)
{
    const int w = QmsResor::imageWidth (QmsResor::blackKeyUp);
    const int h = QmsResor::imageHeight (QmsResor::blackKeyUp);
    auto key = makeCanvas (w, h, false);
    juce::Graphics g (key);

    const float fw = (float) w, fh = (float) h;
    const float front = down ? 5.0f : 11.0f;   // sloped front face
    const float topEnd = fh - front;

    g.fillAll (juce::Colour (0xff0c0d0f));

    // Side bevels: lit on the left, in shade on the right.
    horizontalGradient (g, { 0.0f, 0.0f, 2.5f, fh },
                        juce::Colour (down ? 0xff24262a : 0xff3b3e44), juce::Colour (0xff16171a));
    horizontalGradient (g, { fw - 2.5f, 0.0f, 2.5f, fh }, juce::Colour (0xff141517), juce::Colour (0xff050506));

    // Top face.
    const juce::Rectangle<float> face (2.5f, 0.0f, fw - 5.0f, topEnd - 1.0f);
    verticalGradient (g, face, juce::Colour (down ? 0xff17181b : 0xff25272c),
                      juce::Colour (down ? 0xff101113 : 0xff1a1b1f));
    if (! down)
    {
        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.fillRect (face.withTrimmedLeft (2.0f).withWidth (3.0f).withTrimmedTop (6.0f));
    }

    // Sloped front face, catching the light along its upper edge.
    const juce::Rectangle<float> slope (1.0f, topEnd - 1.0f, fw - 2.0f, front);
    verticalGradient (g, slope, juce::Colour (down ? 0xff2a2c30 : 0xff3f4248), juce::Colour (0xff111215));
    g.setColour (juce::Colour (down ? 0xff35373c : 0xff5a5e66));
    g.fillRect (slope.withHeight (1.0f));

    // Shade of the key bed at the back.
    verticalGradient (g, { 0.0f, 0.0f, fw, down ? 16.0f : 8.0f },
                      juce::Colours::black.withAlpha (down ? 0.7f : 0.5f), juce::Colours::black.withAlpha (0.0f));

    return key;
}
}
