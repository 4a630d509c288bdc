#include "ArtworkPainters.h"
#include "ArtworkRegistry.h"
#include "../../librarian/LibrarianArtNames.h"

// The librarian window's images: the face of its push buttons (LibBut).
//
// The button draws the face into 100 x 24 and then the edge into the last
// 5 x 24 over the face's right end. Both are cut from one face painted at
// twice that size, so the edge repeats the face's own right end and a button
// of any width ends in the same rounded cap. A raised dark-metal key with a
// bright top lip and a shadow along its foot.
namespace
{
juce::Image paintFace()
{
    const auto size = LibrarianArt::buttonBodySize;
    auto image = ArtworkPainters::makeCanvas (size.width, size.height, true);
    juce::Graphics g (image);

    const juce::Rectangle<float> bezel (1.0f, 1.0f, (float) size.width - 2.0f, (float) size.height - 2.0f);
    const auto key = bezel.reduced (3.0f);
    constexpr float corner = 9.0f;

    // The recess the key sits in.
    g.setColour (juce::Colour (0xff08090b));
    g.fillRoundedRectangle (bezel, corner + 2.0f);

    // The key: lit from above.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5a606c), 0.0f, key.getY(),
                                             juce::Colour (0xff23262c), 0.0f, key.getBottom(), false));
    g.fillRoundedRectangle (key, corner);

    // A soft sheen across the upper half.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.10f), 0.0f, key.getY(),
                                             juce::Colours::white.withAlpha (0.0f), 0.0f, key.getCentreY(), false));
    g.fillRoundedRectangle (key.withHeight (key.getHeight() * 0.5f), corner);

    // Rim and top lip.
    g.setColour (juce::Colour (0xff111318));
    g.drawRoundedRectangle (key, corner, 2.0f);
    g.setColour (juce::Colours::white.withAlpha (0.28f));
    g.fillRect (key.getX() + corner, key.getY() + 2.0f, key.getWidth() - 2.0f * corner, 2.0f);

    // A shadow along the foot, so the key stands off its recess.
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillRect (key.getX() + corner, key.getBottom() - 4.0f, key.getWidth() - 2.0f * corner, 2.0f);
    return image;
}

juce::Image paintEdge()
{
    const auto size = LibrarianArt::buttonEdgeSize;
    const auto face = paintFace();
    return face.getClippedImage ({ face.getWidth() - size.width, 0, size.width, size.height }).createCopy();
}

using ArtworkRegistry::Registrar;

const Registrar buttonBody { LibrarianArt::buttonBody, LibrarianArt::buttonBodySize.width,
                             LibrarianArt::buttonBodySize.height, paintFace };
const Registrar buttonEdge { LibrarianArt::buttonEdge, LibrarianArt::buttonEdgeSize.width,
                             LibrarianArt::buttonEdgeSize.height, paintEdge };
}
