/*
 * Checks the pixels ShapeClass draws for shape numbers and modulation amounts by testing
 * brightness, and the bounds the icon takes at different scales.
 */
#include "ShapeClass.h"

#include <gtest/gtest.h>

namespace
{
// A pixel counts as drawn when its brightness is above 0.4.
bool lit (const ShapeClass& icon, int x, int y)
{
    return icon.getPicture().getPixelAt (x, y).getBrightness() > 0.4f;
}

// Counts drawn pixels in columns fromX up to but not including toX, over the full picture height.
int litCount (const ShapeClass& icon, int fromX, int toX)
{
    int count = 0;
    for (int x = fromX; x < toX; ++x)
        for (int y = 0; y < ShapeClass::pictureHeight; ++y)
            count += lit (icon, x, y) ? 1 : 0;
    return count;
}

bool samePicture (const ShapeClass& a, const ShapeClass& b)
{
    for (int x = 0; x < ShapeClass::pictureWidth; ++x)
        for (int y = 0; y < ShapeClass::pictureHeight; ++y)
            if (a.getPicture().getPixelAt (x, y) != b.getPicture().getPixelAt (x, y))
                return false;
    return true;
}

// The shape is set first and the modulation second, since only setShapeMod redraws the picture.
void draw (ShapeClass& icon, int shape, int modulation)
{
    icon.setShape (shape);
    icon.setShapeMod (modulation);
}
}

TEST (ShapeClass, PulseWithoutModulationHasNoHighPart)
{
    ShapeClass icon (30);
    draw (icon, 2, 0);

    EXPECT_TRUE (lit (icon, 0, 3) && lit (icon, 0, 13)) << "full-height line at x 0";
    EXPECT_TRUE (lit (icon, 4, 16) && lit (icon, 28, 16)) << "bottom line across";
    EXPECT_TRUE (lit (icon, 31, 12)) << "right stub from y 8 down";
    EXPECT_FALSE (lit (icon, 31, 4));
    EXPECT_FALSE (lit (icon, 16, 0)) << "no high part";
}

TEST (ShapeClass, SawtoothAtFullModulationHasTwoEqualRamps)
{
    ShapeClass icon (30);
    draw (icon, 1, 127);

    EXPECT_TRUE (lit (icon, 15, 8) || lit (icon, 16, 8)) << "reset at x 15.875";
    // The second ramp is the first moved right by the reset point.
    for (int y = 1; y < ShapeClass::pictureHeight - 1; ++y)
    {
        // For each row this finds the first drawn pixel before x 14 and the first from x 17 on.
        // The gap between them should be about 16.
        int first = 0, second = 17;
        while (first < 14 && ! lit (icon, first, y)) ++first;
        while (second < 30 && ! lit (icon, second, y)) ++second;
        EXPECT_NEAR (second - first, 16, 1) << "row " << y;
    }
}

TEST (ShapeClass, ShapesOfOneFamilyDrawAlike)
{
    for (int m : { 0, 50, 100, 127 })
    {
        // Shapes 4 and 16 draw alike, and so do 17 and 19, at every modulation tried, while the
        // two groups differ.
        ShapeClass sine (0), meh (0), red (0), violet (0);
        draw (sine, 4, m);
        draw (meh, 16, m);
        draw (red, 17, m);
        draw (violet, 19, m);
        EXPECT_TRUE (samePicture (sine, meh)) << m;
        EXPECT_TRUE (samePicture (red, violet)) << m;
        EXPECT_FALSE (samePicture (sine, red)) << m;
    }
}

TEST (ShapeClass, PictureFollowsOnlyTheModulationCall)
{
    ShapeClass icon (30), black (30);
    draw (icon, 25, 64);
    EXPECT_EQ (litCount (icon, 0, 32), 0) << "no shape above 19";

    draw (icon, 2, 64);
    icon.setShape (0);   // the old picture stays until the modulation is set
    ShapeClass pulse (30);
    draw (pulse, 2, 64);
    EXPECT_TRUE (samePicture (icon, pulse));
}

TEST (ShapeClass, ScalePlacesTheIcon)
{
    ShapeClass icon (102);
    // Bounds stay at 0, 0 until setScale places the icon. At 1.5, 36 by 21 becomes 54 by 31 (31.5
    // cut down) at 321, 153. Back at 1.0 the icon sits at 214, 102, whose y matches the 102 given
    // to the constructor.
    EXPECT_EQ (icon.getBounds(), juce::Rectangle<int> (0, 0, 36, 21));
    icon.setScale (1.5f);
    EXPECT_EQ (icon.getBounds(), juce::Rectangle<int> (321, 153, 54, 31));
    icon.setScale (1.0f);
    EXPECT_EQ (icon.getBounds(), juce::Rectangle<int> (214, 102, 36, 21));
}
