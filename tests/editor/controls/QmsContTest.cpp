/*
 * Drives QmsCont controls made by the ControlFixture with drags, clicks, wheel turns and value
 * menus. For each gesture it checks the values requested, the NRPN bytes that reach the loopback
 * synthesizer, and the begin and end events the host sees. Each test makes a control from a
 * section type and control number, shows it a value, acts on it, then reads back requests or sent
 * messages. A control shows a value only after deliverCommands passes it back, so the tests check
 * that the display lags the model until then. Further tests cover zoom requests, repaint areas and
 * scaled bounds.
 */
#include "RepaintRecorder.h"
#include "ControlFixture.h"

#include "ParameterTable.h"

using namespace WindowTest;

namespace
{
using Bytes = LoopbackMidi::Bytes;

// Section types and control numbers of the controls used here.
struct Place { int type, control; };
constexpr Place lowPassFrequency { 3, 0 }, lowPassResonance { 3, 1 }, bpm { 14, 0 };
constexpr Place abMode { 15, 1 }, lfo1Shape { 8, 8 }, oscSync { 1, 44 }, latch1 { 0, 0 }, fourPole { 3, 3 };
}

using QmsContTest = ControlFixture;

TEST_F (QmsContTest, KnobFrameFollowsValueAcrossItsRange)
{
    struct Case { Place place; int value; int frame; };
    // The expected frames put the ends of each range at frames 0 and 60. Resonance's 64 gives 64 *
    // 60 / 127, about 30.2, so frame 30. Bpm's 140 is the middle of 30 to 250, so it also lands on
    // frame 30.
    const Case cases[] {
        { lowPassResonance, 0, 0 }, { lowPassResonance, 64, 30 }, { lowPassResonance, 127, 60 },
        { bpm, 140, 30 }, { bpm, 30, 0 }, { bpm, 250, 60 },
        { lowPassResonance, 500, 60 },   // clamped to the maximum
    };

    for (const auto& c : cases)
    {
        auto& knob = make (c.place.type, c.place.control);
        show (knob, c.value);
        EXPECT_EQ (knob.getKnobFrame(), c.frame) << knob.label << " at " << c.value;
    }
}

TEST_F (QmsContTest, TurningLowPassFrequencySendsNrpnAndShowsOnlyWhatComesBack)
{
    struct Case { int layer; int nrpnHigh; int parameter; };

    // The same knob on layer 0 and layer 1 drives different parameters, 85 and 597, and differs
    // only in the NRPN's high select byte.
    for (const auto& c : { Case { 0, 0, 85 }, Case { 1, 4, 597 } })
    {
        auto& knob = make (lowPassFrequency.type, lowPassFrequency.control, c.layer);
        rig.forgetSent();

        // One step of 100 px to the right, from 0.
        drag (knob, { 10.0f, 30.0f }, { 110.0f, 30.0f }, 1);
        rig.settle();

        const auto received = rig.synth.getReceivedChannelMessages();
        // This is checked first so that taking the last four messages below cannot step before the
        // start of the list.
        ASSERT_GE (received.size(), 4u);
        const std::vector<Bytes> lastFour (received.end() - 4, received.end());
        // Status 0xb0 is a control change on channel 1. Controllers 99 and 98 select the NRPN, and
        // 6 and 38 carry the upper and lower seven bits of the value, so 100 is sent as 0 and 100.
        EXPECT_EQ (lastFour, (std::vector<Bytes> { { 0xb0, 99, (juce::uint8) c.nrpnHigh }, { 0xb0, 98, 90 },
                                                   { 0xb0, 6, 0 }, { 0xb0, 38, 100 } }));
        EXPECT_EQ (rig.model().getParameterValue (c.parameter), 100);

        // A drag leaves the host's gesture to the processor's 200 ms timer,
        // which ends it once.
        const auto host = juce::String (ParameterTable::get().getHostIndex (c.parameter));
        const auto& events = rig.host.events;
        // pumpUntil keeps the message loop running until the end event appears, which gives the
        // timer its chance to fire.
        EXPECT_TRUE (pumpUntil ([&] { return std::count (events.begin(), events.end(), "end " + host) > 0; }));
        pump (100);   // time for a second end, which would be a fault
        EXPECT_EQ (std::count (events.begin(), events.end(), "begin " + host), 1);
        EXPECT_EQ (std::count (events.begin(), events.end(), "end " + host), 1);

        // The model holds 100, the knob still shows 0 until the code comes back.
        EXPECT_EQ (knob.shownValue, 0);
        EXPECT_EQ (knob.getKnobFrame(), 0);
        // Only now is the model's 100 delivered to the control, which then updates its value, text
        // and frame.
        deliverCommands();
        EXPECT_EQ (knob.shownValue, 100);
        EXPECT_EQ (knob.getValueText(), "100");
        EXPECT_EQ (knob.getKnobFrame(), 37);   // 100 * 60 / 164
    }
}

