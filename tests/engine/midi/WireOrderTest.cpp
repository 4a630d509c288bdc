#include "ParameterTable.h"
#include "ProcessorRig.h"

#include <algorithm>
#include <future>
#include <thread>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

// What reaches the synthesizer, in what order, whichever thread sends: the
// running NRPN state against controllers the host sends, and the audio
// thread's sends while the output port is being switched.

namespace
{
using Bytes = LoopbackMidi::Bytes;

const ParameterTable& table() { return ParameterTable::get(); }

float hostValue (int parameterIndex, int value)
{
    return (float) value / (float) table().getMaximum (parameterIndex);
}

Bytes cc (int controller, int value) { return { 0xb0, (juce::uint8) controller, (juce::uint8) value }; }

std::vector<Bytes> fullNrpn (int number, int value)
{
    return { cc (99, number >> 7), cc (98, number & 0x7f), cc (6, value >> 7), cc (38, value & 0x7f) };
}
}

TEST (RunningNrpn, HostControllersThatMoveTheSynthesizersPointerMakeTheNextEditNameItsNumber)
{
    constexpr int byte = 10;
    const int number = table().getNrpn (byte);
    ASSERT_GE (number, 0);

    struct Case { int controller; int value; bool movesPointer; };
    const Case cases[] = {
        { 99, 3, true }, { 98, 1, true }, { 6, 1, true }, { 38, 77, true },
        { 101, 1, true }, { 100, 1, true }, { 96, 1, true }, { 97, 1, true },
        { 20, 64, false }, { 7, 90, false },
    };

    for (const auto& c : cases)
    {
        ProcessorRig rig;
        auto& processor = *rig.processor;
        const int host = table().getHostIndex (byte);

        processor.setParameter (host, hostValue (byte, 5));
        processor.setParameter (HostParameters::firstController + c.controller, (float) c.value / 127.0f);
        rig.forgetSent();

        processor.setParameter (host, hostValue (byte, 6));
        const auto sent = rig.sent();

        // The synthesizer set the byte the plug-in meant, whatever the host sent before.
        EXPECT_EQ (rig.synth.getEditBuffer()[(size_t) byte], 6) << "controller " << c.controller;
        ASSERT_FALSE (rig.synth.getReceivedNrpn().empty());
        EXPECT_EQ (rig.synth.getReceivedNrpn().back().number, number) << "controller " << c.controller;
        EXPECT_EQ (rig.synth.getReceivedNrpn().back().value, 6) << "controller " << c.controller;
        EXPECT_EQ (sent, c.movesPointer ? fullNrpn (number, 6) : std::vector<Bytes> { cc (38, 6) })
            << "controller " << c.controller;
    }
}

TEST (RealtimeSends, TheAudioThreadNeverWaitsForAPortSwitchAndTheSynthesizerEndsOnItsLastValues)
{
    ProcessorRig rig;
    auto& model = rig.model();
    const int device = model.findOutputPort (rig.synth.toSynth);
    constexpr int byte = 10, controller = 20, changes = 100;
    const int number = table().getNrpn (byte);
    rig.forgetSent();

    // Opening the output takes until the test lets it go.
    juce::WaitableEvent opening, letOpen;
    rig.midi.setOutputOpenGate ([&] { opening.signal(); letOpen.wait (20000); });

    std::thread switcher ([&] { model.selectOutputPort (device); });
    ASSERT_TRUE (opening.wait (20000));

    // Host automation on the audio thread, while the switch holds the port.
    auto automation = std::async (std::launch::async, [&] {
        for (int i = 1; i <= changes; ++i)
        {
            rig.processor->setParameter (HostParameters::firstController + controller, (float) i / 127.0f);
            rig.processor->setParameter (table().getHostIndex (byte), hostValue (byte, i));
        }
    });

    const bool finishedDuringTheSwitch = automation.wait_for (std::chrono::seconds (20)) == std::future_status::ready;
    rig.midi.setOutputOpenGate ({});
    letOpen.signal();
    switcher.join();
    automation.wait();
    ASSERT_TRUE (finishedDuringTheSwitch) << "the audio thread waited for the port";

    // Everything went out through the new port, in the order it was sent:
    // the controllers at once, values that waited for the port merged into
    // the last of each; the edits of the sound once the message thread
    // applied them.
    rig.processor->applyHostEdits();
    std::vector<int> controllerValues;

    for (const auto& m : rig.sent())
        if (m == cc (controller, m[2]))
            controllerValues.push_back (m[2]);

    ASSERT_FALSE (controllerValues.empty());
    EXPECT_TRUE (std::is_sorted (controllerValues.begin(), controllerValues.end()));
    EXPECT_EQ (std::adjacent_find (controllerValues.begin(), controllerValues.end()), controllerValues.end());
    EXPECT_EQ (controllerValues.back(), changes);
    EXPECT_EQ (rig.synth.getReceivedNrpn().back().number, number);
    EXPECT_EQ (rig.synth.getReceivedNrpn().back().value, changes);
    EXPECT_EQ (rig.synth.getEditBuffer()[(size_t) byte], changes);
    EXPECT_EQ (model.getDroppedRealtimeSends(), 0);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
