/*
 * Drives the model's MIDI ports through MidiTestRig, whose simulated device layer (rig.midi) and
 * synthesizer (rig.synth) show what was opened and what reached the wire. The tests cover
 * reopening saved port names, one-based port lookup, choosing NONE or another output, and devices
 * appearing and going away. They also cover the byte layout of each channel message, the slicing
 * of long SysEx and silence on a closed output. Each test calls settle() before reading what was
 * sent, and forgetSent() clears earlier output between cases.
 */
#include "MidiTestRig.h"

using Bytes = MidiTestRig::Bytes;

namespace
{
// Builds a SysEx of exactly size bytes, 0xF0 first and 0xF7 last with 0x11 between; a size below 2
// cannot hold both ends.
Bytes sysexOfSize (size_t size)
{
    Bytes bytes (size, 0x11);
    bytes.front() = 0xf0;
    bytes.back() = 0xf7;
    return bytes;
}

juce::MemoryBlock blockOf (const Bytes& bytes) { return juce::MemoryBlock (bytes.data(), bytes.size()); }
}

TEST (MidiPorts, ShortOrUnknownSavedNamesOpenNothingAndEverySendIsDropped)
{
    // "P1" matches the added devices exactly yet must open nothing, so a saved name this short is
    // refused whatever devices exist. The other three names are empty, unknown and the NONE
    // marker.
    for (auto savedName : { juce::String ("P1"), juce::String(), juce::String ("prophet 12 out"), juce::String ("NONE") })
    {
        MidiTestRig rig (false);
        rig.midi.addInputDevice ("P1");
        rig.midi.addOutputDevice ("P1");
        rig.model->portNames.set (0, savedName);
        rig.model->portNames.set (1, savedName);
        rig.model->reopenSavedPorts();

        EXPECT_FALSE (rig.model->ports->isInputOpen()) << savedName;
        EXPECT_FALSE (rig.model->ports->isOutputOpen()) << savedName;

        // Every route out of the model, down to a 600-byte SysEx that would be sliced, must leave
        // nothing on any wire.
        rig.model->requestGlobals();
        rig.model->sendParameterNrpn (10, 5);
        rig.model->sendBankSelectAndProgramChange();
        rig.model->sendNoteOn (1, 60, 100);
        rig.model->ports->sendSysex (blockOf (sysexOfSize (600)));
        rig.settle();
        EXPECT_TRUE (rig.sentToSynth().empty());
        EXPECT_TRUE (rig.midi.getTransmitted ("P1").empty());
    }
}

TEST (MidiPorts, FindPortGivesTheOneBasedPositionOfTheFirstEqualName)
{
    MidiTestRig rig (false);
    rig.midi.addInputDevice ("Other In");
    rig.midi.addInputDevice (rig.synth.fromSynth);   // a second device of the same name

    // Numbering is one-based: the rig's own input is 1, "Other In" is 2, and the duplicate at 3 is
    // never returned because the first equal name wins. Matching is exact and case-sensitive, with
    // 0 meaning not found, and an input's name is not found among the outputs.
    EXPECT_EQ (rig.model->findInputPort (rig.synth.fromSynth), 1);
    EXPECT_EQ (rig.model->findInputPort ("Other In"), 2);
    EXPECT_EQ (rig.model->findInputPort ("other in"), 0);
    EXPECT_EQ (rig.model->findInputPort ("Ot"), 0);
    EXPECT_EQ (rig.model->findOutputPort (rig.synth.toSynth), 1);
    EXPECT_EQ (rig.model->findOutputPort (rig.synth.fromSynth), 0);
}