TEST_F (QmsContTest, KnobDragAddsPixelsRightAndUp)
{
    auto& knob = make (lowPassResonance.type, lowPassResonance.control);
    show (knob, 50);
    rig.takeCommands();

    // Pixels to the right add and pixels down subtract, so 50 + 10 - 5 gives 55. Only the last
    // request is checked, since a five-step drag may ask for several values on the way.
    drag (knob, { 20.0f, 20.0f }, { 30.0f, 25.0f }, 5);   // 10 right, 5 down
    const auto values = requestedValues (86);
    ASSERT_FALSE (values.empty());
    EXPECT_EQ (values.back(), 55);

    auto& tune = make (6, 1);   // feedback "Tune", 0..48: up adds too
    show (tune, 10);
    // A 10 px move up from 10 asks for 20.
    drag (tune, { 20.0f, 20.0f }, { 20.0f, 10.0f }, 1);
    EXPECT_EQ (requestedValues (95), std::vector<int> { 20 });
}

TEST_F (QmsContTest, PressEditsByStyle)
{
    // Each case: the control, the value it shows, where it is clicked, what
    // it asks for (-1: nothing).
    struct Case { Place place; int shown; juce::Point<float> at; int requested; };
    // Where the press lands decides the request. On abMode, x 20 and x 40 ask for 1 and 2 while x
    // 30 asks nothing. oscSync flips between 0 and 1 at x 10 and ignores its label. fourPole
    // answers only on its LED.
    const Case cases[] {
        { abMode, 0, { 20.0f, 6.0f }, 1 },
        { abMode, 0, { 40.0f, 6.0f }, 2 },
        { abMode, 0, { 30.0f, 6.0f }, -1 },
        { abMode, 2, { 10.0f, 6.0f }, 0 },
        { abMode, 1, { 50.0f, 6.0f }, 0 },
        { abMode, 1, { 10.0f, 6.0f }, 0 },
        { oscSync, 0, { 10.0f, 8.0f }, 1 },
        { oscSync, 1, { 10.0f, 8.0f }, 0 },
        { oscSync, 0, { 60.0f, 8.0f }, -1 },   // on the label
        { fourPole, 0, { 32.0f, 6.0f }, 1 },    // the LED in the middle
        { fourPole, 0, { 10.0f, 6.0f }, -1 },
    };

    for (const auto& c : cases)
    {
        auto& control = make (c.place.type, c.place.control);
        show (control, c.shown);
        // This takes the commands left over from setup, so that requestedValues finds only what
        // the click asked for.
        rig.takeCommands();

        click (control, c.at);
        const auto values = requestedValues (control.dataIndex);
        EXPECT_EQ (values, c.requested < 0 ? std::vector<int> {} : std::vector<int> { c.requested })
            << control.label << " showing " << c.shown << " clicked at " << c.at.toString();
        EXPECT_EQ (control.shownValue, c.shown) << "a control shows only what comes back";
        controls.removeObject (&control);
    }
}

TEST_F (QmsContTest, LatchSwitchTogglesTheLatchParameter)
{
    auto& latch = make (latch1.type, latch1.control);
    click (latch, { 20.0f, 6.0f });

    const auto codes = rig.takeCommands();
    EXPECT_TRUE (codes.contains (makeCommand (CommandFamily::LatchChanged, 0)));
    // The click posts LatchChanged with 0 and sets parameter 1028 in the model to 1.
    EXPECT_EQ (rig.model().getParameterValue (1028), 1);
}

TEST_F (QmsContTest, RightClickOrSmallScaleAsksForZoomAndEditsNothing)
{
    struct Recorder : public QmsContListener
    {
        void qmsContClicked (int) override { ++calls; }
        int calls = 0;
    };

    // Five different kinds of control get the same three gestures.
    for (auto place : { lowPassResonance, oscSync, abMode, lfo1Shape, fourPole })
    {
        auto& control = make (place.type, place.control);
        Recorder first, second;
        control.addListener (&first);
        control.addListener (&second);
        // The repeated add has no effect, so first counts 3 and not 6. The three calls are the
        // right click, plus the click and the drag made at scale 0.5, and none of them edits a
        // value.
        control.addListener (&first);   // once only

        rightClick (control, { 10.0f, 6.0f });
        control.setScale (0.5f);
        click (control, { 10.0f, 4.0f });
        drag (control, { 5.0f, 4.0f }, { 25.0f, 0.0f });

        EXPECT_EQ (first.calls, 3) << control.label;
        EXPECT_EQ (second.calls, 3) << control.label;
        EXPECT_TRUE (requestedValues (control.dataIndex).empty()) << control.label;
        controls.removeObject (&control);
    }
}

TEST_F (QmsContTest, WheelStepsByOneInsideTheRange)
{
    auto& sync = make (oscSync.type, oscSync.control);
    show (sync, 1);
    // The switch already shows its top value, 1, so a wheel step up asks nothing and a step down
    // asks for 0.
    mouseWheel (sync, { 10.0f, 8.0f }, 0.5f);
    EXPECT_TRUE (requestedValues (52).empty()) << "wheel up over a switch showing 1";
    mouseWheel (sync, { 10.0f, 8.0f }, -0.5f);
    EXPECT_EQ (requestedValues (52), std::vector<int> { 0 });

    auto& knob = make (lowPassResonance.type, lowPassResonance.control);
    show (knob, 64);
    // A knob steps by one, so 64 asks for 65.
    mouseWheel (knob, centreOf (knob), 0.5f);
    EXPECT_EQ (requestedValues (86), std::vector<int> { 65 });
}

