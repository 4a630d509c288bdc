/*
 * Checks how QmsResor draws a knob and the piano keys by rendering them onto a filled canvas. Each
 * result is compared either with a literal drawing made from whole source images or with
 * rectangles where drawing may land. render gives every drawing a fresh ARGB software image filled
 * with background, so the helpers count a pixel as changed when it differs from that colour. The
 * ArtworkKnob fixture loads the knob images in SetUp; the unloaded and key tests use their own
 * holders, since keys decode on first use.
 */
#include "QmsResor.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Canvas colour that the pixel-counting helpers treat as untouched.
const juce::Colour background { 0xff304050 };

juce::Image render (int w, int h, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, w, h, false, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (background);
    paint (g);
    return image;
}

// The knob drawn literally: source rectangles out of the whole images.
void referenceKnob (juce::Graphics& g, QmsResor& art, int width, int frame, int kind, float s)
{
    // Truncates toward zero, so scaled positions and sizes round down, e.g. 7 * 1.5 = 10.5 becomes
    // 10.
    auto cut = [] (float v) { return (int) v; };

    // JUCE draws images at the alpha of the current colour, so the plate goes down at alpha 0xbb
    // and the film frame below at full strength.
    g.setColour (juce::Colour (0xbb000000));

    if (kind >= 0 && kind <= 2)
    {
        const auto& plate = art.heldImage (static_cast<QmsResor::ImageRole> (QmsResor::knobPlate0 + kind));
        const int sw = kind == 2 ? 70 : 50, sh = kind == 0 ? 50 : (kind == 1 ? 48 : 60);
        const int sx = kind == 2 ? 6 : 16;
        g.drawImage (plate, cut ((float) ((width - sw) / 2) * s), 0, cut ((float) sw * s), cut ((float) sh * s),
                     sx, 14, sw, sh);
    }

    // h is where the 56-pixel film frame starts, and the shadow lies 7 pixels to its right: width
    // 50 gives h = 6 and a shadow at 13, 15 of size 30, the square the later tests allow.
    const int h = (width - 38) / 2;
    g.setColour (juce::Colour (0x88000000));
    g.fillEllipse ((float) (h + 7) * s, 15.0f * s, 30.0f * s, 30.0f * s);

    g.setColour (juce::Colour (0xff000000));
    g.drawImage (art.heldImage (QmsResor::knobFilmStrip), cut ((float) h * s), cut (8.0f * s),
                 cut (56.0f * s), cut (56.0f * s), QmsResor::knobFrameX (frame), 0, 56, 56);
}

// Largest difference in red, green or blue over all pixels; alpha is ignored, and b must be at
// least as large as a.
int maxChannelDifference (const juce::Image& a, const juce::Image& b)
{
    int worst = 0;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            worst = juce::jmax (worst, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                std::abs (p.getBlue() - q.getBlue()));
        }
    }

    return worst;
}

// Pixels that the drawing changed and that lie outside `allowed`.
int changedOutside (const juce::Image& image, const juce::RectangleList<int>& allowed)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != background && ! allowed.containsPoint ({ x, y }))
                ++count;

    return count;
}

// Clips area to the image first, so rectangles that reach past the canvas are accepted.
int changedInside (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y) != background)
                ++count;

    return count;
}

class ArtworkKnob : public ::testing::Test
{
protected:
    void SetUp() override { art.loadKnobImages(); }

    // Draws one knob at the canvas origin on a 200 by 160 canvas, large enough for every size used
    // below.
    juce::Image knob (int width, int frame, int kind, float scale)
    {
        return render (canvasW, canvasH, [&] (juce::Graphics& g) { art.drawKnob (g, width, frame, kind, scale); });
    }

    static constexpr int canvasW = 200, canvasH = 160;
    QmsResor art;
};
}

