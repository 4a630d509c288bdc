/*
 * Tests how the model sends parameter changes to the simulated synthesizer through a MidiTestRig:
 * running NRPN parameters, plain NRPNs, slider controllers, bank and program selects, and notes.
 * Each test calls model methods, then calls settle so the sends are delivered. It then compares
 * the bytes the synthesizer received and the commands the model posted. forgetSent and
 * takeCommands clear what came before, so each check sees only the bytes and commands of its own
 * step.
 */
#include "MidiTestRig.h"

using Bytes = MidiTestRig::Bytes;

namespace
{
// The shared parameter table, used to look up each program index's NRPN number; a negative number
// means the index has none.
const ParameterTable& table() { return ParameterTable::get(); }

// Controller messages as (controller, value) on the given channel.
std::vector<Bytes> controllers (int channel, std::initializer_list<std::pair<int, int>> pairs)
{
    // The status byte is 0xb0 + channel - 1, so channel 1 gives 0xb0 and channel 4 gives 0xb3.
    std::vector<Bytes> result;

    for (auto& [controller, value] : pairs)
        result.push_back (bytesOf ({ 0xb0 + channel - 1, controller, value }));

    return result;
}

std::vector<Bytes> fullNrpn (int channel, int number, int value)
{
    // Splits number and value into 7-bit halves: 99 and 98 carry the number's high and low bits, 6
    // and 38 the value's. For example, value 130 gives 6 = 1 and 38 = 2.
    return controllers (channel, { { 99, number >> 7 }, { 98, number & 0x7f }, { 6, value >> 7 }, { 38, value & 0x7f } });
}

int firstIndexWithoutNrpn()
{
    // Returns the first program index whose NRPN is negative, or -1 when every index has one; the
    // callers assert the result is not negative.
    for (int i = 0; i < ProgramLayout::size; ++i)
        if (table().getNrpn (i) < 0)
            return i;

    return -1;
}
}

TEST (NrpnSend, RunningParameterSendsOnlyWhatChanged)
{
    const int number10 = table().getNrpn (10), number11 = table().getNrpn (11);
    ASSERT_GE (number10, 0);
    ASSERT_GE (number11, 0);

    struct Step { int index; int value; std::vector<Bytes> expected; const char* what; };
    // The steps share one rig and run in order, so each expectation depends on the running state
    // the previous step left. For example, 130 is 1 * 128 + 2, so going from 6 (high 0) to 130
    // changes both halves.
    const std::vector<Step> steps {
        { 10, 5,   fullNrpn (1, number10, 5),            "a new parameter: all four controllers" },
        { 10, 5,   {},                                   "the same value: nothing" },
        { 10, 6,   controllers (1, { { 38, 6 } }),       "only the low 7 bits changed: 38 alone" },
        { 10, 130, controllers (1, { { 6, 1 }, { 38, 2 } }), "the high 7 bits changed: 6 and 38" },
        { 10, 131, controllers (1, { { 38, 3 } }),       "low bits again: 38 alone" },
        { 11, 131, fullNrpn (1, number11, 131),          "another parameter: all four again" },
    };

    MidiTestRig rig;

    for (auto& step : steps)
    {
        // Only the bytes of the current step are compared.
        rig.forgetSent();
        rig.model->sendParameterNrpn (step.index, step.value);
        rig.settle();
        EXPECT_EQ (rig.sentToSynth(), step.expected) << step.what;
    }

    // The four controllers of one NRPN travel as one block.
    EXPECT_EQ (rig.synth.getReceivedNrpn().back().number, number11);
    // The synthesizer puts the value back together from controllers 6 and 38.
    EXPECT_EQ (rig.synth.getReceivedNrpn().back().value, 131);
}

TEST (NrpnSend, AByteWithoutNrpnSendsNothingAndKeepsTheRunningState)
{
    const int noNrpn = firstIndexWithoutNrpn();
    ASSERT_GE (noNrpn, 0);

    MidiTestRig rig;
    rig.model->sendParameterNrpn (10, 5);
    rig.settle();
    rig.forgetSent();

    // The index without an NRPN sends nothing and keeps 10 as the last number, so the next send
    // for 10 only needs controller 38 for the changed low bits.
    rig.model->sendParameterNrpn (noNrpn, 9);
    rig.model->sendParameterNrpn (10, 6);
    rig.settle();
    EXPECT_EQ (rig.sentToSynth(), controllers (1, { { 38, 6 } }));
    EXPECT_EQ (rig.model->ports->getSender().getLastParameterNrpnSent(), 10);
}

