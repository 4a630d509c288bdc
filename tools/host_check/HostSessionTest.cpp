// The plug-in as a VST3 host sees it: the built bundle loaded through JUCE's
// VST3 hosting (as host_check loads it). After a program change the host's
// parameter values are the sound's, a first start shows a real sound, and a
// reopened session brings back the sound being edited in every host order.
//
// The expected values come from the compiled-in factory image, which is
// what the program bank of a fresh instance holds.

#include "ParDes.h"
#include "PresetBankWrapper.h"
#include "SettingsFiles.h"
#include "VarnixAudioProcessor.h"
#include "Vst3Host.h"
#include "XErrorTolerance.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <limits>
#include <utility>

using namespace Vst3Host;

namespace
{
// The byte of host parameter h whose value text is `text`.
int byteWithText (int hostIndex, const juce::String& text)
{
    const int p = ParameterTable::get().getParameterForHostIndex (hostIndex);

    for (int byte = 0; byte <= ParameterTable::get().getMaximum (p); ++byte)
        if (ParDes::parameterValueText (p, byte) == text)
            return byte;

    return -1;
}

void selectProgram (juce::AudioPluginInstance& plugin, int program, bool byProgramParameter)
{
    if (! byProgramParameter)
        return plugin.setCurrentProgram (program);

    // As a host restoring its program parameter does.
    auto* programParameter = plugin.getParameters().getLast();
    ASSERT_EQ (programParameter->getName (64), "Program");
    programParameter->setValueNotifyingHost ((float) program / (float) (plugin.getNumPrograms() - 1));
}
}

class HostSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin = create();
        ASSERT_NE (plugin, nullptr) << "cannot load " << P12_VST3_BUNDLE;
        ASSERT_GE (plugin->getParameters().size(), numHostParameters);
        ASSERT_GE (fSharp2, 0);
        ASSERT_GE (g4, 0);
    }

    std::unique_ptr<juce::AudioPluginInstance> create()
    {
        auto instance = bundle.createPrepared();

        if (instance != nullptr)
            settle (*instance);

        return instance;
    }

    // The session the host saves while `program` is being edited.
    SessionBank savedWhileEditing (int program)
    {
        plugin->setCurrentProgram (program);
        settle (*plugin);
        return SessionBank (*plugin);
    }

    // Until the host holds every value of the sound being edited.
    static testing::AssertionResult settleUntilTheHostHoldsTheSound (juce::AudioPluginInstance& instance)
    {
        if (settleUntil (instance, [&] { return SessionBank (instance).hostHoldsTheSoundBeingEdited (instance); }))
            return testing::AssertionSuccess();

        return testing::AssertionFailure() << SessionBank (instance).valuesTheHostDoesNotHold (instance);
    }

    // Host parameter 0 ("A Pitch 1"), the program byte behind it, and that
    // byte's values of two notes, the edits the sessions below carry.
    static constexpr int pitch = 0;
    const int p0 = ParameterTable::get().getParameterForHostIndex (pitch);
    const int fSharp2 = byteWithText (pitch, "F#2"), g4 = byteWithText (pitch, "G4");

    Vst3Bundle bundle { P12_VST3_BUNDLE };
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

TEST_F (HostSession, AfterAProgramChangeTheHostReadsTheProgramsValues)
{
    plugin->setCurrentProgram (42);
    settle (*plugin);
    ASSERT_EQ (plugin->getCurrentProgram(), 42);

    // Host parameter 0 ("A Pitch 1") and every other program byte the host lists.
    for (int h = 0; h < programHostParameters; ++h)
        ASSERT_NEAR (hostParameter (*plugin, h).getValue(), expectedHostValue (h, 42), 1.0e-6f)
            << hostParameter (*plugin, h).getName (64);

    EXPECT_EQ (hostParameter (*plugin, 0).getCurrentValueAsText(),
               ParDes::parameterValueText (p0, freshProgramBank().getProgramByte (42, p0)));
}

