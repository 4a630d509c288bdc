#include "ProcessorRig.h"

#include <gtest/gtest.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

// A screen control of a host-only parameter (the modulation wheel) reaches
// the host through the model's CableListener path, never the program bytes.

TEST (HostControllerFromScreen, ModWheelReachesHostWithoutTouchingProgramByte625)
{
    ProcessorRig rig;
    auto& model = rig.model();
    const int byte625Before = model.getParameterValue (625);
    rig.forgetSent();
    rig.takeCommands();

    model.notifyHostController (625, 7, true);
    rig.runMessageLoop();

    EXPECT_EQ (model.getParameterValue (625), byte625Before);
    EXPECT_FLOAT_EQ (rig.processor->getParameter (625), 7.0f / 127.0f);
    EXPECT_EQ (rig.processor->getParameterText (625), "7");

    ASSERT_EQ (rig.host.changes.size(), 1u);
    EXPECT_EQ (rig.host.changes[0].first, 625);
    EXPECT_FLOAT_EQ (rig.host.changes[0].second, 7.0f / 127.0f);
    EXPECT_EQ (rig.host.events, (std::vector<juce::String> { "begin 625", "end 625" }));

    // The control sends its own controller; the report echoes nothing.
    EXPECT_TRUE (rig.sent().empty());
    EXPECT_TRUE (rig.takeCommands().isEmpty());
}

TEST (HostControllerFromScreen, OpenGestureEndsByTheTimerAfterTheLastMove)
{
    ProcessorRig rig;
    auto& model = rig.model();

    for (int value : { 10, 20, 30 })
        model.notifyHostController (625, value, false);

    EXPECT_EQ (rig.host.events, (std::vector<juce::String> { "begin 625" }));
    EXPECT_EQ (rig.host.changes.size(), 3u);

    // Host automation of the same value afterwards sends nothing: it is stored.
    rig.forgetSent();
    rig.processor->setParameter (625, 30.0f / 127.0f);
    EXPECT_TRUE (rig.sent().empty());

    rig.runMessageLoopUntil ([&] { return rig.host.events.size() >= 2; });

    EXPECT_EQ (rig.host.events, (std::vector<juce::String> { "begin 625", "end 625" }));
}

TEST (HostControllerFromScreen, OutOfRangeIsClampedOrIgnored)
{
    ProcessorRig rig;
    auto& model = rig.model();

    model.notifyHostController (625, 300, true);
    EXPECT_FLOAT_EQ (rig.processor->getParameter (625), 1.0f);

    // Host indexes that are ParameterIndex-backed or beyond the list do nothing.
    rig.host.changes.clear();
    model.notifyHostController (20, 5, true);
    model.notifyHostController (882, 5, true);
    EXPECT_TRUE (rig.host.changes.empty());
}
