#include "SectionFixture.h"
#include "ZoneKeyClass.h"
#include "ZoneKeyClassB.h"

using namespace WindowTest;

namespace
{
constexpr int splitPoint = 424;

int nrpnOfSplitPoint() { return ParameterTable::get().getNrpn (splitPoint); }
int hostIndexOfSplitPoint() { return ParameterTable::get().getHostIndex (splitPoint); }

// Summed brightness of each pixel column of a picture.
std::vector<float> columnBrightness (const juce::Image& image)
{
    std::vector<float> columns ((size_t) image.getWidth(), 0.0f);

    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            columns[(size_t) x] += image.getPixelAt (x, y).getBrightness();

    return columns;
}

// The columns where `shaded` is darker than `plain`, as one run [first, last].
juce::Range<int> darkerColumns (const juce::Image& shaded, const juce::Image& plain)
{
    const auto a = columnBrightness (shaded), b = columnBrightness (plain);
    int first = -1, last = -1;

    for (size_t x = 0; x < a.size(); ++x)
    {
        if (a[x] < b[x] - 0.01f)
        {
            if (first < 0)
                first = (int) x;
            last = (int) x;
        }
    }

    return { first, last + 1 };
}
}

class SplitStripTest : public SectionFixture
{
protected:
    SplitStripTest() : abMode (page.add (SectionTable::abMode, 0))
    {
        // As the page builds it: scale 1, small form.
        abMode.setScale (1.0f);
        abMode.setAbModeExpanded (false);
        forgetAll();
    }

    ZoneKeyClass& smallStrip() { return *abMode.getSmallSplitStrip(); }
    ZoneKeyClassB& largeStrip() { return *abMode.getLargeSplitStrip(); }
    QmsCont& splitControl() { return *abMode.getControls()[0]; }

    void zoom()
    {
        abMode.setAbModeExpanded (true);
        pump (20);
    }

    GroupClass& abMode;
};

TEST_F (SplitStripTest, AClickReleasedOnTheSmallStripAsksToZoomAndOneReleasedOutsideDoesNot)
{
    ASSERT_TRUE (smallStrip().isShowing());

    mouseDown (smallStrip(), at (50, 8));
    mouseUp (smallStrip(), at (50, 60));
    pump (40);
    EXPECT_EQ (page.zoomRequestsOf (abMode), 0);

    click (smallStrip(), at (50, 8));
    EXPECT_TRUE (pumpUntil ([this] { return page.zoomRequestsOf (abMode) == 1; }));
    EXPECT_TRUE (nrpnValues (nrpnOfSplitPoint()).empty());
}

TEST_F (SplitStripTest, PressingTheLargeStripSendsAtOnceDraggingPreviewsAndReleaseSendsTheFinalKey)
{
    zoom();
    ASSERT_TRUE (largeStrip().isShowing());
    ASSERT_FALSE (smallStrip().isVisible());

    // The press: key 25 (x = 100) goes out at once.
    mouseDown (largeStrip(), at (100, 17));
    settleAndDeliver();
    EXPECT_EQ (nrpnValues (nrpnOfSplitPoint()), std::vector<int> { 25 });
    EXPECT_EQ (splitControl().getValueText(), ParDes::noteName (25));

    // The drag shows each key under the mouse and sends nothing.
    for (int x = 120; x <= 200; x += 20)
    {
        mouseDrag (largeStrip(), at (x, 17));
        settleAndDeliver();
        const int key = (int) ((float) x / (505.0f / 127.0f));
        EXPECT_EQ (splitControl().getValueText(), ParDes::noteName (key)) << "x " << x;
        EXPECT_EQ (largeStrip().key, key);
    }

    EXPECT_EQ (nrpnValues (nrpnOfSplitPoint()), std::vector<int> { 25 });

    // The release sends the final key, and the host hears it.
    mouseUp (largeStrip(), at (200, 17));
    settleAndDeliver();
    EXPECT_EQ (nrpnValues (nrpnOfSplitPoint()), (std::vector<int> { 25, 50 }));
    EXPECT_EQ (rig.model().getParameterValue (splitPoint), 50);
    ASSERT_FALSE (hostValues (hostIndexOfSplitPoint()).empty());
    EXPECT_FLOAT_EQ (hostValues (hostIndexOfSplitPoint()).back(), 50.0f / 120.0f);
    EXPECT_EQ (smallStrip().key, 50);
}

