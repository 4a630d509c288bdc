/*
 * Tests the keyboard panel from KeyboardPanelRig: where its children sit at each scale, and how
 * dragging its top strip or note label moves it vertically within limits. It also checks the
 * status text and start values it reads from the model, and saves snapshots with keys held. Moves
 * are checked through the panel's bounds and its change messages, which arrive only after the
 * message loop is pumped.
 */
#include "KeyboardPanelRig.h"

#include <gtest/gtest.h>

using Rig = KeyboardPanelRig;

namespace
{
// Counts the change messages of a broadcaster while it lives.
struct ChangeCounter : public juce::ChangeListener
{
    // The counter registers itself on construction and unregisters on destruction, so it must not
    // outlive the broadcaster it refers to.
    explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
    ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};
}

TEST (KeyBrd, ScaleLimitAndChildPlaces)
{
    // The note label keeps its size but stays inside the top strip.
    struct Case { float scale; juce::Rectangle<int> panel, pitch, mod, octave, velocity, piano, label; };
    // The sizes are the scale-1.0 sizes times the scale, cut to whole pixels: 175 at 0.5 gives 87.
    // The note label keeps its 200 width.
    const Case cases[] = {
        { 1.0f,  { 0, 300, 1200, 175 }, { 110, 45, 31, 112 }, { 170, 45, 31, 112 }, { 38, 25, 188, 11 }, { 35, 38, 70, 120 }, { 232, 20, 950, 151 }, { 400, 4, 200, 12 } },
        { 0.5f,  { 0, 300, 600, 87 },   { 55, 22, 15, 56 },    { 85, 22, 15, 56 },   { 19, 12, 94, 5 },   { 17, 19, 35, 60 },  { 116, 10, 456, 75 }, { 400, 0, 200, 10 } },
        { 0.75f, { 0, 300, 900, 131 },  { 82, 33, 23, 84 },    { 127, 33, 23, 84 },  { 28, 19, 141, 8 },  { 26, 28, 52, 90 },  { 174, 15, 684, 113 }, { 400, 3, 200, 12 } },
    };

    for (const auto& c : cases)
    {
        Rig rig (c.scale);
        auto& panel = rig.panel;
        EXPECT_EQ (panel.getBounds(), c.panel) << c.scale;
        EXPECT_EQ (panel.pitchWheel->getBounds(), c.pitch) << c.scale;
        EXPECT_EQ (panel.modWheel->getBounds(), c.mod) << c.scale;
        EXPECT_EQ (panel.octaveStrip->getBounds(), c.octave) << c.scale;
        EXPECT_EQ (panel.velocityIndicator->getBounds(), c.velocity) << c.scale;
        EXPECT_EQ (panel.piano->getBounds(), c.piano) << c.scale;
        EXPECT_EQ (panel.noteLabel->getBounds(), c.label) << c.scale;
        EXPECT_TRUE (panel.isAlwaysOnTop());

        // Above 1 the scale in effect stays.
        panel.setScale (1.5f, 310, Rig::unscaledWidth, Rig::unscaledHeight);
        EXPECT_EQ (panel.scale, c.scale);
        EXPECT_EQ (panel.getBounds(), c.panel.withY (310)) << c.scale;
    }
}

TEST (KeyBrd, DraggingTheTopStripMovesThePanelVerticallyNeverAbove54)
{
    Rig rig;
    auto& panel = rig.panel;
    ChangeCounter changes (panel);

    // Positions in the parent's coordinates: the panel moves under the mouse.
    WindowTest::drag (rig.parent, { 300.0f, 310.0f }, { 340.0f, 260.0f }, 4);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 250, 1200, 175));
    // Change messages arrive asynchronously, so the count is read after pumping, and the whole
    // drag sends only one.
    WindowTest::pump();
    EXPECT_EQ (changes.count, 1);

    WindowTest::drag (rig.parent, { 300.0f, 260.0f }, { 300.0f, -100.0f }, 4);
    EXPECT_EQ (panel.getY(), KeyBrd::lowestTop);

    // A press below the top strip drags nothing.
    WindowTest::drag (rig.parent, { 20.0f, 54.0f + 170.0f }, { 20.0f, 400.0f }, 4);
    EXPECT_EQ (panel.getY(), KeyBrd::lowestTop);

    WindowTest::pump();
    EXPECT_EQ (changes.count, 2);
}