// A first start without a start-up preset edits host program 0: the host
// lists the first factory sound under its name and shows its values, and the
// state it saves right after loading (JUCE's hosting does, as DAWs do)
// keeps that program as it is.
TEST_F (HostSession, AFirstStartShowsTheFirstProgramAndASaveRightAfterLoadingKeepsIt)
{
    EXPECT_EQ (plugin->getProgramName (0), freshProgramBank().getProgramName (0));
    EXPECT_EQ (plugin->getCurrentProgram(), 0);
    EXPECT_EQ (hostParameter (*plugin, 0).getCurrentValueAsText(),
               ParDes::parameterValueText (p0, freshProgramBank().getProgramByte (0, p0)));

    for (int h = 0; h < programHostParameters; ++h)
        ASSERT_NEAR (hostParameter (*plugin, h).getValue(), expectedHostValue (h, 0), 1.0e-6f)
            << hostParameter (*plugin, h).getName (64);

    SessionBank session (*plugin);
    ASSERT_TRUE (session.isValid());

    for (int p = 0; p < 1024; ++p)
        ASSERT_EQ (session.byte (0, p), freshProgramBank().getProgramByte (0, p)) << p;
}

// A host that chooses a program right after loading the plug-in and then
// hands back every value it read at load (hosts re-send their controls)
// hands back values it holds: program 42 keeps its sound, the host comes to
// show it, and a save keeps slot 42 as the factory program.
TEST_F (HostSession, AHostThatChoosesAProgramAtOnceAndHandsBackTheValuesItReadAtLoadKeepsTheProgramsSound)
{
    constexpr int program = 42;
    auto fresh = bundle.createPrepared();
    ASSERT_NE (fresh, nullptr);
    const auto readAtLoad = hostValues (*fresh);

    fresh->setCurrentProgram (program);

    for (int h = 0; h < programHostParameters; ++h)
        hostParameter (*fresh, h).setValueNotifyingHost (readAtLoad[(size_t) h]);

    settle (*fresh);
    EXPECT_TRUE (settleUntilTheHostHoldsTheSound (*fresh));
    EXPECT_EQ (fresh->getCurrentProgram(), program);

    for (int h = 0; h < programHostParameters; ++h)
        EXPECT_NEAR (hostParameter (*fresh, h).getValue(), expectedHostValue (h, program), 1.0e-6f)
            << hostParameter (*fresh, h).getName (64);

    SessionBank saved (*fresh);
    ASSERT_TRUE (saved.isValid());

    for (int p = 0; p < 1024; ++p)
        ASSERT_EQ (saved.byte (program, p), freshProgramBank().getProgramByte (program, p)) << p;
}

#if JUCE_LINUX
// The settings folder lies under HOME on Linux: a test that writes a
// start-up preset gives the plug-in a home of its own.
struct ScopedHome
{
    ScopedHome() : previous (std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : "")
    {
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHome()
    {
        setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("host-session-home", {}, false) };
    juce::String previous;
};

TEST_F (HostSession, WithAStartupPresetThePresetIsTheSound)
{
    ScopedHome home;
    auto program = freshProgramBank().getProgramBlock (5);
    program[(size_t) p0] = (char) fSharp2;
    juce::MemoryBlock preset;
    VarnixAudioProcessor::makeProgramStateChunk (program, preset);
    const auto file = SettingsFiles::getStartupPresetFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithData (preset.getData(), preset.getSize()));

    auto instance = create();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getProgramName (0), freshProgramBank().getProgramName (5));
    EXPECT_EQ (hostParameter (*instance, pitch).getCurrentValueAsText(), "F#2");
    EXPECT_EQ (hostParameter (*instance, pitch).getValue(), hostValueOfByte (pitch, fSharp2));
}
#endif

