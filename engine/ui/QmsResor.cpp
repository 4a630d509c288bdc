#include "QmsResor.h"

// PNG data generated at build time (tools/make_artwork), in role order.
namespace ArtworkData
{
extern const unsigned char* const pngData[QmsResor::numImageRoles];
extern const int pngSize[QmsResor::numImageRoles];
}

namespace
{
// Draws a ready-cut source image of nominal size sourceW x sourceH into
// (x, y, w, h), exactly as Graphics::drawImage maps a source rectangle, but
// without cutting a sub-image on every call. The cut image may be smaller
// than its nominal size (a frame reaching below the film strip); that part
// is simply not drawn.
void drawCut (juce::Graphics& g, const juce::Image& cut, int sourceW, int sourceH,
              int x, int y, int w, int h)
{
    if (! cut.isValid() || w <= 0 || h <= 0 || ! g.clipRegionIntersects ({ x, y, w, h }))
        return;

    g.drawImageTransformed (cut, juce::AffineTransform::scale ((float) w / (float) sourceW,
                                                               (float) h / (float) sourceH)
                                     .translated ((float) x, (float) y));
}

int cut (float value) noexcept { return (int) value; }   // toward zero
}

QmsResor::QmsResor()
{
    unitCircle.addEllipse (0.0f, 0.0f, 1.0f, 1.0f);
}

QmsResor::~QmsResor() = default;

const void* QmsResor::pngData (ImageRole role) noexcept { return ArtworkData::pngData[role]; }
size_t QmsResor::pngSize (ImageRole role) noexcept { return (size_t) ArtworkData::pngSize[role]; }

void QmsResor::load (ImageRole role)
{
    // The cache keys the image by the data's address: a second holder, or
    // the next editor, gets the decoded image back without decoding.
    images[(size_t) role] = juce::ImageCache::getFromMemory (pngData (role), (int) pngSize (role));
}

void QmsResor::loadKnobImages()
{
    for (auto role : { knobFilmStrip, knobPlate0, knobPlate1, knobPlate2 })
        load (role);

    const auto& strip = images[knobFilmStrip];

    for (int frame = 0; frame < numKnobFrames; ++frame)
        knobFrames[(size_t) frame] = strip.getClippedImage (knobFrameSource (frame));

    for (int kind = 0; kind < numKnobKinds; ++kind)
        knobPlates[(size_t) kind] = images[(size_t) (knobPlate0 + kind)].getClippedImage (knobPlateSource (kind));
}

const juce::Image& QmsResor::getImage (ImageRole role)
{
    const bool loadedByKnobs = role >= knobFilmStrip && role <= knobPlate2;

    if (! loadedByKnobs && ! images[(size_t) role].isValid())
        load (role);

    return images[(size_t) role];
}

void QmsResor::drawKnob (juce::Graphics& g, int width, int frame, int kind, float scale) const
{
    // The plate shows through at the colour's opacity.
    g.setColour (juce::Colour (0xbb000000));

    if (kind >= 0 && kind < numKnobKinds)
    {
        const auto source = knobPlateSource (kind);
        drawCut (g, knobPlates[(size_t) kind], source.getWidth(), source.getHeight(),
                 cut ((float) ((width - source.getWidth()) / 2) * scale), 0,
                 cut ((float) source.getWidth() * scale), cut ((float) source.getHeight() * scale));
    }

    const int h = (width - 38) / 2;

    g.setColour (juce::Colour (0x88000000));
    g.fillPath (unitCircle, juce::AffineTransform::scale (30.0f * scale)
                                .translated ((float) (h + 7) * scale, 15.0f * scale));

    g.setColour (juce::Colour (0xff000000));
    drawCut (g, knobFrames[(size_t) juce::jlimit (0, numKnobFrames - 1, frame)],
             knobFrameSize, knobFrameSize,
             cut ((float) h * scale), cut (8.0f * scale),
             cut ((float) knobFrameSize * scale), cut ((float) knobFrameSize * scale));
}

void QmsResor::drawKey (juce::Graphics& g, ImageRole role, float scale)
{
    const auto& image = getImage (role);
    const int w = imageWidth (role), h = imageHeight (role);

    g.setColour (juce::Colours::black);   // keys are drawn fully opaque
    drawCut (g, image, w, h, 0, 0, cut ((float) w * scale), cut ((float) h * scale));
}

void QmsResor::drawWhiteKey (juce::Graphics& g, float scale, bool down)
{
    drawKey (g, down ? whiteKeyDown : whiteKeyUp, scale);
}

void QmsResor::drawBlackKey (juce::Graphics& g, float scale, bool down)
{
    drawKey (g, down ? blackKeyDown : blackKeyUp, scale);
}