TEST (KeyBrd, ADragReachingTheRightmost60PxStopsMovingIt)
{
    Rig rig;
    auto& panel = rig.panel;
    const float w = (float) panel.getWidth();

    auto& parent = rig.parent;

    // At x 1100 of 1200 the press is outside the rightmost 60 px, so 30 down moves the panel to
    // 330. At x 1170 the drag enters that strip, and no later move, even back at 1100, moves the
    // panel.
    WindowTest::mouseDown (parent, { w - 100.0f, 310.0f });
    WindowTest::mouseDrag (parent, { w - 100.0f, 340.0f });
    EXPECT_EQ (panel.getY(), 330);
    WindowTest::mouseDrag (parent, { w - 30.0f, 360.0f });
    WindowTest::mouseDrag (parent, { w - 100.0f, 390.0f });
    WindowTest::mouseUp (parent, { w - 100.0f, 390.0f });
    EXPECT_EQ (panel.getY(), 330);
}

TEST (KeyBrd, TheNoteLabelIsADragHandle)
{
    Rig rig;
    auto& panel = rig.panel;
    ChangeCounter changes (panel);

    // The press lands on the note label. Moving 100 up takes the panel from 300 to 200, and the 40
    // to the right is ignored.
    WindowTest::drag (rig.parent, { 420.0f, 310.0f }, { 460.0f, 210.0f }, 5);
    EXPECT_EQ (panel.getY(), 200);
    EXPECT_EQ (panel.getX(), 0);

    WindowTest::pump();
    EXPECT_EQ (changes.count, 1);
    EXPECT_TRUE (panel.noteLabel->hasKeyboardFocus (false));
}

TEST (KeyBrd, StatusTextAndStartValuesFromTheModel)
{
    ProcessorRig processorRig;
    processorRig.model().keyboardOctave = 4;
    processorRig.model().keyboardVelocity = 3;
    KeyBrd panel (&processorRig.model());

    EXPECT_EQ (panel.statusText, "OFF-LINE");
    // The octave and velocity are read from the model at construction, and the wheels start at 64
    // for pitch and 0 for modulation.
    EXPECT_EQ (panel.octaveStrip->octaveStart, 48);
    EXPECT_FLOAT_EQ (panel.octaveStrip->scale, 0.5f);
    EXPECT_EQ (panel.velocityIndicator->value, 3);
    EXPECT_EQ (panel.pitchWheel->value, 64.0f);
    EXPECT_EQ (panel.modWheel->value, 0.0f);

    panel.setStatusText ("ON-LINE");
    EXPECT_EQ (panel.statusText, "ON-LINE");
}

TEST (KeyBrd, SnapshotsAtThreeScalesWithKeysDown)
{
    for (float scale : { 0.5f, 0.75f, 1.0f })
    {
        Rig rig (scale);
        auto& panel = rig.panel;
        panel.setStatusText ("Prophet 12 Module: ON-LINE");
        panel.modWheel->setValue (90, false);
        panel.pitchWheel->setValue (100, false);
        panel.velocityIndicator->setValue (96);

        // A C major chord with the seventh, and one black key.
        for (int index : { 12, 16, 19, 22, 25 })
            rig.key (index).press (100);

        panel.noteLabel->setText ("Play Chn: 1 Key: C4 Vel: 96");
        // Waits until the last pressed key is drawn down before any snapshot is taken.
        WindowTest::pumpUntil ([&] { return rig.key (25).shownDown; });

        const auto name = "keyboard-panel-scale-" + juce::String (juce::roundToInt (scale * 100));
        EXPECT_TRUE (WindowTest::saveSnapshot (panel, name).existsAsFile());
        WindowTest::saveImage (panel.createComponentSnapshot ({ 0, 0, 620, 40 }, true, 3.0f), name + "-top-x3");

        // The performance controls and the chord up close, for a look at the pixels.
        if (scale == 1.0f)
        {
            WindowTest::saveImage (panel.createComponentSnapshot ({ 0, 0, 240, 175 }, true, 3.0f), "keyboard-panel-controls-x3");
            WindowTest::saveImage (panel.createComponentSnapshot ({ 500, 0, 300, 175 }, true, 3.0f), "keyboard-panel-keys-x3");
        }
    }
}