TEST_F (ArtworkKnob, DrawsThePlateTheShadowAndTheFrameWhereTheLiteralDrawingDoes)
{
    // Cases cover each plate kind, kinds outside 0 to 2 (3, 7 and -1), odd and even widths, and
    // scales below and above 1, where truncation in the reference matters.
    const struct { int width, frame, kind; float scale; } cases[] = {
        { 50, 0, 0, 1.0f }, { 65, 30, 0, 1.0f }, { 61, 60, 1, 1.0f }, { 65, 45, 2, 1.0f },
        { 65, 12, 3, 1.0f }, { 50, 7, 0, 2.0f }, { 65, 55, 1, 0.5f }, { 65, 19, 2, 1.5f },
        { 40, 3, 7, 1.0f }, { 65, 60, -1, 0.75f }, { 51, 18, 2, 1.25f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " " + juce::String (c.frame) + " " + juce::String (c.kind)
                      + " " + juce::String (c.scale));
        const auto drawn = knob (c.width, c.frame, c.kind, c.scale);
        const auto expected = render (canvasW, canvasH, [&] (juce::Graphics& g)
                                      { referenceKnob (g, art, c.width, c.frame, c.kind, c.scale); });

        // Up to 2 per channel is allowed for rounding between the two drawings.
        EXPECT_LE (maxChannelDifference (drawn, expected), 2);
    }
}

