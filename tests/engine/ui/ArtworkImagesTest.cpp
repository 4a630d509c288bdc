/*
 * Checks the shared artwork images held by a QmsResor: their pixel sizes, the layout of the knob
 * film strip, what the pixels of each image look like, and when images get decoded. The fixture's
 * holder calls loadKnobImages in SetUp, because getImage decodes the keys and the wide strip on
 * first use but the film strip and plates only after that call. Pixel-scanning helpers turn images
 * into numbers that the tests compare against thresholds. The last tests build fresh holders to
 * check that construction decodes nothing and that separate holders share one decoded copy of each
 * image.
 */
#include "MidiCntrState.h"
#include "QmsResor.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

// Fails the build, not a test, if the model's artwork member stops being a QmsResor held by value.
static_assert (std::is_same_v<decltype (MidiCntrState::artwork), QmsResor>,
               "the model owns the shared artwork");

namespace
{
// Expected pixel width and height of one image role, checked against both the static size queries
// and the decoded image.
struct RoleSize
{
    QmsResor::ImageRole role;
    int width, height;
};

const RoleSize roleSizes[] = {
    { QmsResor::wideStrip, 1440, 78 },
    { QmsResor::knobFilmStrip, 3655, 55 },
    { QmsResor::knobPlate0, 80, 80 },
    { QmsResor::knobPlate1, 80, 80 },
    { QmsResor::knobPlate2, 80, 80 },
    { QmsResor::whiteKeyUp, 25, 152 },
    { QmsResor::whiteKeyDown, 25, 152 },
    { QmsResor::blackKeyUp, 16, 100 },
    { QmsResor::blackKeyDown, 16, 100 },
};

// Every test gets its own holder, as every model has one; the image cache
// shares the decoded images between them.
class ArtworkImages : public ::testing::Test
{
protected:
    void SetUp() override { loaded.loadKnobImages(); }

    QmsResor loaded;
};

// Averages perceived brightness over every pixel into a value from 0 to 1 that the key test
// compares with fixed thresholds; the sum is kept in double so many per-pixel floats add up
// without losing precision.
float meanLuminance (const juce::Image& image)
{
    double sum = 0.0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            sum += image.getPixelAt (x, y).getPerceivedBrightness();

    return (float) (sum / (image.getWidth() * image.getHeight()));
}

// Returns false at the first pixel whose alpha is below full, so an image counts as opaque only
// when every pixel has alpha 255.
bool isOpaque (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 255)
                return false;

    return true;
}

// The bright cyan of the lit value arc.
bool isLit (juce::Colour c)
{
    return c.getAlpha() > 200 && c.getBlue() > 180 && c.getGreen() > 150 && c.getRed() < 150;
}

// Clips area to the strip first: a knob frame source is 56 pixels tall but the strip only 55, so
// without the clip the last row would be read outside the image.
int countLitPixels (const juce::Image& strip, juce::Rectangle<int> area)
{
    int lit = 0;
    area = area.getIntersection (strip.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            lit += isLit (strip.getPixelAt (x, y)) ? 1 : 0;

    return lit;
}
}

TEST_F (ArtworkImages, EveryRoleHasItsPixelSize)
{
    auto& artwork = loaded;

    for (const auto& expected : roleSizes)
    {
        // Tags any failure below with the role number, since the loop otherwise reports the same
        // lines for all nine roles.
        SCOPED_TRACE (expected.role);
        EXPECT_EQ (QmsResor::imageWidth (expected.role), expected.width);
        EXPECT_EQ (QmsResor::imageHeight (expected.role), expected.height);

        const auto& image = artwork.getImage (expected.role);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), expected.width);
        EXPECT_EQ (image.getHeight(), expected.height);
    }
}

TEST_F (ArtworkImages, KnobFramesStartWhereTheStripPlacesThem)
{
    // Frame starts step by 60 or 59 pixels, not a fixed stride: frame 6 starts at 360 but frame 7
    // at 419, so the cases sit on both sides of the shorter steps at 6 to 7, 18 to 19 and 54 to
    // 55. Each source is 56 by 56 at the strip's top.
    const struct { int frame, x; } cases[] = {
        { 0, 0 }, { 6, 360 }, { 7, 419 }, { 18, 1079 }, { 19, 1138 },
        { 54, 3236 }, { 55, 3295 }, { 60, 3595 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frame);
        EXPECT_EQ (QmsResor::knobFrameSource (c.frame), juce::Rectangle<int> (c.x, 0, 56, 56));
    }

    // The last frame ends inside the strip.
    EXPECT_LE (QmsResor::knobFrameX (60) + 56, QmsResor::imageWidth (QmsResor::knobFilmStrip));
}