TEST (NrpnSend, WhileTheOutputIsClosedNothingChangesTheRunningState)
{
    // The rig starts without connected ports. The send below must leave the last parameter NRPN at
    // -1, and the full four-controller send after connectPorts shows that nothing was recorded.
    MidiTestRig rig (false);
    rig.model->sendParameterNrpn (10, 5);
    rig.settle();
    EXPECT_EQ (rig.model->ports->getSender().getLastParameterNrpnSent(), -1);

    // A screen-like edit still stores and posts.
    rig.model->setAndSendParameter (12, 40);
    EXPECT_EQ (rig.model->getParameterValue (12), 40);
    EXPECT_EQ (rig.takeCommands(), juce::Array<CommandCode> ({ makeParameterChanged (12, 40) }));

    rig.connectPorts();
    rig.model->sendParameterNrpn (10, 5);
    rig.settle();
    EXPECT_EQ (rig.sentToSynth(), fullNrpn (1, table().getNrpn (10), 5));
}

// A plain NRPN (a global parameter) moves the synthesizer's current NRPN
// number, so the next parameter NRPN names its own number again.
TEST (NrpnSend, PlainNrpnAlwaysSendsAllFourAndTheNextParameterSendsItsNumberAgain)
{
    MidiTestRig rig;
    rig.model->midiChannel = 4;
    rig.model->sendParameterNrpn (10, 5);
    // 1024 + 3 is sent as NRPN number 1027. Both repeats send all four controllers, and the
    // parameter send after them names number 10 again in full.
    rig.model->sendNrpn (1024 + 3, 1);
    rig.model->sendNrpn (1024 + 3, 1);
    rig.model->sendParameterNrpn (10, 6);
    rig.settle();

    auto expected = fullNrpn (4, table().getNrpn (10), 5);
    for (int i = 0; i < 2; ++i)
        for (auto& m : fullNrpn (4, 1027, 1))
            expected.push_back (m);
    for (auto& m : fullNrpn (4, table().getNrpn (10), 6))
        expected.push_back (m);

    EXPECT_EQ (rig.sentToSynth(), expected);
    // Global 3 and edit buffer byte 10 show that the synthesizer took in both kinds of NRPN.
    EXPECT_EQ (rig.synth.getGlobals()[3], 1);
    EXPECT_EQ (rig.synth.getEditBuffer()[10], 6);
}

TEST (NrpnSend, ProgramBytesReachTheSynthesizersEditBuffer)
{
    MidiTestRig rig;
    // A zeroed 1024-byte edit buffer, so any 200 found later must come from these sends.
    rig.synth.setEditBuffer (Bytes (1024, 0));

    // Indexes without an NRPN are skipped both when sending and when checking.
    for (int index : { 0, 10, 300, 512 + 10 })
        if (table().getNrpn (index) >= 0)
            rig.model->setAndSendParameter (index, 200);

    rig.settle();
    const auto synthEdit = rig.synth.getEditBuffer();

    for (int index : { 0, 10, 300, 512 + 10 })
        if (table().getNrpn (index) >= 0)
            EXPECT_EQ (synthEdit[(size_t) index], 200) << index;
}

//==============================================================================
TEST (Send, SetAndSendParameterStoresSendsAndPosts)
{
    struct Case
    {
        int index, value;
        std::vector<Bytes> sent;
        std::vector<CommandCode> codes;
        const char* what;
    };

    // On channel 2 (status 0xb1), 1025, 1026 and 1027 map to controllers 14, 15 and 17 and post
    // SlidersChanged. 1028 and 1029 only post their own codes, while 1030 and -1 neither send nor
    // post.
    const std::vector<Case> cases {
        { 1025, 70, controllers (2, { { 14, 70 } }), { makeCommand (CommandFamily::SlidersChanged) }, "slider 1" },
        { 1026, 64, controllers (2, { { 15, 64 } }), { makeCommand (CommandFamily::SlidersChanged) }, "slider 2" },
        { 1027, 9,  controllers (2, { { 17, 9 } }),  { makeCommand (CommandFamily::SlidersChanged) }, "slider press" },
        { 1028, 1,  {}, { 0x1B000000u }, "latch 1 only posts" },
        { 1029, 1,  {}, { 0x1B100000u }, "latch 2 only posts" },
        { 1030, 5,  {}, {}, "beyond the specials: nothing" },
        { -1, 5,    {}, {}, "negative: nothing" },
    };

    MidiTestRig rig;
    rig.model->midiChannel = 2;

    for (auto& c : cases)
    {
        rig.forgetSent();
        rig.takeCommands();
        rig.model->setAndSendParameter (c.index, c.value);
        rig.settle();
        EXPECT_EQ (rig.sentToSynth(), c.sent) << c.what;

        std::vector<CommandCode> codes;
        for (auto code : rig.takeCommands())
            codes.push_back (code);
        EXPECT_EQ (codes, c.codes) << c.what;

        // Stored values are checked only for the special indexes 1025 to 1029.
        if (c.index >= 1025 && c.index <= 1029)
            EXPECT_EQ (rig.model->getParameterValue (c.index), c.value) << c.what;
    }

    // The latest values keep the last value sent for each slider.
    EXPECT_EQ (rig.model->latestSlider1, 70);
    EXPECT_EQ (rig.model->latestSlider2, 64);
    EXPECT_EQ (rig.model->latestSliderPress, 9);

    // The shown values stay as they were, so the screen sees the difference
    // on SlidersChanged and moves the sliders (host automation of a slider).
    EXPECT_EQ (rig.model->slider1, 0);
    EXPECT_EQ (rig.model->slider2, 0);
    EXPECT_EQ (rig.model->sliderPress, 0);
}

