/*
 * Tests how the processor presents the synthesizer to a host as 882 legacy-API parameters, and
 * what reading and setting them does. Read-only checks build a bare VarnixAudioProcessor. Round
 * trips use ProcessorRig, which ties the processor to a simulated synthesizer and records the
 * host's gesture events and value changes. Most round-trip tests first clear the rig with
 * forgetSent and takeCommands. They then act and run settle or the message loop before inspecting
 * sent MIDI bytes, queued command codes and what the synthesizer received.
 */
#include "LoopbackMidi.h"
#include "ProcessorRig.h"
#include "ParDes.h"
#include "ParameterTable.h"
#include "SimulatedProphet12.h"
#include "TempSettingsFolder.h"
#include "VarnixAudioProcessor.h"

#include <gtest/gtest.h>
#include <limits>
#include <thread>

// The legacy AudioProcessor calls used throughout (getParameter, setParameter, getParameterName,
// getParameterText) are deprecated in JUCE, so their warnings are silenced for this file.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
using Bytes = LoopbackMidi::Bytes;

// Builds a three-byte control change with channels counted from 1: channel 1 gives status 0xb0 and
// channel 16 gives 0xbf. Controller and value are cast to bytes unmasked, so callers pass 0..127.
Bytes cc (int controller, int value, int channel = 1)
{
    return { (juce::uint8) (0xb0 + channel - 1), (juce::uint8) controller, (juce::uint8) value };
}

// Maps a model parameter index to the host index it appears under, so tests can name parameters by
// model index.
int hostIndexOf (int parameterIndex) { return ParameterTable::get().getHostIndex (parameterIndex); }
}

TEST (HostParameters, Names)
{
    VarnixAudioProcessor processor;
    const auto pitch1 = ParameterTable::get().getName (0);

    struct Case { int host; juce::String name; };
    // The names trace the host layout. Part A is 0..309 and part B repeats it at +310. The program
    // is 618 and the sliders and latches are 619..623. Controllers 0..127 are 624..751, so 624 + 7
    // = 631 is VOLUME. Key aftertouch is 752..879, then pitch bend and channel pressure. 882 and
    // -1 are out of range and give an empty name.
    const Case cases[] = {
        { 0, "A " + pitch1 }, { 310, "B " + pitch1 }, { 20, "A Wave R 1" }, { 330, "B Wave R 1" },
        { 618, "Program No." }, { 619, "Slider 1" }, { 623, "SlidLatch 2" },
        { 624, "CC# 0" }, { 625, "MOD WHEEL" }, { 631, "VOLUME" }, { 751, "CC# 127" },
        { 752, "AT# 0" }, { 879, "AT# 127" }, { 880, "PITCHBEND" }, { 881, "CHANNELPRESS" },
        { 882, "" }, { -1, "" },
    };

    // 618 + 5 + 128 + 128 + 2 = 882.
    EXPECT_EQ (processor.getNumParameters(), 882);
    for (const auto& c : cases)
        EXPECT_EQ (processor.getParameterName (c.host), c.name) << c.host;
}

TEST (HostParameters, ValuesAndTexts)
{
    VarnixAudioProcessor processor;
    auto& model = processor.model;

    EXPECT_EQ (processor.getParameterText (622), "OFF");
    // Model parameter 1028 drives host 622's text, which reads OFF at 0 and ON at 1.
    model.setParameterValue (1028, 1);
    EXPECT_EQ (processor.getParameterText (622), "ON");

    // Controller 7 starts at 100, so it reads 100 / 127 and its text is the raw number.
    EXPECT_FLOAT_EQ (processor.getParameter (631), 100.0f / 127.0f);
    EXPECT_EQ (processor.getParameterText (631), "100");
    // An index past the end reads 0 rather than failing.
    EXPECT_EQ (processor.getParameter (882), 0.0f);

    // Host parameters 20..23 read the right-wave bytes 24..27.
    model.setParameterValue (24, 9);
    // Writing byte 20 must leave host 20 unchanged, which shows it reads byte 24. 9 / 11 means the
    // right wave runs 0..11.
    model.setParameterValue (20, 2);
    EXPECT_FLOAT_EQ (processor.getParameter (20), 9.0f / 11.0f);
    EXPECT_EQ (processor.getParameterText (20), "Ohhhh");

    // Byte 425 = 2 is a split.
    model.setParameterValue (425, 2);
    EXPECT_EQ (processor.getParameterText (hostIndexOf (425)), "Split A|B");

    // An arpeggiator note holds -1 as 255: it shows -1 and stays inside 0..1.
    model.setParameterValue (306, 255);
    // 255 shows -1 but normalizes to 0. The other end, 127, normalizes to 1.
    EXPECT_EQ (processor.getParameterText (hostIndexOf (306)), "-1");
    EXPECT_EQ (processor.getParameter (hostIndexOf (306)), 0.0f);
    model.setParameterValue (306, 127);
    EXPECT_EQ (processor.getParameter (hostIndexOf (306)), 1.0f);

    model.splitProgramIndex (400, -1, -1);
    EXPECT_EQ (processor.getParameterText (618), model.programDisplayName (400));
    // Host 618 spans flat programs 0..791 (8 banks of 99), so program 400 reads 400 / 791.
    EXPECT_FLOAT_EQ (processor.getParameter (618), 400.0f / 791.0f);
}