TEST_F (ArtworkImages, FilmStripHoldsSixtyOneFramesWithAGrowingLitArc)
{
    const auto& strip = loaded.getImage (QmsResor::knobFilmStrip);
    ASSERT_TRUE (strip.isValid());

    // Nothing is painted between the frames.
    juce::RectangleList<int> frames;
    // Builds the union of all frame sources so every pixel outside it can be checked for zero
    // alpha.
    for (int frame = 0; frame < QmsResor::numKnobFrames; ++frame)
        frames.add (QmsResor::knobFrameSource (frame));

    int paintedOutside = 0;
    // Walks all 3655 by 55 pixels; any pixel that is not fully transparent in the gaps between
    // frame sources counts.
    for (int y = 0; y < strip.getHeight(); ++y)
        for (int x = 0; x < strip.getWidth(); ++x)
            if (! frames.containsPoint ({ x, y }) && strip.getPixelAt (x, y).getAlpha() != 0)
                ++paintedOutside;

    EXPECT_EQ (paintedOutside, 0);

    // Frame 0 shows the minimum: no light. Every later frame lights more.
    EXPECT_EQ (countLitPixels (strip, QmsResor::knobFrameSource (0)), 0);

    // Frames step by 4.5 degrees, about one pixel of arc: counted in whole
    // pixels the light never shrinks, and grows over every five frames.
    std::vector<int> lit;
    for (int frame = 0; frame < QmsResor::numKnobFrames; ++frame)
        lit.push_back (countLitPixels (strip, QmsResor::knobFrameSource (frame)));

    for (int frame = 1; frame < QmsResor::numKnobFrames; ++frame)
    {
        SCOPED_TRACE (frame);
        EXPECT_GE (lit[(size_t) frame] + 1, lit[(size_t) frame - 1]);   // one pixel of antialiasing leeway

        // From frame 5 on, each frame must light strictly more pixels than the one five frames
        // earlier.
        if (frame >= 5)
            EXPECT_GT (lit[(size_t) frame], lit[(size_t) frame - 5]);

        // Each frame is a picture of its own.
        const auto a = strip.getClippedImage (QmsResor::knobFrameSource (frame - 1).withHeight (55));
        const auto b = strip.getClippedImage (QmsResor::knobFrameSource (frame).withHeight (55));
        bool differs = false;
        // Stops at the first differing pixel; two neighbouring frames that are identical fail
        // here.
        for (int y = 0; y < 55 && ! differs; ++y)
            for (int x = 0; x < 56 && ! differs; ++x)
                differs = a.getPixelAt (x, y) != b.getPixelAt (x, y);
        EXPECT_TRUE (differs);
    }
}

TEST_F (ArtworkImages, KeysAreOpaqueAndDarkerWhenDown)
{
    auto& artwork = loaded;

    // Every pixel of every key image must have alpha 255.
    for (auto role : { QmsResor::whiteKeyUp, QmsResor::whiteKeyDown, QmsResor::blackKeyUp, QmsResor::blackKeyDown })
        EXPECT_TRUE (isOpaque (artwork.getImage (role))) << role;

    const float whiteUp = meanLuminance (artwork.getImage (QmsResor::whiteKeyUp));
    const float whiteDown = meanLuminance (artwork.getImage (QmsResor::whiteKeyDown));
    const float blackUp = meanLuminance (artwork.getImage (QmsResor::blackKeyUp));
    const float blackDown = meanLuminance (artwork.getImage (QmsResor::blackKeyDown));

    // White up must be bright, white down at least 0.05 darker than white up, black up dark, and
    // black down darker still.
    EXPECT_GT (whiteUp, 0.8f);
    EXPECT_LT (whiteDown, whiteUp - 0.05f);
    EXPECT_LT (blackUp, 0.25f);
    EXPECT_LT (blackDown, blackUp);
}

