/*
 * Tests the global settings page over the values a simulated synthesizer dumped. The fixture
 * requests the globals and waits for the reply, then places the page where the MIDI setup page
 * puts it. Controls read and write the model's global block through GlobalParameters. A test can
 * therefore store a byte directly and check its text and knob frame, or it can edit a control and
 * check the block, the NRPN the synthesizer received and the areas repainted. The NRPN number is
 * 1024 plus the control index. Menus are answered and recorded by the fixture, and clicks on the
 * close mark reach the page's listeners.
 */
#include "MidiPageFixture.h"
#include "RepaintRecorder.h"

#include "ArialFont.h"
#include "DrawnText.h"
#include "GlobalParameters.h"
#include "Global_Container.h"

#include <thread>

using namespace WindowTest;

namespace
{
// These are indices into both the global block and the page's controls, so each NRPN number is
// 1024 plus the index.
enum GlobalIndex { coarse = 0, fine = 1, midiChannel = 2, clockCable = 4, paramSend = 5, controllerEnable = 7,
                   pedal2Mode = 17, screenServer = 22, tuningScale = 25 };

struct Listener : public Global_Listener
{
    // Each event is kept as (code, value), so tests can compare it with a juce::Point.
    void globalContainerEvent (int code, int value) override { events.push_back ({ code, value }); }
    std::vector<juce::Point<int>> events;
};
}

// The global settings page at the place the MIDI setup page gives it, on a
// model whose block was filled by the simulated synthesizer's dump.
class GlobalContainerTest : public MidiPageFixture
{
protected:
    GlobalContainerTest()
    {
        // The page is built only after the dump has settled, so its controls open on the
        // synthesizer's values.
        model().requestGlobals();
        rig.settle();
        page = std::make_unique<Global_Container> (model());
        page->setBounds (38, 285, 750, 350);
        backdrop.addAndMakeVisible (*page);
        page->addListener (&listener);
        pump();
        // Dropping what the setup sent lets later checks of receivedNrpn see only the traffic of
        // the test's own edits.
        rig.forgetSent();
    }

    ~GlobalContainerTest() override
    {
        page.reset();
    }

    GlbCont& control (int index) { return *page->getControl (index); }
    int block (int index) { return GlobalParameters::readByte (model(), index); }

    void storeByte (int index, int value)
    {
        // The byte goes straight into the model without passing through the control, so nothing is
        // sent; the repaint makes the next snapshot draw the new value.
        GlobalParameters::writeByte (model(), index, value);
        control (index).repaint();
    }

    // The frame a paint of the control draws now.
    int paintedFrame (int index)
    {
        // Painting the control into a snapshot sets knobFrameDrawn, so the frame read is the one
        // just drawn.
        snapshot (control (index));
        return control (index).knobFrameDrawn;
    }

    Listener listener;
    std::unique_ptr<Global_Container> page;
};

TEST_F (GlobalContainerTest, ShowsTheSynthesizersDumpAsItsControls)
{
    EXPECT_EQ (control (coarse).getValueText(), "0");
    EXPECT_EQ (control (fine).getValueText(), "0");
    EXPECT_EQ (control (midiChannel).getValueText(), "CHANNEL 1");
    EXPECT_EQ (control (paramSend).getValueText(), "NRPN");
    EXPECT_EQ (control (tuningScale).getValueText(), "1. 12-Tone Equal Temp");

    // 26 controls set up and shown in the table's places, the rest hidden;
    // three of the 26 are hidden away.
    int shown = 0;

    // A control counts only when it is visible and at x >= 0; 23 of numControls are expected to
    // pass.
    for (int i = 0; i < Global_Container::numControls; ++i)
        shown += control (i).isVisible() && control (i).getX() >= 0 ? 1 : 0;

    EXPECT_EQ (shown, 23);
    EXPECT_EQ (control (coarse).getBounds(), juce::Rectangle<int> (44, 50, 64, 65));
    EXPECT_EQ (control (tuningScale).getBounds(), juce::Rectangle<int> (140, 298, 200, 30));
    EXPECT_EQ (control (11).getX(), GlobalParameters::hiddenPosition);
    EXPECT_FALSE (control (26).isVisible());
}