TEST (MidiPorts, SelectingTheInputNoneClosesItAndSavesNone)
{
    MidiTestRig rig;
    // The default rig opens the synthesizer's ports, saving both names and leaving its only input
    // at zero-based index 0.
    EXPECT_EQ (rig.model->portNames[0], rig.synth.fromSynth);
    EXPECT_EQ (rig.model->portNames[1], rig.synth.toSynth);
    EXPECT_EQ (rig.model->ports->inputIndex, 0);
    EXPECT_EQ (rig.model->ports->inputNames, juce::StringArray (rig.synth.fromSynth));

    // 0 is the NONE choice of the one-based numbering, not the first device.
    rig.model->selectInputPort (0);
    EXPECT_EQ (rig.model->portNames[0], "NONE");
    EXPECT_FALSE (rig.model->ports->isInputOpen());
    EXPECT_FALSE (rig.midi.isInputOpen (rig.synth.fromSynth));

    // The device cannot send now that nothing holds its input open, and no command reaches the
    // model.
    EXPECT_FALSE (rig.midi.sendFromDevice (rig.synth.fromSynth, bytesOf ({ 0xb0, 1, 9 })));
    rig.settle();
    EXPECT_TRUE (rig.takeCommands().isEmpty());
}

TEST (MidiPorts, SelectingTheOutputNoneClosesItAndNothingMoreReachesTheDevice)
{
    MidiTestRig rig;
    rig.model->selectOutputPort (0);
    EXPECT_EQ (rig.model->portNames[1], "NONE");
    EXPECT_FALSE (rig.model->ports->isOutputOpen());
    EXPECT_FALSE (rig.midi.isOutputOpen (rig.synth.toSynth));   // free for another program

    // Notes, requests and NRPNs all go nowhere while NONE is chosen.
    rig.model->sendNoteOn (1, 60, 100);
    rig.model->requestGlobals();
    rig.model->sendNrpn (1027, 5);
    rig.settle();
    EXPECT_TRUE (rig.sentToSynth().empty());

    // Picked again, the device is used again.
    rig.model->selectOutputPort (rig.model->findOutputPort (rig.synth.toSynth));
    // Only this note arrives, so nothing sent while NONE was chosen was kept back to go out later.
    rig.model->sendNoteOn (1, 61, 100);
    rig.settle();
    EXPECT_EQ (rig.sentToSynth(), std::vector<Bytes> ({ bytesOf ({ 0x90, 61, 100 }) }));
}

TEST (MidiPorts, ChoosingAnotherOutputReleasesTheDeviceUsedBefore)
{
    MidiTestRig rig;
    rig.midi.addOutputDevice ("Second Out");

    // findOutputPort gives 2 for the device added after the synthesizer's output, while
    // ports->outputIndex counts from zero and reads 1.
    rig.model->selectOutputPort (rig.model->findOutputPort ("Second Out"));
    EXPECT_EQ (rig.model->portNames[1], "Second Out");
    EXPECT_EQ (rig.model->ports->outputIndex, 1);
    EXPECT_FALSE (rig.midi.isOutputOpen (rig.synth.toSynth));
    EXPECT_TRUE (rig.midi.isOutputOpen ("Second Out"));

    rig.model->sendNoteOff (1, 61);
    rig.settle();
    EXPECT_TRUE (rig.sentToSynth().empty());
    // A note off goes out as 0x80 plus channel minus one, then the note, then velocity 0.
    EXPECT_EQ (rig.midi.getTransmitted ("Second Out"), std::vector<Bytes> ({ bytesOf ({ 0x80, 61, 0 }) }));
}

