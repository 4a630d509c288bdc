/*
 * Drives the keyboard panel's pitch and modulation wheels with simulated mouse input, then checks
 * what reaches the simulated synthesizer and the host. The expected pitch bends are the wheel
 * value times 128, so values 94, 127, 64 and 0 become 12032, 16256, 8192 and 0, and letting go
 * springs the wheel back to 64. The modulation wheel sends controller 1 and moves host parameter
 * 625 but stays where it is let go. Values set with false as the second argument move a wheel
 * without any message or host change.
 */
#include "KeyboardPanelRig.h"

#include <gtest/gtest.h>

// Silences deprecation warnings for the rest of the file, which reads a host parameter through the
// processor's index-based getParameter.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

using Rig = KeyboardPanelRig;
using Bytes = Rig::Bytes;

namespace
{
// The centre of a component's own bounds, where each wheel gesture here begins.
juce::Point<float> middleOf (juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); }
}

TEST (WheelCnt, PitchWheelAt127Sends16256AndSpringsBackTo8192)
{
    Rig rig;
    auto& wheel = *rig.panel.pitchWheel;
    const auto start = middleOf (wheel);

    WindowTest::mouseDown (wheel, start);
    WindowTest::mouseDrag (wheel, start.translated (0.0f, -30.0f));
    WindowTest::mouseDrag (wheel, start.translated (0.0f, -100.0f));   // past the top: 127
    // The expected frames follow the value: 127 shows frame 34, 64 shows 17 and, below, 100 shows
    // 26.
    EXPECT_EQ (wheel.value, 127.0f);
    EXPECT_EQ (wheel.frame, 34);
    WindowTest::mouseUp (wheel, start.translated (0.0f, -100.0f));

    // The 30 px step yields value 94, so 94 * 128 = 12032; the overshoot clamps at 127 * 128 =
    // 16256; the release sends the rest value 8192.
    EXPECT_EQ (rig.received(), (std::vector<Bytes> { Rig::pitchBend (94 * 128), Rig::pitchBend (16256), Rig::pitchBend (8192) }));
    EXPECT_EQ (wheel.value, 64.0f);
    EXPECT_EQ (wheel.frame, 17);
}

TEST (WheelCnt, PitchWheelAtTheBottomSendsZero)
{
    Rig rig;
    auto& wheel = *rig.panel.pitchWheel;
    WindowTest::drag (wheel, middleOf (wheel), middleOf (wheel).translated (0.0f, 90.0f), 1);

    EXPECT_EQ (rig.received(), (std::vector<Bytes> { Rig::pitchBend (0), Rig::pitchBend (8192) }));
}

TEST (WheelCnt, ReleasingThePitchWheelAtRestSendsNothing)
{
    Rig rig;
    // A click at the middle leaves the value at 64, and no spring-back bend follows it.
    WindowTest::click (*rig.panel.pitchWheel, middleOf (*rig.panel.pitchWheel));
    EXPECT_TRUE (rig.received().empty());
}

TEST (WheelCnt, AValueFromTheSynthesizerMovesTheWheelWithoutSending)
{
    Rig rig;
    auto& pitch = *rig.panel.pitchWheel;

    pitch.setValue (100, false);
    EXPECT_EQ (pitch.frame, 26);
    pitch.setValue (8192 / 128, false);   // an incoming bend of 8192
    EXPECT_EQ (pitch.value, 64.0f);
    rig.panel.modWheel->setValue (90, false);

    EXPECT_TRUE (rig.received().empty());
    // The host list stays empty as well: these calls touch neither the MIDI output nor the host
    // parameter.
    EXPECT_TRUE (rig.rig.host.changes.empty());
}

TEST (WheelCnt, ModWheelSendsController1AndHostParameter625WithoutTouchingByte625)
{
    Rig rig;
    auto& wheel = *rig.panel.modWheel;
    auto& processor = *rig.rig.processor;
    const int byte625 = rig.model().getParameterValue (625);
    const auto start = middleOf (wheel);

    // 200 px up from 0 stops at 127; the modulation wheel stays where it is let go.
    WindowTest::drag (wheel, start, start.translated (0.0f, -200.0f), 4);
    // Past the top the value clamps at 127, however far the drag went.
    EXPECT_EQ (wheel.value, 127.0f);
    WindowTest::mouseWheel (wheel, start, -0.5f);
    EXPECT_EQ (wheel.value, 126.0f);

    // The four drag steps yield only three controller messages, so reaching 127 a second time
    // sends nothing; the wheel step then lowers it by one to 126.
    EXPECT_EQ (rig.received(), (std::vector<Bytes> { Rig::controller (1, 50), Rig::controller (1, 100),
                                                     Rig::controller (1, 127), Rig::controller (1, 126) }));
    rig.rig.runMessageLoop();

    // The model's byte 625 keeps its value while the host parameter becomes 126 / 127, so the
    // wheel bypasses the model's parameter store.
    EXPECT_EQ (rig.model().getParameterValue (625), byte625);
    EXPECT_FLOAT_EQ (processor.getParameter (625), 126.0f / 127.0f);
    ASSERT_FALSE (rig.rig.host.changes.empty());
    EXPECT_EQ (rig.rig.host.changes.back().first, 625);
    // The gesture ends by itself 200 ms after the last move (a slow drag may
    // have let it end and begin again on the way).
    auto& events = rig.rig.host.events;
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return ! events.empty() && events.back() == "end 625"; }));

    // Every gesture that began also ended, so the events alternate strictly and the list starts
    // with a begin.
    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ (events[i], (i % 2 == 0 ? "begin 625" : "end 625")) << i;
}

TEST (WheelCnt, MouseWheelStepsOneAtATime)
{
    Rig rig;
    auto& wheel = *rig.panel.pitchWheel;

    // A quarter notch still moves one step each way: 64 becomes 65, 66, then 65, sent as 8320,
    // 8448 and 8320.
    WindowTest::mouseWheel (wheel, middleOf (wheel), 0.25f);
    WindowTest::mouseWheel (wheel, middleOf (wheel), 0.25f);
    WindowTest::mouseWheel (wheel, middleOf (wheel), -0.25f);

    EXPECT_EQ (rig.received(), (std::vector<Bytes> { Rig::pitchBend (65 * 128), Rig::pitchBend (66 * 128), Rig::pitchBend (65 * 128) }));
}
