#include "KeyboardPanelRig.h"

#include <gtest/gtest.h>

using Rig = KeyboardPanelRig;
using Bytes = Rig::Bytes;

TEST (PianoPad, LeftmostKeyAtOctave2PlaysNote24AndEndsIt)
{
    Rig rig;
    ASSERT_EQ (rig.model().keyboardOctave, 2);

    WindowTest::click (rig.overlay(), rig.keyPoint (0));

    EXPECT_EQ (rig.received(), (std::vector<Bytes> { Rig::noteOn (24, 100), Rig::noteOff (24) }));
    EXPECT_FALSE (rig.key (0).down);
}

TEST (PianoPad, GlissandoReleasesTheOldKeyBeforeItPressesTheNewOne)
{
    Rig rig;
    auto& overlay = rig.overlay();

    // Across the white keys C D E F (indexes 0, 2, 4, 5) in the lower row.
    WindowTest::mouseDown (overlay, rig.keyPoint (0));
    for (int index : { 0, 2, 2, 4, 5 })
        WindowTest::mouseDrag (overlay, rig.keyPoint (index));

    EXPECT_TRUE (rig.key (5).down);
    EXPECT_FALSE (rig.key (4).down);

    WindowTest::mouseUp (overlay, rig.keyPoint (5));

    EXPECT_EQ (rig.received(), (std::vector<Bytes> {
        Rig::noteOn (24, 100),
        Rig::noteOff (24), Rig::noteOn (26, 100),
        Rig::noteOff (26), Rig::noteOn (28, 100),
        Rig::noteOff (28), Rig::noteOn (29, 100),
        Rig::noteOff (29) }));
}

TEST (PianoPad, MouseUpReleasesEveryKeyAndANewGlideStartsFromThePressedKey)
{
    Rig rig;
    auto& overlay = rig.overlay();

    // A glide that ends on key 7, then a press on key 9 gliding to key 11.
    WindowTest::drag (overlay, rig.keyPoint (5), rig.keyPoint (7), 2);
    rig.forget();

    WindowTest::mouseDown (overlay, rig.keyPoint (9));
    WindowTest::mouseDrag (overlay, rig.keyPoint (11));
    WindowTest::mouseUp (overlay, rig.keyPoint (11));

    EXPECT_EQ (rig.received(), (std::vector<Bytes> {
        Rig::noteOn (33, 100), Rig::noteOff (33), Rig::noteOn (35, 100), Rig::noteOff (35) }));

    for (auto* key : rig.piano().keys)
        EXPECT_FALSE (key->down) << key->index;
}

TEST (PianoPad, VelocityFromTheHitFollowsTheScale)
{
    struct Case { int kind; int unscaledDepth; int velocity; };
    const Case cases[] = {
        { PianoKey::white, 0, 5 }, { PianoKey::white, 52, 5 }, { PianoKey::white, 100, 60 }, { PianoKey::white, 148, 121 },
        { PianoKey::black, 0, 5 }, { PianoKey::black, 4, 5 }, { PianoKey::black, 50, 63 }, { PianoKey::black, 98, 124 },
    };

    for (float scale : { 1.0f, 0.5f })
    {
        Rig rig (scale);
        rig.model().keyboardVelocity = 0;
        const int white = 0, black = 1;

        for (const auto& c : cases)
        {
            const int index = c.kind == PianoKey::white ? white : black;
            const auto x = (float) rig.key (index).getBounds().getCentreX();
            WindowTest::click (rig.overlay(), { x, (float) c.unscaledDepth * scale });

            const auto sent = rig.received();
            ASSERT_EQ (sent.size(), 2u) << scale << " " << c.unscaledDepth;
            EXPECT_EQ (sent[0], Rig::noteOn (24 + index, c.velocity)) << "scale " << scale << " depth " << c.unscaledDepth;
            rig.forget();
        }
    }

    // The piano shows 151 of the keys' 152 px; the last row still counts.
    EXPECT_EQ (PianoKey::velocityAtDepth (PianoKey::white, 151.0), 125);
    EXPECT_EQ (PianoKey::velocityAtDepth (PianoKey::white, 153.0), -1);
    EXPECT_EQ (PianoKey::velocityAtDepth (PianoKey::black, 100.0), 127);
}

TEST (PianoPad, AtFullVelocitySettingEveryHitIsThatVelocity)
{
    Rig rig;
    rig.model().keyboardVelocity = 100;

    for (float depth : { 2.0f, 60.0f, 140.0f })
        WindowTest::click (rig.overlay(), rig.keyPoint (2, depth));

    const auto sent = rig.received();
    ASSERT_EQ (sent.size(), 6u);
    for (size_t i = 0; i < sent.size(); i += 2)
        EXPECT_EQ (sent[i], Rig::noteOn (26, 100));
}

TEST (PianoPad, DraggingBelowThePianoWithHitVelocityReleasesAndPressesNone)
{
    Rig rig;
    rig.model().keyboardVelocity = 3;
    auto& overlay = rig.overlay();

    WindowTest::mouseDown (overlay, rig.keyPoint (0, 120));
    WindowTest::mouseDrag (overlay, rig.keyPoint (0, 120));
    // Below the keys' 152 px, over the next white key (the overlay still
    // gets the drag: it holds the mouse).
    WindowTest::mouseDrag (overlay, { rig.keyPoint (2).x, 160.0f });
    EXPECT_FALSE (rig.key (0).down);
    EXPECT_FALSE (rig.key (2).down);
    WindowTest::mouseUp (overlay, { rig.keyPoint (2).x, 160.0f });

    const auto sent = rig.received();
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_EQ (sent[1], Rig::noteOff (24));
}