TEST_F (GlobalContainerTest, ValueTextsAndKnobFramesFollowTheByte)
{
    constexpr int noKnob = -1;
    struct Case { int index; int byte; const char* text; int frame; };
    // Coarse shows byte - 12 and Fine shows byte - 50. The knob frames 0..54 span each range, so
    // the middle byte draws 27. A byte past the maximum draws the last frame, while its text keeps
    // the plain offset: 40 gives 28 and 255 gives 205.
    const Case cases[] {
        { coarse, 12, "0", 27 }, { coarse, 0, "-12", 0 }, { coarse, 24, "12", 54 }, { fine, 50, "0", 27 },
        { fine, 0, "-50", 0 }, { fine, 100, "50", 54 },
        { coarse, 40, "28", 54 },    // out of range from the synthesizer: its number, the last frame
        { fine, 255, "205", 54 },
        { paramSend, 2, "OFF", noKnob },
        { paramSend, 7, "7", noKnob },               // a list value past its texts: its number
        { midiChannel, 16, "CHANNEL 16", noKnob },
        { midiChannel, 17, "", noKnob },             // no channel above 16
        { midiChannel, 200, "", noKnob },
        { pedal2Mode, 4, "4", noKnob },              // a number without texts
        { tuningScale, 16, "17. Arabic 12-Tone", noKnob },
        { tuningScale, 20, "20", noKnob },
    };

    for (const auto& c : cases)
    {
        storeByte (c.index, c.byte);
        EXPECT_EQ (control (c.index).getValueText(), c.text) << c.index << " at " << c.byte;

        // List controls have no knob, so only the knob cases check the painted frame.
        if (c.frame != noKnob)
            EXPECT_EQ (paintedFrame (c.index), c.frame) << c.index << " at " << c.byte;
    }

    // Showing is never sending.
    EXPECT_TRUE (receivedNrpn().empty());
    // Out-of-range bytes stay in the block as they were stored; showing them does not clamp them.
    EXPECT_EQ (block (coarse), 40);
    EXPECT_EQ (block (paramSend), 7);
}

TEST_F (GlobalContainerTest, AListTextTooLongForItsBoxEndsBeforeTheArrow)
{
    // The longest scale name against a short one: under the arrow (the
    // box's last 14 px and a margin) both pictures are the same, while the
    // long text (with its ellipsis) runs up to there.
    auto& scale = control (tuningScale);
    storeByte (tuningScale, 0);
    const auto shortText = snapshot (scale);
    storeByte (tuningScale, 8);
    const auto longText = snapshot (scale);
    // The arrow takes the box's last 14 px. The first check covers 16 px from 2 px before the
    // arrow, where both pictures must match. The second covers the 18 px to the left of that,
    // where the long text still runs.
    const int arrowX = scale.getWidth() - 14;

    EXPECT_TRUE (samePixels (shortText, longText, { arrowX - 2, 0, 16, scale.getHeight() }));
    EXPECT_FALSE (samePixels (shortText, longText, { arrowX - 20, 0, 18, scale.getHeight() }));
}