TEST_F (ArtworkKnob, KnobOfWidth50StaysInsideItsPlateShadowAndCapRectangles)
{
    // For width 50, h = 6: the plate sits at 0, 0 and is 50 by 50 scaled, the shadow at 13, 15
    // with size 30, and the frame at 6, 8, 56 wide but only 55 tall like the strip. At scale 0.5
    // the shadow spans 6.5, 7.5 to 21.5, 22.5, so antialiasing widens it to 6, 7 at 16 by 16.
    const struct { float scale; juce::Rectangle<int> plate, shadow, cap; } cases[] = {
        { 1.0f, { 0, 0, 50, 50 }, { 13, 15, 30, 30 }, { 6, 8, 56, 55 } },
        { 2.0f, { 0, 0, 100, 100 }, { 26, 30, 60, 60 }, { 12, 16, 112, 110 } },
        { 0.5f, { 0, 0, 25, 25 }, { 6, 7, 16, 16 }, { 3, 4, 28, 28 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);

        for (int frame : { 0, 30, 60 })
        {
            const auto withPlate = knob (50, frame, 0, c.scale);
            juce::RectangleList<int> allowed (c.plate);
            allowed.add (c.shadow);
            allowed.add (c.cap);
            EXPECT_EQ (changedOutside (withPlate, allowed), 0) << frame;

            // The cap: its frame area is drawn.
            EXPECT_GT (changedInside (withPlate, c.cap), 0);

            // The plate shows above the cap, where neither cap nor shadow reach.
            EXPECT_GT (changedInside (withPlate, c.plate.withBottom (c.cap.getY())), 0);

            // Kind 3 draws no plate, so only the shadow and the frame may change pixels.
            const auto noPlate = knob (50, frame, 3, c.scale);
            juce::RectangleList<int> shadowAndCap (c.shadow);
            shadowAndCap.add (c.cap);
            EXPECT_EQ (changedOutside (noPlate, shadowAndCap), 0) << frame;
        }
    }
}

TEST_F (ArtworkKnob, EveryKindBeyondTheThreePlatesDrawsNoPlate)
{
    // The kind 3 knob serves as the image with no plate: every kind outside 0 to 2 must match it
    // exactly, and each real kind must differ from it.
    const auto none = knob (65, 25, 3, 1.0f);

    for (int kind : { -1, 4, 7, 1000 })
        EXPECT_EQ (maxChannelDifference (knob (65, 25, kind, 1.0f), none), 0) << kind;

    for (int kind : { 0, 1, 2 })
        EXPECT_GT (maxChannelDifference (knob (65, 25, kind, 1.0f), none), 0) << kind;
}

TEST_F (ArtworkKnob, FramesOutsideTheStripShowTheNearestEnd)
{
    // Frames are clamped: -5 draws like frame 0 and 99 like frame 60, while frames 0 and 60
    // themselves differ.
    EXPECT_EQ (maxChannelDifference (knob (65, -5, 0, 1.0f), knob (65, 0, 0, 1.0f)), 0);
    EXPECT_EQ (maxChannelDifference (knob (65, 99, 0, 1.0f), knob (65, 60, 0, 1.0f)), 0);
    EXPECT_GT (maxChannelDifference (knob (65, 0, 0, 1.0f), knob (65, 60, 0, 1.0f)), 0);
}

// A holder without loadKnobImages draws only the shadow: for width 50 it must match a plain
// 0x88000000 ellipse at 13, 15 of size 30, within rounding, and stay inside that square.
TEST (ArtworkKnobUnloaded, BeforeTheKnobImagesAreLoadedOnlyTheShadowIsDrawn)
{
    QmsResor art;
    const auto drawn = render (120, 90, [&] (juce::Graphics& g) { art.drawKnob (g, 50, 30, 0, 1.0f); });
    const auto shadow = render (120, 90, [] (juce::Graphics& g)
                                {
                                    g.setColour (juce::Colour (0x88000000));
                                    g.fillEllipse (13.0f, 15.0f, 30.0f, 30.0f);
                                });

    EXPECT_LE (maxChannelDifference (drawn, shadow), 2);
    EXPECT_EQ (changedOutside (drawn, juce::RectangleList<int> ({ 13, 15, 30, 30 })), 0);
    // (28, 30) is the centre of the ellipse, so the shadow must darken it.
    EXPECT_LT (drawn.getPixelAt (28, 30).getBrightness(), background.getBrightness());
}

TEST (ArtworkKeys, KeysFillTheirScaledRectangleFromTheWholeImage)
{
    QmsResor art;

    // Expected sizes are the image sizes scaled: 25 by 152 doubled is 50 by 304, and 16 by 100 at
    // 0.75 is 12 by 75.
    const struct { bool white, down; float scale; int w, h; } cases[] = {
        { true, false, 1.0f, 25, 152 }, { true, true, 2.0f, 50, 304 },
        { false, false, 1.0f, 16, 100 }, { false, true, 0.75f, 12, 75 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.white ? "white " : "black ") + (c.down ? "down " : "up ") + juce::String (c.scale));
        const auto drawn = render (80, 320, [&] (juce::Graphics& g)
                                   {
                                       if (c.white)
                                           art.drawWhiteKey (g, c.scale, c.down);
                                       else
                                           art.drawBlackKey (g, c.scale, c.down);
                                   });

        EXPECT_EQ (changedOutside (drawn, juce::RectangleList<int> ({ 0, 0, c.w, c.h })), 0);
        EXPECT_EQ (changedInside (drawn, { 0, 0, c.w, c.h }), c.w * c.h);   // opaque keys cover it all

        const auto role = c.white ? (c.down ? QmsResor::whiteKeyDown : QmsResor::whiteKeyUp)
                                  : (c.down ? QmsResor::blackKeyDown : QmsResor::blackKeyUp);
        const auto expected = render (80, 320, [&] (juce::Graphics& g)
                                      {
                                          // Opaque black makes JUCE draw the image at full
                                          // opacity, as a whole image scaled into the key's
                                          // rectangle.
                                          g.setColour (juce::Colours::black);
                                          g.drawImage (art.getImage (role), 0, 0, c.w, c.h, 0, 0,
                                                       QmsResor::imageWidth (role), QmsResor::imageHeight (role));
                                      });
        // An exact match: the key drawing must scale the whole image into that rectangle and add
        // nothing else.
        EXPECT_EQ (maxChannelDifference (drawn, expected), 0);
    }
}