// Keys above C10 are not split points of the synthesizer: the strip's top
// keys are taken as C10, shown and sent so, and the host's value stays 1.
TEST_F (SplitStripTest, KeysAboveC10AreTakenAsC10BeforeTheyAreSentOrShown)
{
    zoom();

    struct Case
    {
        int pressX, dragX;
    };

    const Case cases[] { { 504, 504 }, { 490, 505 }, { 480, 700 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("press at " + juce::String (c.pressX) + ", drag to " + juce::String (c.dragX));
        forgetAll();

        mouseDown (largeStrip(), at (c.pressX, 17));
        settleAndDeliver();
        mouseDrag (largeStrip(), at (c.dragX, 17));
        settleAndDeliver();
        EXPECT_EQ (largeStrip().key, 120);
        EXPECT_EQ (splitControl().getValueText(), "C10");

        mouseUp (largeStrip(), at (c.dragX, 17));
        settleAndDeliver();

        for (int value : nrpnValues (nrpnOfSplitPoint()))
            EXPECT_EQ (value, 120);

        EXPECT_EQ (rig.model().getParameterValue (splitPoint), 120);

        for (float value : hostValues (hostIndexOfSplitPoint()))
            EXPECT_FLOAT_EQ (value, 1.0f);
    }

    // Dragged beyond the left end: the lowest key, C0.
    mouseDown (largeStrip(), at (8, 17));
    mouseDrag (largeStrip(), at (-30, 17));
    settleAndDeliver();
    EXPECT_EQ (splitControl().getValueText(), "C0");
    mouseUp (largeStrip(), at (-30, 17));
    settleAndDeliver();
    EXPECT_EQ (rig.model().getParameterValue (splitPoint), 0);
}

TEST_F (SplitStripTest, ASplitPointFromTheSynthesizerMovesBothStripsAndZoomingTakesTheSmallStripsKey)
{
    rig.synth.turnNrpn (nrpnOfSplitPoint(), 72);
    ASSERT_TRUE (pumpUntil ([this] { settleAndDeliver(); return smallStrip().key == 72; }));
    EXPECT_EQ (splitControl().getValueText(), "C6");
    EXPECT_NE (largeStrip().key, 72);   // hidden: it takes the key when zoomed

    zoom();
    EXPECT_EQ (largeStrip().key, 72);

    rig.synth.turnNrpn (nrpnOfSplitPoint(), 36);
    ASSERT_TRUE (pumpUntil ([this] { settleAndDeliver(); return largeStrip().key == 36; }));
    EXPECT_EQ (smallStrip().key, 36);
    EXPECT_TRUE (nrpnValues (nrpnOfSplitPoint()).empty());   // nothing echoed back
}

TEST_F (SplitStripTest, TheStripsShadeFromTheirKeyPositions)
{
    // The small strip shades from the split point up, the large one below it.
    ZoneKeyClass small, smallPlain;
    small.key = 60;
    smallPlain.key = 200;   // beyond the picture: nothing shaded
    EXPECT_EQ (darkerColumns (snapshot (small), snapshot (smallPlain)), juce::Range<int> (125, 269));

    ZoneKeyClassB large, largePlain;
    large.setKey (60);
    EXPECT_EQ (darkerColumns (snapshot (large), snapshot (largePlain)), juce::Range<int> (0, 245));

    // Key 127 would shade past the picture's end (x = 519): the whole strip.
    large.setKey (127);
    EXPECT_EQ (darkerColumns (snapshot (large), snapshot (largePlain)), juce::Range<int> (0, 505));
}

// The split control takes 0..120; a split point above that, from the
// synthesizer or a loaded program, shows as C10 in the box and on both strips.
TEST_F (SplitStripTest, ASplitPointAboveC10ShowsAsC10EverywhereItIsShown)
{
    ZoneKeyClass c10;   // a strip as the panel's, at C10
    c10.key = 120;
    c10.scale = smallStrip().scale;
    c10.setSize (smallStrip().getWidth(), smallStrip().getHeight());

    for (int value : { 125, 127 })
    {
        SCOPED_TRACE (value);
        abMode.setAbModeExpanded (false);
        rig.synth.turnNrpn (nrpnOfSplitPoint(), 60);
        ASSERT_TRUE (pumpUntil ([this] { settleAndDeliver(); return smallStrip().key == 60; }));

        rig.synth.turnNrpn (nrpnOfSplitPoint(), value);
        ASSERT_TRUE (pumpUntil ([this] { settleAndDeliver(); return splitControl().shownValue == 120; }));
        EXPECT_EQ (splitControl().getValueText(), "C10");
        EXPECT_EQ (smallStrip().key, 120);
        EXPECT_EQ (columnBrightness (snapshot (smallStrip())), columnBrightness (snapshot (c10)));   // shaded from C10

        zoom();
        EXPECT_EQ (largeStrip().key, 120);
    }

    // A program's byte shown by the page's refresh takes the same way.
    page.showParameter (splitPoint, 126, true);
    EXPECT_EQ (splitControl().getValueText(), "C10");
    EXPECT_EQ (largeStrip().key, 120);
    EXPECT_TRUE (nrpnValues (nrpnOfSplitPoint()).empty());   // showing sends nothing
}