TEST_F (GlobalContainerTest, EveryListTextShowsWholeWhereItsBoxHoldsItAndElseEndsWithAnEllipsis)
{
    // The rule the page shares with the editor page's list boxes: the box's
    // margins are 3 px, its drop mark the last 14.
    constexpr float margin = 3.0f, dropMark = 14.0f;
    const auto font = arialFont (12.0f);
    int whole = 0, cut = 0;

    for (int i = 0; i < Global_Container::numControls; ++i)
    {
        auto& box = control (i);

        if (box.kind != GlobalParameters::listBox || ! box.isVisible())
            continue;

        for (int value = box.minimum; value <= box.maximum; ++value)
        {
            storeByte (i, value);
            const auto text = box.getValueText().trim();
            const auto texts = DrawnText::of (box);
            const auto where = juce::String (i) + " at " + juce::String (value) + ": " + text;

            if (text.isEmpty())
                continue;

            ASSERT_FALSE (texts.empty()) << where;
            const auto& drawn = texts.front();

            // A text fits when its width is at most the box width less both 3 px margins.
            // Otherwise the drawn text must be a prefix of it plus "...", ending left of the drop
            // mark; the half-pixel slack allows for fractional bounds.
            if (font.getStringWidthFloat (text) <= (float) box.getWidth() - 2.0f * margin)
            {
                EXPECT_EQ (drawn.text, text) << where;
                EXPECT_GE (drawn.bounds.getX(), margin - 0.5f) << where;
                EXPECT_LE (drawn.bounds.getRight(), (float) box.getWidth() - margin + 0.5f) << where;
                ++whole;
            }
            else
            {
                EXPECT_TRUE (drawn.text.endsWith ("...")) << where << " drew " << drawn.text;
                EXPECT_TRUE (text.startsWith (drawn.text.dropLastCharacters (3))) << where;
                EXPECT_LE (drawn.bounds.getRight(), (float) box.getWidth() - dropMark - margin + 0.5f) << where;
                ++cut;
            }
        }
    }

    // Both thresholds show that both branches ran: more than 20 texts drawn whole and at least one
    // cut.
    EXPECT_GT (whole, 20);
    EXPECT_GT (cut, 0);
}

TEST_F (GlobalContainerTest, DraggingAKnobWritesTheBlockAndSendsNrpn)
{
    // Coarse (maximum 24) moves one step per 15 px, Fine (100) one per 2 px.
    drag (control (coarse), { 32, 20 }, { 62, 20 }, 6);
    // A drag of 30 px to the right at 15 px per step moves Coarse two steps, from 12 to 14.
    EXPECT_EQ (block (coarse), 14);
    drag (control (fine), { 32, 40 }, { 32, 10 }, 6);
    // A drag of 30 px upward at 2 px per step moves Fine fifteen steps, from 50 to 65.
    EXPECT_EQ (block (fine), 65);

    const auto nrpn = receivedNrpn();
    ASSERT_FALSE (nrpn.empty());
    // The first NRPN is Coarse's (1024 + 0) and the last is Fine's (1025) with its final value;
    // the simulated synthesizer's own globals match the block.
    EXPECT_EQ (nrpn.front().number, 1024);
    EXPECT_EQ (nrpn.back().number, 1025);
    EXPECT_EQ (nrpn.back().value, 65);
    EXPECT_EQ (rig.synth.getGlobals()[coarse], 14);
    EXPECT_EQ (rig.synth.getGlobals()[fine], 65);

    // Far beyond the end the value stops at the maximum.
    drag (control (coarse), { 32, 20 }, { 32 + 15 * 40, 20 }, 4);
    // 600 px would be 40 steps from 14, but the value stops at 24.
    EXPECT_EQ (block (coarse), 24);
}

TEST_F (GlobalContainerTest, ListMenusOfferTheTablesTexts)
{
    struct Case { int index; std::vector<juce::String> first; int count; };
    const Case cases[] {
        { midiChannel, { "ALL CHANNELS", "CHANNEL 1" }, 17 },
        { clockCable, { "MIDI port", "USB", "2" }, 3 },
        { pedal2Mode, { "0", "1", "2", "3", "4", "5" }, 6 },
        { tuningScale, { "1. 12-Tone Equal Temp", "2. Harmonic Series", "3. Carlos Harmonic Twelve Tone" }, 17 },
    };

    for (const auto& c : cases)
    {
        menus.clear();
        click (control (c.index), { 30, 9 });
        ASSERT_EQ (menus.size(), 1u) << c.index;
        ASSERT_EQ (menus[0].texts.size(), c.count) << c.index;
        EXPECT_EQ (menus[0].target, &control (c.index));

        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ (menus[0].texts[(int) i], c.first[i]) << c.index;

        // Menu ids run from 1 to the item count, so item n stands for byte n - 1.
        EXPECT_EQ (menus[0].ids.front(), 1);
        EXPECT_EQ (menus[0].ids.back(), c.count);
    }

    // menus[0] here is the tuning scale menu from the last case, and its 17th text is checked.
    EXPECT_EQ (menus[0].texts[16], "17. Arabic 12-Tone");
    EXPECT_TRUE (receivedNrpn().empty());
}