TEST (HostParameters, HostSelectsAProgram)
{
    ProcessorRig rig;
    rig.forgetSent();
    rig.takeCommands();

    // Flat program 100 is bank 100 / 99 = 1, program 100 % 99 = 1. The synthesizer therefore gets
    // bank select LSB 1 and then program change 1.
    rig.processor->setParameter (618, 100.0f / 791.0f);
    EXPECT_EQ (rig.model().getCurrentFlatProgram(), 100);
    EXPECT_EQ (rig.model().getEditBuffer(), rig.model().getSynthBankProgram (1, 1));
    EXPECT_TRUE (rig.takeCommands().contains (makeCommand (CommandFamily::EditBufferChanged)));
    EXPECT_EQ (rig.sent(), std::vector<Bytes> ({ cc (32, 1), Bytes { 0xc0, 1 } }));
}

TEST (HostParameters, HostAutomationRoundsHalvesToEvenAndSendsOnlyChanges)
{
    ProcessorRig rig;
    const int host = hostIndexOf (8);   // "Level 1", 0..127
    rig.forgetSent();

    // 0.5 * 127 = 63.5, which rounds to 64.
    rig.processor->setParameter (host, 0.5f);
    EXPECT_EQ (rig.model().getParameterValue (8), 64);   // 63.5 goes to 64
    const auto nrpn = ParameterTable::get().getNrpn (8);
    // The NRPN goes out as parameter number MSB (CC 99) and LSB (CC 98), then data MSB 0 (CC 6)
    // and data LSB 64 (CC 38).
    EXPECT_EQ (rig.sent(), std::vector<Bytes> ({ cc (99, nrpn >> 7), cc (98, nrpn & 127), cc (6, 0), cc (38, 64) }));

    rig.forgetSent();
    // Setting the value the model already holds sends nothing.
    rig.processor->setParameter (host, 0.5f);
    EXPECT_TRUE (rig.sent().empty());

    // 0.25 * 100 = 25 on a 0..100 range, with no rounding involved.
    rig.processor->setParameter (hostIndexOf (4), 0.25f);   // "Fine 1", 0..100: 25
    EXPECT_EQ (rig.model().getParameterValue (4), 25);
}

TEST (HostParameters, ValuesThatAreNoNumberChangeNothing)
{
    const float notNumbers[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity() };
    // One host index from each region: a part parameter, BPM, program, slider, latch, controller
    // 20, mod wheel, key 60 aftertouch, pitch bend and channel pressure.
    const int hosts[] = { hostIndexOf (8), hostIndexOf (256), 618, 619, 622, 624 + 20, 625, 752 + 60, 880, 881 };

    ProcessorRig rig;
    rig.forgetSent();
    rig.takeCommands();
    const auto editBuffer = rig.model().getEditBuffer();
    const int program = rig.model().getCurrentFlatProgram();

    for (int host : hosts)
    {
        const auto value = rig.processor->getParameter (host);
        const auto text = rig.processor->getParameterText (host);

        for (float x : notNumbers)
        {
            // NaN and both infinities must leave value and text as they were, and the checks after
            // the loop also require that no MIDI and no command results.
            rig.processor->setParameter (host, x);
            EXPECT_EQ (rig.processor->getParameter (host), value) << host;
            EXPECT_EQ (rig.processor->getParameterText (host), text) << host;
        }
    }

    EXPECT_EQ (rig.model().getEditBuffer(), editBuffer);
    EXPECT_EQ (rig.model().getCurrentFlatProgram(), program);
    EXPECT_TRUE (rig.sent().empty());
    EXPECT_TRUE (rig.takeCommands().isEmpty());
}