TEST_F (ArtworkImages, PlatesLieInTheAreaAKnobDrawsAndAreMostlyTransparent)
{
    auto& artwork = loaded;

    for (int kind = 0; kind < QmsResor::numKnobKinds; ++kind)
    {
        SCOPED_TRACE (kind);
        // The cast relies on the three plate roles following knobPlate0 in order, so kinds 0, 1
        // and 2 pick plates 0, 1 and 2.
        const auto& plate = artwork.getImage (static_cast<QmsResor::ImageRole> (QmsResor::knobPlate0 + kind));
        // The part of the 80 by 80 plate that the knob drawing takes; every painted pixel must lie
        // inside it.
        const auto drawn = QmsResor::knobPlateSource (kind);
        int transparent = 0, outside = 0, whiteish = 0, painted = 0;

        for (int y = 0; y < plate.getHeight(); ++y)
        {
            for (int x = 0; x < plate.getWidth(); ++x)
            {
                const auto c = plate.getPixelAt (x, y);

                if (c.getAlpha() == 0)
                {
                    ++transparent;
                    continue;
                }

                ++painted;
                outside += drawn.contains (x, y) ? 0 : 1;
                // Whiteish means nearly grey (saturation under 0.1) and bright (above 0.8); only
                // plate 0 must consist entirely of such pixels.
                whiteish += c.getSaturation() < 0.1f && c.getBrightness() > 0.8f ? 1 : 0;
            }
        }

        EXPECT_EQ (outside, 0);

        if (kind != 2)   // the wide plate has a faint panel under its scale
            EXPECT_GT (transparent, plate.getWidth() * plate.getHeight() / 2);

        if (kind == 0)
            EXPECT_EQ (whiteish, painted);   // the white plate
    }
}

TEST_F (ArtworkImages, WideStripIsBlackWithAFaintAlphaEdge)
{
    const auto& strip = loaded.getImage (QmsResor::wideStrip);
    const int w = strip.getWidth(), h = strip.getHeight();

    // Samples the top-left corner and the middles of the top, right and bottom edges: each must be
    // partly transparent, neither fully clear nor fully opaque.
    for (auto point : { juce::Point<int> (0, 0), { w / 2, 0 }, { w - 1, h / 2 }, { w / 2, h - 1 } })
    {
        const auto c = strip.getPixelAt (point.x, point.y);
        EXPECT_GT (c.getAlpha(), 0);
        EXPECT_LT (c.getAlpha(), 255);
    }

    const auto centre = strip.getPixelAt (w / 2, h / 2);
    // The middle pixel must be exactly opaque black.
    EXPECT_EQ (centre.getARGB(), 0xff000000u);

    // Samples row h / 3 (row 26 of 78) every 37 pixels across; each sample must have zero
    // brightness, whatever its alpha.
    for (int x = 0; x < w; x += 37)
        EXPECT_EQ (strip.getPixelAt (x, h / 3).getBrightness(), 0.0f);
}

TEST_F (ArtworkImages, ConstructionDecodesNothing)
{
    // A fresh holder rather than the fixture's, which has already loaded the knob images.
    QmsResor artwork;

    // heldImage reports what is held without decoding anything, so each role must still be empty
    // here, keys included.
    for (int role = 0; role < QmsResor::numImageRoles; ++role)
        EXPECT_FALSE (artwork.heldImage (static_cast<QmsResor::ImageRole> (role)).isValid()) << role;

    EXPECT_FALSE (artwork.knobImagesLoaded());
}

TEST_F (ArtworkImages, KeysAndStripLoadOnFirstUseKnobImagesOnlyByLoadKnobImages)
{
    QmsResor artwork;

    // getImage decodes a key on first use and keeps it, so heldImage sees it afterwards.
    EXPECT_TRUE (artwork.getImage (QmsResor::whiteKeyDown).isValid());
    EXPECT_TRUE (artwork.heldImage (QmsResor::whiteKeyDown).isValid());
    EXPECT_TRUE (artwork.getImage (QmsResor::wideStrip).isValid());

    // Knob roles stay empty through getImage until loadKnobImages runs.
    EXPECT_FALSE (artwork.getImage (QmsResor::knobFilmStrip).isValid());
    EXPECT_FALSE (artwork.getImage (QmsResor::knobPlate2).isValid());

    artwork.loadKnobImages();
    EXPECT_TRUE (artwork.knobImagesLoaded());
    EXPECT_TRUE (artwork.heldImage (QmsResor::knobPlate2).isValid());
}

TEST_F (ArtworkImages, EachImageIsDecodedOnceAndShared)
{
    QmsResor first, second;
    first.loadKnobImages();
    second.loadKnobImages();

    for (int role = 0; role < QmsResor::numImageRoles; ++role)
    {
        SCOPED_TRACE (role);
        const auto r = static_cast<QmsResor::ImageRole> (role);
        // Equal pixel-data pointers mean both holders draw from the same decoded image rather than
        // from two copies.
        EXPECT_EQ (first.getImage (r).getPixelData(), second.getImage (r).getPixelData());
    }

    // Loading again (a new main component) keeps the same decoded image.
    const auto* strip = first.heldImage (QmsResor::knobFilmStrip).getPixelData();
    first.loadKnobImages();
    EXPECT_EQ (first.heldImage (QmsResor::knobFilmStrip).getPixelData(), strip);
}