TEST_F (GlobalContainerTest, APickSendsNrpnAndTheSameValueSendsNothing)
{
    struct Case { int index; int item; int expectedByte; bool sent; };
    const Case cases[] {
        { midiChannel, 1, 0, true },    // "ALL CHANNELS"
        { midiChannel, 1, 0, false },   // the value already shown
        { midiChannel, 17, 16, true },
        { tuningScale, 9, 8, true },
        { paramSend, 0, 0, false },     // dismissed
    };

    for (const auto& c : cases)
    {
        rig.forgetSent();
        // The answer is set before the click, so the menu the click opens returns that item at
        // once; 0 dismisses it.
        answerMenus (c.item);
        click (control (c.index), { 30, 9 });
        // Item 17 of the channel menu gives byte 16 and item 9 of the scales gives byte 8. Picking
        // the value already held, or dismissing, sends nothing.
        EXPECT_EQ (block (c.index), c.expectedByte) << c.index;

        const auto nrpn = receivedNrpn();

        if (c.sent)
        {
            ASSERT_EQ (nrpn.size(), 1u) << c.index;
            EXPECT_EQ (nrpn[0].number, 1024 + c.index);
            EXPECT_EQ (nrpn[0].value, c.expectedByte);
        }
        else
        {
            EXPECT_TRUE (nrpn.empty()) << c.index;
        }
    }
}

TEST_F (GlobalContainerTest, SwitchesAndWheelStayInRange)
{
    storeByte (controllerEnable, 5);
    // A switch holding any non-zero byte reads as on, so one click writes 0, the next writes 1,
    // and each click sends one NRPN.
    click (control (controllerEnable), { 10, 10 });   // any value but 0 switches off
    EXPECT_EQ (block (controllerEnable), 0);
    click (control (controllerEnable), { 10, 10 });
    EXPECT_EQ (block (controllerEnable), 1);
    ASSERT_EQ (receivedNrpn().size(), 2u);

    rig.forgetSent();
    // A wheel step upward on a switch that is already on leaves it at 1 and sends nothing; a step
    // downward then turns it off.
    mouseWheel (control (controllerEnable), { 10, 10 }, 0.5f);   // already on
    EXPECT_EQ (block (controllerEnable), 1);
    EXPECT_TRUE (receivedNrpn().empty());

    mouseWheel (control (controllerEnable), { 10, 10 }, -0.5f);
    mouseWheel (control (coarse), { 32, 20 }, 0.5f);
    EXPECT_EQ (block (controllerEnable), 0);
    // One wheel step moves Coarse from 12 to 13.
    EXPECT_EQ (block (coarse), 13);

    const auto nrpn = receivedNrpn();
    ASSERT_EQ (nrpn.size(), 2u);
    EXPECT_EQ (nrpn[0].number, 1024 + controllerEnable);
    EXPECT_EQ (nrpn[1].number, 1024 + coarse);
    EXPECT_EQ (nrpn[1].value, 13);
}

TEST_F (GlobalContainerTest, OnlyTheCloseMarkZoneNotifies)
{
    const float w = (float) page->getWidth();

    struct Case { float x, y; bool closes; };
    // The close zone spans x from w - 26 to w - 11 and y from 9 to 24, inclusive. Points just
    // outside each edge, and one far to the left, must not notify.
    const Case cases[] {
        { w - 26, 9, true }, { w - 11, 24, true }, { w - 18, 16, true },
        { w - 27, 16, false }, { w - 10, 16, false }, { w - 18, 8, false }, { w - 18, 25, false },
        { 100, 16, false },
    };

    for (const auto& c : cases)
    {
        listener.events.clear();
        click (*page, { c.x, c.y });
        EXPECT_EQ (listener.events.size(), c.closes ? 1u : 0u) << c.x << ", " << c.y;

        if (c.closes)
            EXPECT_EQ (listener.events[0], juce::Point<int> (Global_Listener::closeMarkClicked, 0));
    }
}