TEST (HostParameters, AHostValueBelowTheMinimumIsRaisedToIt)
{
    constexpr int bpm = 256;   // "BPM", 30..250
    ASSERT_EQ (ParameterTable::get().getMinimum (bpm), 30);
    ProcessorRig rig;
    rig.model().setParameterValue (bpm, 120);
    rig.forgetSent();

    // 0 * 250 = 0 lies under the minimum 30, so the model stores 30 and the synthesizer receives
    // 30.
    rig.processor->setParameter (hostIndexOf (bpm), 0.0f);
    EXPECT_EQ (rig.model().getParameterValue (bpm), 30);
    EXPECT_EQ (rig.processor->getParameterText (hostIndexOf (bpm)), "30 bpm");
    rig.settle();
    ASSERT_FALSE (rig.synth.getReceivedNrpn().empty());
    EXPECT_EQ (rig.synth.getReceivedNrpn().back().value, 30);

    // Above the minimum the mapping stays value = maximum * x.
    rig.processor->setParameter (hostIndexOf (bpm), 100.0f / 250.0f);
    EXPECT_EQ (rig.model().getParameterValue (bpm), 100);
}

TEST (HostParameters, RightWaveAutomationSendsItsOwnNrpn)
{
    ProcessorRig rig;
    rig.forgetSent();
    rig.model().setParameterValue (24, 0);

    // 1.0 * 11 = 11 lands in byte 24, and the synthesizer receives NRPN 6 rather than the number
    // of byte 20.
    rig.processor->setParameter (20, 1.0f);
    EXPECT_EQ (rig.model().getParameterValue (24), 11);
    rig.settle();
    const auto received = rig.synth.getReceivedNrpn();
    ASSERT_EQ (received.size(), 1u);
    EXPECT_EQ (received[0].number, 6);
    EXPECT_EQ (received[0].value, 11);
}

TEST (HostParameters, ControllersPitchBendAndPressure)
{
    ProcessorRig rig;
    rig.forgetSent();
    rig.takeCommands();

    // Volume already holds 100, so nothing is sent.
    rig.processor->setParameter (631, 100.0f / 127.0f);   // already 100
    EXPECT_TRUE (rig.sent().empty());

    rig.processor->setParameter (631, 0.0f);
    EXPECT_EQ (rig.sent(), std::vector<Bytes> ({ cc (7, 0) }));

    rig.forgetSent();
    // Full scale is 16383, sent as pitch bend with LSB 0x7f first and MSB 0x7f.
    rig.processor->setParameter (880, 1.0f);
    EXPECT_EQ (rig.sent(), std::vector<Bytes> ({ Bytes { 0xe0, 0x7f, 0x7f } }));
    EXPECT_TRUE (rig.takeCommands().contains (0x0E000000u + 16383u));

    rig.forgetSent();
    rig.processor->setParameter (625, 1.0f);
    rig.processor->setParameter (752 + 60, 1.0f);
    // Mod wheel sends CC 1 at 127 and key 60 sends polyphonic aftertouch at 127. Channel pressure
    // at 0.5 gives 63.5, which rounds to 64.
    rig.processor->setParameter (881, 0.5f);
    EXPECT_EQ (rig.sent(), std::vector<Bytes> ({ cc (1, 127), Bytes { 0xa0, 60, 127 }, Bytes { 0xd0, 64 } }));
    // The command code reports controller 1 at 127.
    EXPECT_TRUE (rig.takeCommands().contains (0x0B000000u + 128u + 127u));
    EXPECT_EQ (rig.processor->getParameterText (625), "127");
}

TEST (HostParameters, ScreenEditsOpenGesturesThatEndNowOrAfterTheTimer)
{
    ProcessorRig rig;
    const int host = hostIndexOf (76);   // "Air"
    rig.forgetSent();

    // With the third argument true, the begin and end gestures arrive together and the host gets
    // the one value 40 / 127.
    rig.processor->parameterChanged (76, 40, true, true, true);
    EXPECT_EQ (rig.host.events, std::vector<juce::String> ({ "begin " + juce::String (host), "end " + juce::String (host) }));
    ASSERT_EQ (rig.host.changes.size(), 1u);
    EXPECT_FLOAT_EQ (rig.host.changes[0].second, 40.0f / 127.0f);
    rig.settle();
    EXPECT_EQ (rig.synth.getReceivedNrpn().size(), 1u);

    rig.host.events.clear();
    // With the third argument false the gesture stays open, and a second edit does not begin
    // another one.
    rig.processor->parameterChanged (76, 41, false, true, true);
    rig.processor->parameterChanged (76, 42, false, true, true);
    EXPECT_EQ (rig.host.events, std::vector<juce::String> ({ "begin " + juce::String (host) }));

    // The timer ends the gesture 200 ms after the last edit.
    rig.runMessageLoopUntil ([&] { return rig.host.events.size() >= 2; });
    EXPECT_EQ (rig.host.events, std::vector<juce::String> ({ "begin " + juce::String (host), "end " + juce::String (host) }));
    EXPECT_TRUE (rig.takeCommands().contains (makeParameterChanged (76, 42)));
}

