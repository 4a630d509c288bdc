#include "KeyboardPanelRig.h"

#include <gtest/gtest.h>

using Rig = KeyboardPanelRig;

TEST (OctaveKeyClass, AClickPicksThePianosLowestCAndTheModelsOctave)
{
    Rig rig;
    auto& strip = *rig.panel.octaveStrip;
    ASSERT_FLOAT_EQ (strip.scale, 0.7f);
    EXPECT_EQ (strip.octaveStart, 24);   // the model's octave 2 at start

    struct Case { float x; int start; };
    for (const auto& c : { Case { 100.0f, 60 }, Case { 0.0f, 0 }, Case { 40.0f, 12 }, Case { 150.0f, 72 } })
    {
        WindowTest::click (strip, { c.x, 5.0f });
        EXPECT_EQ (strip.octaveStart, c.start) << c.x;
        EXPECT_EQ (rig.model().keyboardOctave, c.start / 12) << c.x;
    }

    // The piano follows: its leftmost key now plays note 72 at octave 6.
    WindowTest::click (rig.overlay(), rig.keyPoint (0));
    EXPECT_EQ (rig.received().front(), Rig::noteOn (72, 100));
}

TEST (OctaveKeyClass, StartsAreWholeOctavesUpTo72)
{
    Rig rig;
    auto& strip = *rig.panel.octaveStrip;

    struct Case { int note; int start; };
    for (const auto& c : { Case { -5, 0 }, Case { 11, 0 }, Case { 12, 12 }, Case { 47, 36 }, Case { 71, 60 }, Case { 72, 72 }, Case { 500, 72 } })
    {
        strip.setOctaveStart (c.note);
        EXPECT_EQ (strip.octaveStart, c.start) << c.note;
    }

    EXPECT_EQ (OctaveKeyClass::noteX (60), 125);
    EXPECT_EQ (OctaveKeyClass::noteX (137), 286);
}

TEST (VelIndClass, DraggingTheBarSetsTheKeyboardVelocity)
{
    Rig rig;
    auto& bar = *rig.panel.velocityIndicator;
    EXPECT_EQ (bar.value, 100);

    struct Case { float y; int value; };
    for (const auto& c : { Case { 27.0f, 100 }, Case { 127.0f, 0 }, Case { 140.0f, 0 }, Case { 0.0f, 127 }, Case { -20.0f, 127 }, Case { 77.0f, 50 } })
    {
        WindowTest::drag (bar, { 5.0f, 60.0f }, { 5.0f, c.y }, 1);
        EXPECT_EQ (bar.value, c.value) << c.y;
        EXPECT_EQ (rig.model().keyboardVelocity, c.value) << c.y;
    }

    // A press right of the bar's column does not drag.
    WindowTest::drag (bar, { 45.0f, 60.0f }, { 45.0f, 10.0f }, 1);
    EXPECT_EQ (bar.value, 50);

    // The piano plays at the new velocity.
    WindowTest::click (rig.overlay(), rig.keyPoint (0));
    EXPECT_EQ (rig.received().front(), Rig::noteOn (24, 50));
}

TEST (VelIndClass, TheDragFollowsThePanelsScale)
{
    Rig rig (0.5f);
    auto& bar = *rig.panel.velocityIndicator;

    // 27 unscaled px from the top is 13.5 px at half size.
    WindowTest::drag (bar, { 3.0f, 30.0f }, { 3.0f, 13.5f }, 1);
    EXPECT_EQ (bar.value, 100);
    WindowTest::drag (bar, { 3.0f, 30.0f }, { 3.0f, 38.5f }, 1);
    EXPECT_EQ (bar.value, 50);

    // The column is 40 unscaled px wide: 20 px here.
    WindowTest::drag (bar, { 22.0f, 30.0f }, { 22.0f, 5.0f }, 1);
    EXPECT_EQ (bar.value, 50);
}