TEST (MidiPorts, UnpluggingADeviceClosesItsPortAndOthersKeepTheirs)
{
    MidiTestRig rig (false);
    rig.midi.addOutputDevice ("Spare Out");
    rig.connectPorts();
    ASSERT_EQ (rig.model->ports->outputIndex, 0);

    // The synthesizer's output goes away: its entry is released with its port.
    rig.midi.removeOutputDevice (rig.synth.toSynth);
    // Rescans outputs only. The kept list shrinks to "Spare Out", and an outputIndex of -1 means
    // no output is open.
    rig.model->ports->updateDeviceList (MidiDirection::output);
    EXPECT_FALSE (rig.model->ports->isOutputOpen());
    EXPECT_EQ (rig.model->ports->keptOutputs.size(), 1);
    EXPECT_EQ (rig.model->ports->outputIndex, -1);

    // Another input appearing leaves the open one working.
    rig.midi.addInputDevice ("Late In");
    // The new input joins the list while the open one stays at index 0 and keeps its device.
    rig.model->ports->updateDeviceList (MidiDirection::input);
    EXPECT_TRUE (rig.model->ports->isInputOpen());
    EXPECT_EQ (rig.model->ports->keptInputs.size(), 2);
    EXPECT_EQ (rig.model->ports->inputIndex, 0);
    EXPECT_TRUE (rig.model->ports->keptInputs[0]->input != nullptr);

    // A message from the input that is still open comes through as one command.
    rig.synth.sendModWheel (3);
    rig.settle();
    EXPECT_EQ (rig.takeCommands().size(), 1);
}

//==============================================================================
TEST (MidiPorts, ChannelMessageSendersFollowTheirChannelRules)
{
    // Each case acts on the ports object directly and lists the exact messages expected, with an
    // empty list when the send must be dropped.
    struct Case { const char* what; std::function<void (MIDI_PORTS_Control&)> send; std::vector<Bytes> expected; };

    // On channels 1 to 16 the status's low nibble is the channel minus one. Controllers treat 0 as
    // 1 and drop 17 or a negative channel, while program changes clamp 17 to 16. Controller data
    // bytes are masked (0x85 to 0x05, 0x1ff to 0x7f), but note velocity is clamped (200 to 127).
    // Pitch bend 8197 goes out as 8197 & 0x7f = 5, then 8197 >> 7 = 64.
    const std::vector<Case> cases {
        { "controller on channel 0 goes out on 1", [] (auto& p) { p.sendController (0, 7, 100); }, { bytesOf ({ 0xb0, 7, 100 }) } },
        { "controller on channel 16", [] (auto& p) { p.sendController (16, 7, 1); }, { bytesOf ({ 0xbf, 7, 1 }) } },
        { "controller on channel 17 is not sent", [] (auto& p) { p.sendController (17, 7, 1); }, {} },
        { "controller on a negative channel is not sent", [] (auto& p) { p.sendController (-1, 7, 1); }, {} },
        { "data bytes masked to 7 bits", [] (auto& p) { p.sendController (2, 0x85, 0x1ff); }, { bytesOf ({ 0xb1, 0x05, 0x7f }) } },
        { "program change on channel 17 goes out on 16", [] (auto& p) { p.sendProgramChange (17, 5); }, { bytesOf ({ 0xcf, 5 }) } },
        { "program change on channel 0 goes out on 1", [] (auto& p) { p.sendProgramChange (0, 127); }, { bytesOf ({ 0xc0, 127 }) } },
        { "program above 127 is not sent", [] (auto& p) { p.sendProgramChange (1, 128); }, {} },
        { "note on velocity 200 goes out as 127", [] (auto& p) { p.sendNoteOn (1, 60, 200); }, { bytesOf ({ 0x90, 60, 127 }) } },
        { "note off has velocity 0", [] (auto& p) { p.sendNoteOff (3, 64); }, { bytesOf ({ 0x82, 64, 0 }) } },
        { "pitch bend low 7 bits first", [] (auto& p) { p.sendPitchBend (1, 8192 + 5); }, { bytesOf ({ 0xe0, 5, 64 }) } },
        { "polyphonic aftertouch", [] (auto& p) { p.sendPolyAftertouch (4, 60, 33); }, { bytesOf ({ 0xa3, 60, 33 }) } },
        { "channel pressure", [] (auto& p) { p.sendChannelPressure (5, 90); }, { bytesOf ({ 0xd4, 90 }) } },
    };

    MidiTestRig rig;

    for (auto& c : cases)
    {
        rig.forgetSent();
        c.send (*rig.model->ports);
        rig.settle();
        EXPECT_EQ (rig.sentToSynth(), c.expected) << c.what;
    }
}