TEST (HostParameters, ChangesFromTheSynthesizerReachTheHostOnceAndAreNotEchoed)
{
    ProcessorRig rig;
    const int nrpn = ParameterTable::get().getNrpn (85);   // "LPF Freq"
    rig.forgetSent();
    rig.takeCommands();

    // A change turned on the synthesizer must update the model and reach the host exactly once.
    rig.synth.turnNrpn (nrpn, 100);
    rig.settle();
    rig.runMessageLoop();

    EXPECT_EQ (rig.model().getParameterValue (85), 100);
    ASSERT_EQ (rig.host.changes.size(), 1u);
    EXPECT_EQ (rig.host.changes[0].first, hostIndexOf (85));
    // LPF Freq runs 0..164, so 100 reads 100 / 164.
    EXPECT_FLOAT_EQ (rig.host.changes[0].second, 100.0f / 164.0f);

    int parameterChangedCodes = 0;
    for (auto code : rig.takeCommands())
        parameterChangedCodes += code == makeParameterChanged (85, 100) ? 1 : 0;
    EXPECT_EQ (parameterChangedCodes, 1);
    // Nothing is sent back to the synthesizer the value came from.
    EXPECT_TRUE (rig.sent().empty());
}

TEST (HostParameters, ProgramChangeFromTheSynthesizerTellsTheHost)
{
    ProcessorRig rig;
    rig.forgetSent();

    rig.synth.sendProgramChange (7);
    rig.settle();

    EXPECT_EQ (rig.model().getCurrentFlatProgram(), 7);
    // Program change 7 without bank select selects bank 0, program 7.
    EXPECT_EQ (rig.model().getEditBuffer(), rig.model().getSynthBankProgram (0, 7));
    ASSERT_FALSE (rig.host.changes.empty());
    EXPECT_EQ (rig.host.changes.back().first, 618);
    // The host is told at 7 / 791 on host 618.
    EXPECT_FLOAT_EQ (rig.host.changes.back().second, 7.0f / 791.0f);
    // The synthesizer hears bank select and program change for the same program.
    EXPECT_EQ (rig.sent(), std::vector<Bytes> ({ cc (32, 0), Bytes { 0xc0, 7 } }));
}

TEST (HostParameters, FactoryProgramShowsItsRightWaveAsHostParameter20)
{
    ProcessorRig rig;
    auto& model = rig.model();

    // A factory program whose right wave of oscillator 1 is not the usual 4.
    int found = -1;
    // Searches flat programs 396..791 (banks 4..7) for one whose byte 24 differs from 4, stopping
    // at the first match.
    for (int flat = 4 * 99; flat < 8 * 99 && found < 0; ++flat)
        if (model.synthBanks[flat / 99]->getProgramByte (flat % 99, 24) != 4)
            found = flat;

    if (found < 0)
        GTEST_SKIP() << "no factory program with another right wave in this build's factory image";

    model.selectProgram (found, false, false);
    const int rightWave = model.getParameterValue (24);
    EXPECT_EQ (rig.processor->getParameterText (20), ParDes::valueToText (15, rightWave));
    EXPECT_FLOAT_EQ (rig.processor->getParameter (20), (float) rightWave / 11.0f);

    rig.forgetSent();
    // Picks a wave different from the current one: 11 when it is 0, otherwise 0.
    const int newWave = rightWave == 0 ? 11 : 0;
    rig.processor->setParameter (20, (float) newWave / 11.0f);
    rig.settle();
    const auto received = rig.synth.getReceivedNrpn();
    ASSERT_EQ (received.size(), 1u);
    EXPECT_EQ (received[0].number, 6);
    EXPECT_EQ (received[0].value, newWave);
}