TEST (PianoPad, KeysAboveNote127StaySilentAndUp)
{
    Rig rig;
    rig.model().keyboardOctave = 6;   // keys 56..64 would be notes 128..136

    WindowTest::click (rig.overlay(), rig.keyPoint (55));
    WindowTest::click (rig.overlay(), rig.keyPoint (56));
    WindowTest::click (rig.overlay(), rig.keyPoint (64));

    EXPECT_EQ (rig.received(), (std::vector<Bytes> { Rig::noteOn (127, 100), Rig::noteOff (127) }));
    EXPECT_FALSE (rig.key (64).down);
}

TEST (PianoPad, AReleaseEndsTheNoteOfItsPressWhateverTheOctaveIsNow)
{
    Rig rig;
    rig.key (0).press (100);
    rig.model().keyboardOctave = 4;
    rig.key (0).release();

    EXPECT_EQ (rig.received(), (std::vector<Bytes> { Rig::noteOn (24, 100), Rig::noteOff (24) }));
}

TEST (PianoPad, KeyPlacesAndTheUpperRow)
{
    Rig rig;

    // At scale 1 the black C# spans 15..31; the 2 px right of it are still its own.
    EXPECT_EQ (rig.key (1).getBounds(), juce::Rectangle<int> (15, 0, 16, 100));
    EXPECT_EQ (rig.overlay().keyAt (31, 10), 1);
    EXPECT_EQ (rig.overlay().keyAt (32, 10), 1);
    EXPECT_EQ (rig.overlay().keyAt (33, 10), 2);
    EXPECT_EQ (rig.overlay().keyAt (31, 120), 2);   // lower row: the white D
    EXPECT_EQ (rig.piano().getWidth(), 38 * 25);

    Rig half (0.5f);
    EXPECT_EQ (half.key (0).getWidth(), 12);
    EXPECT_EQ (half.piano().getWidth(), 456);
}

TEST (PianoPad, AGlissandoRepaintsOnlyTheKeysThatChanged)
{
    Rig rig;
    std::vector<RepaintCounter*> counters;

    for (auto* key : rig.piano().keys)
    {
        counters.push_back (new RepaintCounter (*key));
        key->setCachedComponentImage (counters.back());   // owned by the key
    }

    WindowTest::pump (100);
    for (auto* c : counters)
        c->requests = 0;

    // Along the upper row over keys 0..40 in turn, holding the last one.
    constexpr int lastKey = 40;
    auto& overlay = rig.overlay();
    WindowTest::mouseDown (overlay, { 2.0f, 10.0f });
    for (int i = 0; i <= lastKey; ++i)
        WindowTest::mouseDrag (overlay, { rig.key (i).upperLeft + 1.0f, 10.0f });

    // The held key shows down (by its own repaint, or by the window's when
    // something else exposed it meanwhile).
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.key (lastKey).shownDown; }));
    WindowTest::pump (50);

    for (int i = 0; i < PianoPad::numKeys; ++i)
    {
        if (i <= lastKey)
            EXPECT_LE (counters[(size_t) i]->requests, 1) << i;   // at most its own down, then up
        else
            EXPECT_EQ (counters[(size_t) i]->requests, 0) << i;
    }

    WindowTest::mouseUp (overlay, { rig.key (lastKey).upperLeft + 1.0f, 10.0f });
    EXPECT_EQ ((int) rig.received().size(), 2 * (lastKey + 1));
}

// A channel change while keys are held: each note ends on its own channel,
// also where a glissando lets go of a key.
TEST (PianoPad, ANoteEndsOnTheChannelOfItsPress)
{
    Rig rig;
    auto& overlay = rig.overlay();

    WindowTest::mouseDown (overlay, rig.keyPoint (0));
    rig.model().midiChannel = 5;
    WindowTest::mouseDrag (overlay, rig.keyPoint (2));
    rig.model().midiChannel = 9;
    WindowTest::mouseUp (overlay, rig.keyPoint (2));

    EXPECT_EQ (rig.received(), (std::vector<Bytes> {
        Rig::noteOn (24, 100, 1), Rig::noteOff (24, 1), Rig::noteOn (26, 100, 5), Rig::noteOff (26, 5) }));
}

// The panel hidden under a held key: the key would never hear the mouse let
// go, so its note ends then. (Deleted with the editor: MainWindow's HeldNotes.)
TEST (PianoPad, AHeldKeysNoteEndsWhenThePanelIsHidden)
{
    Rig rig;
    auto& overlay = rig.overlay();

    // A glissando from C to D, held on D.
    WindowTest::mouseDown (overlay, rig.keyPoint (0));
    WindowTest::mouseDrag (overlay, rig.keyPoint (2));
    rig.forget();

    rig.panel.setVisible (false);
    EXPECT_EQ (rig.received(), (std::vector<Bytes> { Rig::noteOff (26) }));
    EXPECT_FALSE (rig.key (2).down);

    rig.forget();
    WindowTest::mouseUp (rig.parent, { 600.0f, 400.0f });
    EXPECT_TRUE (rig.received().empty());
}