TEST_F (QmsContTest, ValueMenuComesFromTheValueTextsAndSendsOnlyAChange)
{
    auto& shape = make (lfo1Shape.type, lfo1Shape.control);
    show (shape, 2);
    rig.forgetSent();
    rig.takeCommands();

    juce::StringArray items;
    int answer = 0;
    // Every menu the control opens is answered here: the item texts are recorded and the returned
    // id is picked, with 0 meaning the menu was dismissed.
    PopupMenuRunner::setAnswererForTesting ([&] (const juce::PopupMenu& menu, const juce::PopupMenu::Options&)
    {
        items.clear();

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.add (it.getItem().text);

        return answer;
    });

    click (shape, { 40.0f, 8.0f });   // dismissed
    ASSERT_EQ (items.size(), 8);
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ (items[v], ParDes::valueToText (DisplayKind::lfoShape, v));

    answer = 3;   // item id = value + 1: the value shown
    click (shape, { 40.0f, 8.0f });
    EXPECT_TRUE (requestedValues (136).empty());

    items.clear();
    click (shape, { 40.0f, 26.0f });   // on the label: no menu
    EXPECT_TRUE (items.isEmpty());

    // Id 6 is value 5. It is requested, sent as an NRPN, and reported to the host as exactly one
    // begin and one end.
    answer = 6;
    click (shape, { 40.0f, 8.0f });
    EXPECT_EQ (requestedValues (136), std::vector<int> { 5 });
    rig.settle();
    ASSERT_FALSE (rig.synth.getReceivedNrpn().empty());
    EXPECT_EQ (rig.synth.getReceivedNrpn().back().value, 5);

    // A menu pick ends the host's change gesture at once.
    const auto host = juce::String (ParameterTable::get().getHostIndex (136));
    EXPECT_EQ (rig.host.events, (std::vector<juce::String> { "begin " + host, "end " + host }));
}

// The synthesizer accepts destinations up to "Mod 16 Amount" (104): a program
// using one shows it, and the menu offers it.
TEST_F (QmsContTest, DestinationListCoversEveryDestination)
{
    constexpr Place modulation1Destination { 11, 32 };
    auto& destination = make (modulation1Destination.type, modulation1Destination.control);
    // Parameter 238 is set to 104 as a report from the synthesizer, then delivered so that the
    // control shows it.
    rig.processor->parameterChanged (238, 104, true, false, true);   // as from the synthesizer
    deliverCommands();
    EXPECT_EQ (destination.shownValue, 104);
    EXPECT_EQ (destination.getValueText(), "Mod 16 Amount");

    int items = 0;
    PopupMenuRunner::setAnswererForTesting ([&] (const juce::PopupMenu& menu, const juce::PopupMenu::Options&)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            ++items;
        return 100;   // "Mod 11 Amount"
    });
    click (destination, { 40.0f, 8.0f });
    // The 105 items cover values 0 to 104, and id 100 picks value 99.
    EXPECT_EQ (items, 105);
    EXPECT_EQ (requestedValues (238), std::vector<int> { 99 });
}

// What a value change asks to repaint, recorded on the controls' panel.
TEST_F (QmsContTest, UnchangedValueRepaintsNothingAndAChangeRepaintsOnlyItsKnob)
{
    // Two resonance knobs sit on the panel. b is moved to 300, 34, clear of a, so a repaint of a
    // can be told apart from one of b.
    QmsCont a (rig.processor.get(), 0), b (rig.processor.get(), 0);
    for (auto* c : { &a, &b })
    {
        panel.addAndMakeVisible (*c);
        c->setup (row (lowPassResonance.type, lowPassResonance.control).spec);
    }
    b.setPosition (300, 34);
    show (a, 40);
    show (b, 40);

    auto& recorder = RepaintRecorder::install (panel);

    // The same value with a different text repaints nothing and keeps the text "40".
    a.setValue (40, "other text");
    EXPECT_TRUE (recorder.areas.isEmpty());
    EXPECT_EQ (a.getValueText(), "40");

    show (a, 41);
    ASSERT_FALSE (recorder.areas.isEmpty());
    for (const auto& area : recorder.areas)
    {
        EXPECT_TRUE (a.getBounds().contains (area)) << area.toString();
        EXPECT_FALSE (b.getBounds().intersects (area)) << area.toString();
    }
}

TEST_F (QmsContTest, ScaleAndPositionPlaceTheControl)
{
    auto& knob = make (lowPassFrequency.type, lowPassFrequency.control);
    // At scale 1.5 each number of 140, 18, 65, 72 is multiplied and cut to whole pixels, so 65 *
    // 1.5 = 97.5 gives 97. After setPosition the size stays the same and x becomes 20 * 1.5.
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (140, 18, 65, 72));
    knob.setScale (1.5f);
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (210, 27, 97, 108));
    knob.setPosition (20, 40);
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (30, 36, 97, 108));
}