// A session saved while program 42 was edited ("A Pitch 1" made F#2) brings
// that sound back whether the host chose program 42 before restoring the
// state (Ardour sets its program parameter first) or after, by its program
// call or its program parameter; the host's value agrees with the sound.
TEST_F (HostSession, AReopenedSessionBringsBackTheSoundBeingEditedInEveryHostOrder)
{
    constexpr int program = 42;
    ASSERT_NE (freshProgramBank().getProgramByte (program, p0), fSharp2);

    plugin->setCurrentProgram (program);
    settle (*plugin);
    hostParameter (*plugin, pitch).setValueNotifyingHost (hostValueOfByte (pitch, fSharp2));
    settle (*plugin);
    ASSERT_EQ (hostParameter (*plugin, pitch).getCurrentValueAsText(), "F#2");

    juce::MemoryBlock session;
    plugin->getStateInformation (session);

    for (bool programFirst : { true, false })
    {
        for (bool byProgramParameter : { false, true })
        {
            SCOPED_TRACE (juce::String (programFirst ? "program, then state" : "state, then program")
                          + (byProgramParameter ? " (program parameter)" : " (program call)"));
            auto restored = create();
            ASSERT_NE (restored, nullptr);

            if (programFirst)
                selectProgram (*restored, program, byProgramParameter);

            restored->setStateInformation (session.getData(), (int) session.getSize());

            if (! programFirst)
                selectProgram (*restored, program, byProgramParameter);

            EXPECT_TRUE (settleUntilTheHostHoldsTheSound (*restored));
            EXPECT_EQ (restored->getCurrentProgram(), program);
            EXPECT_EQ (hostParameter (*restored, pitch).getCurrentValueAsText(), "F#2");
            EXPECT_EQ (hostParameter (*restored, pitch).getValue(), hostValueOfByte (pitch, fSharp2));

            // The next save keeps the edit.
            SessionBank saved (*restored);
            ASSERT_TRUE (saved.isValid());
            EXPECT_EQ (saved.byte (program, p0), fSharp2);
        }
    }
}

// The sound being edited is what the state's own part holds (a session of an
// earlier build may hold another program in its slot).
TEST_F (HostSession, AStateBringsBackItsOwnSoundBeingEdited)
{
    constexpr int program = 42;
    auto session = savedWhileEditing (program);
    ASSERT_TRUE (session.isValid());
    session.soundBeingEdited (p0) = (juce::uint8) fSharp2;

    auto restored = create();
    ASSERT_NE (restored, nullptr);
    restored->setCurrentProgram (7);
    session.restoreInto (*restored);

    EXPECT_TRUE (settleUntilTheHostHoldsTheSound (*restored));
    EXPECT_EQ (restored->getCurrentProgram(), program);
    EXPECT_EQ (hostParameter (*restored, pitch).getCurrentValueAsText(), "F#2");
}