TEST (Send, SliderValueUpdatesTheLatestValueAndSendsItsController)
{
    MidiTestRig rig;
    rig.model->setSliderValue (1026, 33);
    // 1024 is the program number, not a slider, so it neither sends nor posts.
    rig.model->setSliderValue (1024, 1);   // not a slider
    rig.settle();

    EXPECT_EQ (rig.model->latestSlider2, 33);
    EXPECT_EQ (rig.model->slider2, 0);   // the shown value is the caller's
    EXPECT_EQ (rig.sentToSynth(), controllers (1, { { 15, 33 } }));
    EXPECT_EQ (rig.takeCommands(), juce::Array<CommandCode> ({ makeCommand (CommandFamily::SlidersChanged) }));
}

TEST (Send, SelectingAProgramSendsBankSelectThenProgramChangeOnTheModelsChannel)
{
    MidiTestRig rig;
    rig.model->midiChannel = 3;
    // Flat program 100 is expected as bank 1, program 1 on channel 3: controller 32 on 0xb2, then
    // program change 0xc2.
    rig.model->selectProgram (100, true, false);
    rig.settle();

    EXPECT_EQ (rig.sentToSynth(), std::vector<Bytes> ({ bytesOf ({ 0xb2, 32, 1 }), bytesOf ({ 0xc2, 1 }) }));
    EXPECT_EQ (rig.synth.getBank(), 1);
    EXPECT_EQ (rig.synth.getProgramNumber(), 1);

    // The program number as a parameter goes the same way.
    rig.forgetSent();
    // 7 * 99 + 98 is flat program 791, expected as bank 7 and program 98, and the edit buffer then
    // holds that bank program.
    rig.model->setAndSendParameter (1024, 7 * 99 + 98);
    rig.settle();
    EXPECT_EQ (rig.sentToSynth(), std::vector<Bytes> ({ bytesOf ({ 0xb2, 32, 7 }), bytesOf ({ 0xc2, 98 }) }));
    EXPECT_EQ (rig.model->getCurrentFlatProgram(), 7 * 99 + 98);
    EXPECT_EQ (rig.editBuffer(), rig.bankProgram (7, 98));
}

TEST (Send, NotesTakeTheirCallersChannelAndVelocityRules)
{
    struct Case { int channel, note, velocity; bool on; std::vector<Bytes> expected; const char* what; };
    // Channel 0 is sent like channel 1, and channel 16 becomes status 0x9f. Velocity 128 is
    // limited to 127, a note above 127 or channel 17 sends nothing, and note off goes out as 0x80
    // with velocity 0.
    const std::vector<Case> cases {
        { 0, 60, 100, true,  { bytesOf ({ 0x90, 60, 100 }) }, "channel 0 goes out on 1" },
        { 16, 60, 128, true, { bytesOf ({ 0x9f, 60, 127 }) }, "velocity 128 goes out as 127" },
        { 5, 127, 1, true,   { bytesOf ({ 0x94, 127, 1 }) }, "highest note" },
        { 1, 128, 100, true, {}, "a note above 127 is not sent" },
        { 17, 60, 100, true, {}, "channel 17 is not sent" },
        { 2, 64, 0, false,   { bytesOf ({ 0x81, 64, 0 }) }, "note off with velocity 0" },
        { 0, 128, 0, false,  {}, "note off above 127 is not sent" },
    };

    MidiTestRig rig;
    // The model's channel is set to 9 so that the expected status bytes, which follow the caller's
    // channel, would fail if notes used it.
    rig.model->midiChannel = 9;   // the notes do not use it

    for (auto& c : cases)
    {
        rig.forgetSent();

        if (c.on)
            rig.model->sendNoteOn (c.channel, c.note, c.velocity);
        else
            rig.model->sendNoteOff (c.channel, c.note);

        rig.settle();
        EXPECT_EQ (rig.sentToSynth(), c.expected) << c.what;
    }
}