TEST_F (GlobalContainerTest, ListenersAreAddedOnceAndCalledLastFirst)
{
    Listener second;
    std::vector<int> order;

    struct Ordered : public Global_Listener
    {
        Ordered (std::vector<int>& o, int n) : order (o), number (n) {}
        void globalContainerEvent (int, int) override { order.push_back (number); }
        std::vector<int>& order;
        int number;
    };

    Ordered one (order, 1), two (order, 2);
    page->addListener (&one);
    page->addListener (&two);
    // Adding the same listener again does not add it twice: the count of 3 is the fixture's
    // listener plus one and two.
    page->addListener (&one);
    EXPECT_EQ (page->getNumListeners(), 3);

    click (*page, { (float) page->getWidth() - 18, 16 });
    // Among the listeners that record the order, the last added is called first, and each is
    // called once.
    EXPECT_EQ (order, (std::vector<int> { 2, 1 }));

    // Removing both leaves only the fixture's listener.
    page->removeListener (&one);
    page->removeListener (&two);
    EXPECT_EQ (page->getNumListeners(), 1);
}

TEST_F (GlobalContainerTest, ADumpArrivingMeanwhileIsWhatTheControlsShow)
{
    // Bytes set in the synthesizer's memory reach the page only through a new request and its
    // dump.
    setSynthGlobal (coarse, 3);
    setSynthGlobal (tuningScale, 18);
    model().requestGlobals();
    rig.settle();

    EXPECT_EQ (control (coarse).getValueText(), "-9");
    EXPECT_EQ (control (tuningScale).getValueText(), "");   // 17..19 name no scale
    EXPECT_EQ (paintedFrame (coarse), 7);                    // (290 - 21 * 290 / 24) / 5.35 = 6.78
}

TEST_F (GlobalContainerTest, AnEditRepaintsItsControlAlone)
{
    // The recorder collects the areas asked to repaint under the page.
    auto& repaints = RepaintRecorder::install (*page);

    mouseWheel (control (coarse), { 32, 20 }, 0.5f);
    // One wheel step asks to repaint exactly the Coarse control's bounds.
    EXPECT_EQ (repaints.areas, juce::Array<juce::Rectangle<int>> { control (coarse).getBounds() });

    // An unchanged value asks for nothing.
    repaints.areas.clear();
    mouseWheel (control (controllerEnable), { 10, 10 }, 0.5f);
    EXPECT_TRUE (repaints.areas.isEmpty());
}

TEST_F (GlobalContainerTest, DumpsArrivingWhileThePageIsEditedShareTheBlockSafely)
{
    // The synthesizer sends its globals (the block is written on the MIDI
    // input thread) while the user turns a knob (written on the message thread).
    auto dumpGlobals = SimulatedProphet12::defaultGlobals();
    dumpGlobals[fine] = 70;
    const auto dump = SimulatedProphet12::makeGlobalsDump (SimulatedProphet12::moduleProduct, dumpGlobals);

    // This thread stands in for MIDI input: 100 dumps 1 ms apart, while the message thread wheels
    // Coarse 40 times, alternating up and down.
    std::thread synthesizer ([&] {
        for (int i = 0; i < 100; ++i)
        {
            rig.midi.sendFromDevice (rig.synth.fromSynth, dump);
            juce::Thread::sleep (1);
        }
    });

    for (int i = 0; i < 40; ++i)
    {
        mouseWheel (control (coarse), { 32, 20 }, i % 2 == 0 ? 0.5f : -0.5f);
        pump (1);
    }

    synthesizer.join();
    rig.settle();

    // Fine is changed only by the dumps, so it ends at 70; the tuning scale stays at the dump's 0.
    EXPECT_EQ (block (fine), 70);
    // Each dump puts Coarse back to 12 and the wheel moves it by one either
    // way from there: which came last depends on the threads' timing.
    EXPECT_GE (block (coarse), 11);
    EXPECT_LE (block (coarse), 13);
    EXPECT_EQ (block (tuningScale), 0);
}