TEST (HostParameters, AValueAboveTheMaximumFromTheSynthesizerIsNotEchoed)
{
    ProcessorRig rig;
    const int nrpn = ParameterTable::get().getNrpn (85);   // "LPF Freq", 0..164
    rig.forgetSent();
    rig.takeCommands();

    // 200 exceeds the maximum 164, and the model keeps it as received.
    rig.synth.turnNrpn (nrpn, 200);
    rig.settle();
    rig.runMessageLoop();

    EXPECT_EQ (rig.model().getParameterValue (85), 200);
    ASSERT_EQ (rig.host.changes.size(), 1u);
    // The host side clamps it to 1.0 without writing the clamped value back, so no MIDI goes out
    // and only the one ParameterChanged is queued.
    EXPECT_EQ (rig.host.changes[0].second, 1.0f);
    EXPECT_EQ (rig.takeCommands(), juce::Array<CommandCode> (makeParameterChanged (85, 200)));
    EXPECT_TRUE (rig.sent().empty());
}

// Host automation of a touch slider: the controller goes out once, the host
// reads the value back, and the value the slider shows is left for the
// screen, which sees it differ on SlidersChanged and moves the slider.
TEST (HostParameters, AutomatedTouchSliderIsLeftForTheScreenToShow)
{
    ProcessorRig rig;
    rig.forgetSent();
    rig.takeCommands();

    rig.processor->setParameter (619, 1.0f);   // "Slider 1"
    rig.processor->setParameter (619, 1.0f);   // the same value again: nothing

    // Slider 1 at full scale goes out once as CC 14 at 127; the repeat sends nothing.
    EXPECT_EQ (rig.sent(), (std::vector<Bytes> { cc (14, 127) }));
    EXPECT_EQ (rig.processor->getParameter (619), 1.0f);
    EXPECT_EQ (rig.model().latestSlider1, 127);
    EXPECT_EQ (rig.model().slider1, 0) << "the screen moves the slider";
    EXPECT_TRUE (rig.takeCommands().contains (makeCommand (CommandFamily::SlidersChanged)));
}

// Automation far denser than the message thread applies it (a host
// rendering offline): of what the audio thread handed over since the last
// drain, only the edits that decide the end are applied and sent: the last
// value of each parameter, and nothing of the sound edited before a later
// program selection. A host program change keeps the edits before it
// (they may still merge on their way out, as the host's values do).
TEST (HostParameters, OfTheEditsHandedOverOnlyThoseThatDecideTheEndAreApplied)
{
    const int level = 8, fine = 4;   // "Level 1" 0..127, "Fine 1" 0..100
    const auto nrpnOf = [] (int parameter) { return ParameterTable::get().getNrpn (parameter); };

    struct Case
    {
        const char* name;
        bool selectsProgram;        // program 100 through the program number, between the two runs of values
        bool changesHostProgram;    // host program 7 instead, between them
    };

    const std::vector<Case> cases {
        { "values alone", false, false },
        { "a program selection between", true, false },
        { "a host program change between", false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorRig rig;
        rig.forgetSent();

        // The message thread waits here, so nothing is drained meanwhile.
        std::thread audio ([&] {
            for (int v = 0; v < 100; ++v)
                rig.processor->setParameter (hostIndexOf (level), (float) v / 127.0f);

            rig.processor->setParameter (hostIndexOf (fine), 0.25f);

            if (c.selectsProgram)
                rig.processor->setParameter (618, 100.0f / 791.0f);

            if (c.changesHostProgram)
                rig.processor->setCurrentProgram (7);

            for (int v = 100; v < 127; ++v)
                rig.processor->setParameter (hostIndexOf (level), (float) v / 127.0f);
        });
        audio.join();

        // 126 / 127 * 127 = 126 is the last level queued, so reaching it means the whole hand-over
        // was applied.
        ASSERT_TRUE (rig.runMessageLoopUntil ([&] { return rig.model().getParameterValue (level) == 126; }));
        rig.settle();

        std::vector<int> levels;
        bool fineSent = false;

        for (const auto& n : rig.synth.getReceivedNrpn())
        {
            if (n.number == nrpnOf (level))
                levels.push_back (n.value);

            fineSent = fineSent || n.number == nrpnOf (fine);
        }

        ASSERT_FALSE (levels.empty());
        EXPECT_EQ (levels.back(), 126);

        // A host program change may let an earlier level through before it, so only then can
        // several levels go out.
        if (! c.changesHostProgram)
            EXPECT_EQ (levels.size(), 1u) << "of a parameter's values only the last goes out";

        // Fine is dropped only when a program selection follows it.
        EXPECT_EQ (fineSent, ! c.selectsProgram) << "an edit the program selection replaces is left out";

        // Byte 8 of the synthesizer's edit buffer holds Level 1.
        EXPECT_EQ ((int) rig.synth.getEditBuffer()[(size_t) level], 126) << "the synthesizer ends on the last value";

        if (c.selectsProgram)
            EXPECT_EQ (rig.model().getCurrentFlatProgram(), 100);
    }
}