// A state of the 99 programs alone (101,405 bytes, of an older or foreign
// source), or one naming no host program, keeps the host program chosen and
// makes its restored slot the sound being edited: the host reads the
// restored program's values, and the next save keeps that slot as restored
// instead of writing the sound edited before over it.
TEST_F (HostSession, AStateOfTheProgramsAloneMakesTheRestoredSlotTheSoundAndASaveKeepsIt)
{
    constexpr int program = 42;

    // The session's program 42 plays F#2.
    auto session = savedWhileEditing (program);
    ASSERT_TRUE (session.isValid());
    session.byte (program, p0) = (juce::uint8) fSharp2;
    session.soundBeingEdited (p0) = (juce::uint8) fSharp2;

    const struct { const char* name; size_t chunkSize; int hostProgramByte; } cases[] {
        { "the 99 programs alone", HostStateChunks::bankSlotsEnd, program },
        { "no host program (99)", 0, 99 },
        { "no host program (255)", 0, 255 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        session.hostProgram() = (juce::uint8) c.hostProgramByte;

        // The instance edits program 42 to G4 before the restore.
        auto restored = create();
        ASSERT_NE (restored, nullptr);
        restored->setCurrentProgram (program);
        settle (*restored);
        hostParameter (*restored, pitch).setValueNotifyingHost (hostValueOfByte (pitch, g4));
        ASSERT_TRUE (settleUntil (*restored, [&] { return hostParameter (*restored, pitch).getCurrentValueAsText() == "G4"; }));

        session.restoreInto (*restored, c.chunkSize);

        EXPECT_TRUE (settleUntil (*restored, [&] { return hostParameter (*restored, pitch).getCurrentValueAsText() == "F#2"; }));
        EXPECT_TRUE (settleUntilTheHostHoldsTheSound (*restored));
        EXPECT_EQ (restored->getCurrentProgram(), program);

        SessionBank saved (*restored);
        ASSERT_TRUE (saved.isValid());

        for (int slot = 0; slot < 99; ++slot)
            for (int p = 0; p < 1024; ++p)
                ASSERT_EQ (saved.byte (slot, p), session.byte (slot, p)) << "slot " << slot << ", byte " << p;
    }
}

// A ".fxb" in the standard preset-bank file wrapper, as older hosts saved a
// bank, handed to the plug-in as its state: read through the wrapper, it
// brings back the 99 programs with their names, the sound being edited and
// its host program. A wrapper that holds less than it announces, or no chunk
// of a plug-in's own data, changes nothing.
TEST_F (HostSession, APresetBankInTheStandardWrapperBringsBackItsProgramsWithTheirNames)
{
    constexpr int program = 17;
    auto session = savedWhileEditing (program);
    ASSERT_TRUE (session.isValid());

    const auto nameOf = [] (int slot) { return "Wrapped " + juce::String (slot + 1); };

    for (int slot = 0; slot < 99; ++slot)
        for (int i = 0; i < ProgramLayout::nameLength; ++i)
            session.byte (slot, ProgramLayout::nameOffset + i) = (juce::uint8) nameOf (slot).paddedRight (' ', ProgramLayout::nameLength)[i];

    for (int p = 0; p < 1024; ++p)
        session.soundBeingEdited (p) = session.byte (program, p);

    session.soundBeingEdited (p0) = session.byte (program, p0) = (juce::uint8) fSharp2;
    const juce::MemoryBlock chunk (session.bytes(), HostStateChunks::bankChunkSize);

    const struct { const char* name; juce::MemoryBlock file; bool loads; } cases[] {
        { "wrapped", PresetBankWrapper::wrap (chunk), true },
        { "announcing more than it holds", PresetBankWrapper::wrap (chunk, "FBCh", (juce::int64) chunk.getSize() + 1), false },
        { "parameter values, no chunk", PresetBankWrapper::wrap (chunk, "FxBk"), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto restored = create();
        ASSERT_NE (restored, nullptr);
        session.restoreWith (*restored, c.file);
        settle (*restored);

        if (c.loads)
        {
            for (int slot = 0; slot < 99; ++slot)
                ASSERT_EQ (restored->getProgramName (slot), nameOf (slot)) << slot;

            EXPECT_EQ (restored->getCurrentProgram(), program);
            EXPECT_TRUE (settleUntil (*restored, [&] { return hostParameter (*restored, pitch).getCurrentValueAsText() == "F#2"; }));
        }
        else
        {
            for (int slot = 0; slot < 99; ++slot)
                ASSERT_EQ (restored->getProgramName (slot), freshProgramBank().getProgramName (slot)) << slot;

            EXPECT_EQ (restored->getCurrentProgram(), 0);
        }
    }
}

TEST_F (HostSession, AHostThatPlaysAroundThenRestoresASessionSeesEveryValueAsSaved)
{
    const AttachedEditor editor (*plugin);
    juce::Random random (20240612);
    const auto playAround = [&] (int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            if (random.nextInt (4) == 0)
                plugin->setCurrentProgram (random.nextInt (99));
            else
                hostParameter (*plugin, random.nextInt (programHostParameters)).setValueNotifyingHost (random.nextFloat());

            if (i % 8 == 0)
                settle (*plugin);
        }

        ASSERT_TRUE (settleUntilTheHostHoldsTheSound (*plugin));
    };

    playAround (60);
    const int savedProgram = plugin->getCurrentProgram();
    juce::MemoryBlock session;
    plugin->getStateInformation (session);
    const auto savedValues = hostValues (*plugin);

    playAround (60);

    if (plugin->getCurrentProgram() == savedProgram)
    {
        plugin->setCurrentProgram ((savedProgram + 1) % 99);
        settle (*plugin);
    }

    plugin->setStateInformation (session.getData(), (int) session.getSize());
    plugin->setCurrentProgram (savedProgram);
    ASSERT_TRUE (settleUntilTheHostHoldsTheSound (*plugin));

    // The same parameter values: a value the host set itself reads back as
    // the step of the parameter's range it stands for.
    const auto values = hostValues (*plugin);

    for (int h = 0; h < programHostParameters; ++h)
        EXPECT_EQ (step (h, values[(size_t) h]), step (h, savedValues[(size_t) h])) << hostParameter (*plugin, h).getName (64);
}

// A host that bypasses the plug-in still hands its automation over, in
// bypassed blocks: a value that goes from a baseline to a bump and back ends
// on the baseline, in the sound and in what the host holds.
TEST_F (HostSession, AutomationBackToItsBaselineWhileTheHostBypassesThePlugInEndsOnIt)
{
    constexpr int lpfFreq = 85, baseline = 24, bump = 108;   // "LPF Freq" 0..164
    const int h = ParameterTable::get().getHostIndex (lpfFreq);
    ASSERT_NE ((int) SessionBank (*plugin).soundBeingEdited (lpfFreq), baseline);

    juce::AudioBuffer<float> audio (2, Vst3Bundle::blockSize);
    juce::MidiBuffer midi;
    const auto bypassedBlock = [&] {
        audio.clear();
        plugin->processBlockBypassed (audio, midi);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    };

    for (const int value : { baseline, bump, baseline })
    {
        hostParameter (*plugin, h).setValueNotifyingHost (hostValueOfByte (h, value));
        bypassedBlock();
        bypassedBlock();
    }

    const auto endsOnTheBaseline = [&] {
        SessionBank bank (*plugin);
        return bank.isValid() && bank.soundBeingEdited (lpfFreq) == baseline && bank.holds (*plugin, h);
    };
    const auto end = juce::Time::getMillisecondCounter() + 30000;

    while (! endsOnTheBaseline() && juce::Time::getMillisecondCounter() < end)
        bypassedBlock();

    SessionBank bank (*plugin);
    ASSERT_TRUE (bank.isValid());
    EXPECT_EQ ((int) bank.soundBeingEdited (lpfFreq), baseline);
    EXPECT_EQ (hostParameter (*plugin, h).getValue(), hostValueOfByte (h, baseline));
}

// The host hands every value it was told back to the plug-in in its next
// block. A stored byte the host cannot represent (above the maximum, below a
// positive minimum) comes back as another value: that echo must leave the
// sound alone, while the host's own edits of such a parameter still work.
TEST_F (HostSession, TheHostsEchoOfAByteOutsideTheRangeLeavesTheSoundAlone)
{
    constexpr int program = 42, lpfFreq = 85, bpm = 256;   // "LPF Freq" 0..164, "BPM" 30..250
    const auto& table = ParameterTable::get();
    const int lpfHost = table.getHostIndex (lpfFreq), bpmHost = table.getHostIndex (bpm);

    {
        SessionBank bank (*plugin);
        ASSERT_TRUE (bank.isValid());
        bank.byte (program, lpfFreq) = 200;
        bank.byte (program, bpm) = 0;
        bank.restoreInto (*plugin);
    }

    settle (*plugin);
    plugin->setCurrentProgram (program);

    // The refresh, then the host's echo in the blocks; on a loaded machine
    // the refresh may come late, and the host edits only what it shows.
    ASSERT_TRUE (settleUntilTheHostHoldsTheSound (*plugin));
    settle (*plugin);

    EXPECT_EQ (hostParameter (*plugin, lpfHost).getValue(), 1.0f);
    EXPECT_EQ (hostParameter (*plugin, bpmHost).getValue(), 0.0f);
    EXPECT_EQ (hostParameter (*plugin, lpfHost).getCurrentValueAsText(), ParDes::parameterValueText (lpfFreq, 200));

    {
        SessionBank bank (*plugin);   // the sound being edited goes into its slot
        ASSERT_TRUE (bank.isValid());
        EXPECT_EQ (bank.byte (program, lpfFreq), 200);
        EXPECT_EQ (bank.byte (program, bpm), 0);
    }

    hostParameter (*plugin, lpfHost).setValueNotifyingHost (0.5f);
    hostParameter (*plugin, bpmHost).setValueNotifyingHost (0.5f);
    settle (*plugin);

    SessionBank edited (*plugin);
    ASSERT_TRUE (edited.isValid());
    EXPECT_EQ (edited.byte (program, lpfFreq), 82);
    EXPECT_EQ (edited.byte (program, bpm), 125);
}

// A host value beyond the parameter's range (here ±infinity) reaches the
// plug-in as the range's end: JUCE's VST3 wrapper clamps it on its way in,
// and what is no number when it comes again in a block changes nothing.
TEST_F (HostSession, AHostValueOfPlusOrMinusInfinityIsTheRangesEnd)
{
    constexpr int lpfFreq = 85;   // "LPF Freq" 0..164
    const int h = ParameterTable::get().getHostIndex (lpfFreq);

    for (const auto [value, byte] : { std::pair<float, int> { std::numeric_limits<float>::infinity(), 164 },
                                      std::pair<float, int> { -std::numeric_limits<float>::infinity(), 0 } })
    {
        SCOPED_TRACE (value);
        hostParameter (*plugin, h).setValueNotifyingHost (value);
        settle (*plugin);

        EXPECT_EQ (hostParameter (*plugin, h).getCurrentValueAsText(), ParDes::parameterValueText (lpfFreq, byte));
        SessionBank saved (*plugin);
        ASSERT_TRUE (saved.isValid());
        EXPECT_EQ (saved.soundBeingEdited (lpfFreq), byte);
    }
}

// A host that loads the plug-in and asks whether it has an editor (JUCE's
// VST3 hosting opens the editor's view to answer) writes no file: a saved
// window geometry, the settings and the ports stay as they were, untouched.
// The test has a settings folder of its own (the other host tests run beside
// it in the shared one): the plug-in finds it through HOME.
TEST_F (HostSession, LoadingItAndAskingForItsEditorWritesNoFile)
{
   #if JUCE_LINUX
    plugin.reset();
    const ScopedHome home;
    plugin = create();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());
    plugin.reset();
   #else
    GTEST_SKIP() << "the settings folder is found through HOME on Linux only";
   #endif

    // A first start writes nothing.
    const auto folder = SettingsFiles::getSettingsFolder();
    EXPECT_FALSE (folder.exists());
    ASSERT_TRUE (folder.createDirectory());

    // The files as a session that changed them left them: the settings, the
    // ports, and a window at 130 % (a scale a float holds just below 1.3)
    // whose keyboard panel was dragged up over the page (a new window puts
    // it back under it).
    auto settingsBytes = SettingsFiles::AppSettings::defaults();
    settingsBytes[6] = 2;
    ASSERT_TRUE (folder.getChildFile ("ph12plugstV2.dat").replaceWithData (settingsBytes.getData(), settingsBytes.getSize()));
    ASSERT_TRUE (folder.getChildFile ("pro12plports.dat").replaceWithText ("In\x0fOut\x10NONE\x11" "0\x12"));
    juce::MemoryBlock geometry (100, true);
    const int values[] { 0, 0, 1100, 1074, 0, 0, 1100, 902, 0, 640, 1100, 172, 1300, 1000 };

    for (size_t i = 0; i < std::size (values); ++i)
    {
        geometry[2 * i] = (char) (values[i] >> 8);
        geometry[2 * i + 1] = (char) (values[i] & 0xff);
    }

    ASSERT_TRUE (folder.getChildFile ("pro12ltwh.dat").replaceWithData (geometry.getData(), geometry.getSize()));

    const juce::Time longAgo (2001, 0, 1, 12, 0);
    const auto files = folder.findChildFiles (juce::File::findFiles, false);
    ASSERT_GE (files.size(), 3);

    for (const auto& f : files)
        ASSERT_TRUE (f.setLastModificationTime (longAgo)) << f.getFullPathName();

    plugin = create();
    ASSERT_NE (plugin, nullptr);
    EXPECT_TRUE (plugin->hasEditor());
    Vst3Host::settle (*plugin);
    plugin.reset();

    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), files.size());

    for (const auto& f : files)
        EXPECT_EQ (f.getLastModificationTime(), longAgo) << f.getFileName() << " was written";

    juce::MemoryBlock after;
    folder.getChildFile ("pro12ltwh.dat").loadFileAsData (after);
    EXPECT_EQ (after, geometry);
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    // A DAW handles X errors itself; JUCE installs its ignoring handler only
    // in a stand-alone application, so without this a harmless error of the
    // plug-in's window (a window-manager property set on a display whose
    // window manager came late) would end the whole run.
    XErrorTolerance::install();
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