TEST (MidiPorts, SysexUpTo256BytesGoesOutWholeLongerOnesInRawSlicesOneRightAfterTheOther)
{
    struct Case { size_t size; std::vector<size_t> slices; };
    // Slices are 256 bytes with the remainder last: 600 = 256 + 256 + 88, and 1178 = 4 * 256 +
    // 154.
    const std::vector<Case> cases {
        { 5, { 5 } },
        { 256, { 256 } },
        { 257, { 256, 1 } },
        { 600, { 256, 256, 88 } },
        { 1176, { 256, 256, 256, 256, 152 } },
        { 1178, { 256, 256, 256, 256, 154 } },
    };

    MidiTestRig rig;

    for (auto& c : cases)
    {
        rig.forgetSent();
        const auto message = sysexOfSize (c.size);

        // A controller before and after: nothing lands between the slices,
        // and nothing waiting is discarded for the dump.
        rig.model->ports->sendController (1, 7, 1);
        rig.model->ports->sendSysex (blockOf (message));
        rig.model->ports->sendController (1, 7, 2);
        rig.settle();

        const auto sent = rig.sentToSynth();
        ASSERT_EQ (sent.size(), c.slices.size() + 2) << c.size;
        EXPECT_EQ (sent.front(), bytesOf ({ 0xb0, 7, 1 })) << c.size;
        EXPECT_EQ (sent.back(), bytesOf ({ 0xb0, 7, 2 })) << c.size;

        Bytes joined;

        for (size_t i = 0; i < c.slices.size(); ++i)
        {
            // sent[0] is the first controller, so the slices start at index 1.
            const auto& slice = sent[i + 1];
            EXPECT_EQ (slice.size(), c.slices[i]) << c.size;
            joined.insert (joined.end(), slice.begin(), slice.end());
        }

        // Joined again, the slices equal the message byte for byte, so they are plain cuts with no
        // framing added to each.
        EXPECT_EQ (joined, message);
    }
}

TEST (MidiPorts, AClosedOutputDropsEverythingSilently)
{
    MidiTestRig rig;
    // Closing by the current index releases the device itself, not only the model's use of it.
    rig.model->ports->closePort (MidiDirection::output, rig.model->ports->outputIndex);
    EXPECT_FALSE (rig.model->ports->isOutputOpen());
    EXPECT_FALSE (rig.midi.isOutputOpen (rig.synth.toSynth));

    auto& p = *rig.model->ports;
    // Every channel sender, a short and a sliced SysEx, and the model's NRPN and parameter sends
    // follow, and none may reach the wire.
    p.sendController (1, 7, 1);
    p.sendProgramChange (1, 1);
    p.sendPitchBend (1, 1);
    p.sendPolyAftertouch (1, 1, 1);
    p.sendChannelPressure (1, 1);
    p.sendNoteOn (1, 1, 1);
    p.sendNoteOff (1, 1);
    p.sendSysex (blockOf (sysexOfSize (100)));
    p.sendSysex (blockOf (sysexOfSize (1178)));
    rig.model->sendNrpn (1030, 5);
    rig.model->setAndSendParameter (1026, 64);
    rig.settle();

    EXPECT_TRUE (rig.sentToSynth().empty());
}

TEST (MidiPorts, DestroyingTheModelClosesBothPorts)
{
    MidiTestRig rig;
    ASSERT_TRUE (rig.midi.isInputOpen (rig.synth.fromSynth));
    rig.model->closeInputPort();
    EXPECT_FALSE (rig.midi.isInputOpen (rig.synth.fromSynth));
    EXPECT_TRUE (rig.midi.isOutputOpen (rig.synth.toSynth));

    // Destroying the model releases the output that was still open.
    rig.model.reset();
    EXPECT_FALSE (rig.midi.isOutputOpen (rig.synth.toSynth));
}
