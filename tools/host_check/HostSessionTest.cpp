// The plug-in as a VST3 host sees it: the built bundle loaded through JUCE's
// VST3 hosting (as host_check loads it). After a program change the host's
// parameter values are the sound's, and a saved session keeps the sound
// being edited.
//
// The expected values come from the compiled-in factory image, which is
// what the program bank of a fresh instance holds.

#include "BankFolder.h"
#include "HostStateChunks.h"
#include "ParDes.h"
#include "ParameterTable.h"
#include "SettingsFiles.h"
#include "Vst3Bundle.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr int numHostParameters = 882;

struct Vst3Host
{
    std::unique_ptr<juce::AudioPluginInstance> create()
    {
        auto plugin = bundle.createPrepared();

        if (plugin != nullptr)
            settle (*plugin);

        return plugin;
    }

    // What a host does between the user's actions: its message loop runs and
    // blocks are processed (changes reach the plug-in's processor in blocks).
    static void settle (juce::AudioPluginInstance& plugin)
    {
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;

        for (int i = 0; i < 6; ++i)
        {
            audio.clear();
            plugin.processBlock (audio, midi);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
        }
    }

    Vst3Bundle bundle { P12_VST3_BUNDLE };
};

juce::AudioProcessorParameter& hostParameter (juce::AudioPluginInstance& plugin, int hostIndex)
{
    return *plugin.getParameters()[hostIndex];
}

// The program bank of a fresh instance: factory bank 1 of the compiled-in image.
const Bank_Program& freshProgramBank()
{
    static const auto bank = [] {
        auto b = std::make_unique<Bank_Program> ("Program Bank");
        BankFolder::loadFactoryBank (*b, 0);
        return b;
    }();
    return *bank;
}

// The value the host should read for host parameter h while program
// `program` of a fresh program bank is being edited.
float expectedHostValue (int hostIndex, int program)
{
    const auto& table = ParameterTable::get();
    const int p = table.getParameterForHostIndex (hostIndex);
    const int stored = freshProgramBank().getProgramByte (program, p);
    const int minimum = table.getMinimum (p), maximum = table.getMaximum (p);

    if (minimum < 0)
        return (float) (table.storedToValue (p, stored) - minimum) / (float) (maximum - minimum);

    return juce::jlimit (0.0f, 1.0f, (float) stored / (float) maximum);
}

// The step of the parameter's range a host value stands for.
int step (int hostIndex, float value)
{
    const auto& table = ParameterTable::get();
    const int p = table.getParameterForHostIndex (hostIndex);
    const int range = table.getMaximum (p) - juce::jmin (0, table.getMinimum (p));
    return (int) std::nearbyint ((float) range * value);
}

// The host's session as the plug-in wrote it: the bank chunk lies in the
// plug-in's own part of the state (after the wrapper's framing).
struct SessionBank
{
    explicit SessionBank (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock session;
        plugin.getStateInformation (session);
        xml = juce::AudioProcessor::getXmlFromBinary (session.getData(), (int) session.getSize());

        if (auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr)
            state.fromBase64Encoding (component->getAllSubText());

        const auto* begin = static_cast<const char*> (state.getData());
        const auto* end = begin + state.getSize();
        const auto* header = HostStateChunks::bankHeader;
        const auto* found = std::search (begin, end, header, header + std::strlen (header));

        if (found != end && (size_t) (end - found) >= HostStateChunks::bankChunkSize)
            slots = (size_t) (found - begin) + HostStateChunks::bankHeaderSize;
    }

    bool isValid() const { return slots != 0; }
    juce::uint8& byte (int slot, int parameterIndex) { return static_cast<juce::uint8*> (state.getData())[slots + (size_t) slot * 1024 + (size_t) parameterIndex]; }

    void restoreInto (juce::AudioPluginInstance& plugin)
    {
        auto* component = xml->getChildByName ("IComponent");
        component->deleteAllTextElements();
        component->addTextElement (state.toBase64Encoding());

        juce::MemoryBlock session;
        juce::AudioProcessor::copyXmlToBinary (*xml, session);
        plugin.setStateInformation (session.getData(), (int) session.getSize());
    }

    std::unique_ptr<juce::XmlElement> xml;
    juce::MemoryBlock state;
    size_t slots = 0;
};

std::vector<float> hostValues (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;

    for (int h = 0; h < numHostParameters; ++h)
        values.push_back (hostParameter (plugin, h).getValue());

    return values;
}
}

class HostSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin = host.create();
        ASSERT_NE (plugin, nullptr) << "cannot load " << P12_VST3_BUNDLE;
        ASSERT_GE (plugin->getParameters().size(), numHostParameters);
    }

    Vst3Host host;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

TEST_F (HostSession, AfterAProgramChangeTheHostReadsTheProgramsValues)
{
    plugin->setCurrentProgram (42);
    Vst3Host::settle (*plugin);
    ASSERT_EQ (plugin->getCurrentProgram(), 42);

    // Host parameter 0 ("A Pitch 1") and every other program byte the host lists.
    for (int h = 0; h < 618; ++h)
        ASSERT_NEAR (hostParameter (*plugin, h).getValue(), expectedHostValue (h, 42), 1.0e-6f)
            << hostParameter (*plugin, h).getName (64);

    const int p0 = ParameterTable::get().getParameterForHostIndex (0);
    EXPECT_EQ (hostParameter (*plugin, 0).getCurrentValueAsText(),
               ParDes::parameterValueText (p0, freshProgramBank().getProgramByte (42, p0)));
}

TEST_F (HostSession, ASavedSessionKeepsTheSoundBeingEdited)
{
    constexpr int program = 42, pitch = 0;
    plugin->setCurrentProgram (program);
    Vst3Host::settle (*plugin);

    // The host edits "A Pitch 1" to another value than the program's.
    const float edited = expectedHostValue (pitch, program) < 0.5f ? 0.75f : 0.25f;
    hostParameter (*plugin, pitch).setValueNotifyingHost (edited);
    Vst3Host::settle (*plugin);
    const auto editedValue = hostParameter (*plugin, pitch).getValue();
    const auto editedText = hostParameter (*plugin, pitch).getCurrentValueAsText();

    juce::MemoryBlock session;
    plugin->getStateInformation (session);

    // Restored into a new instance, then the host selects the program: by
    // its own call, or by restoring its program parameter.
    for (bool byProgramParameter : { false, true })
    {
        auto restored = host.create();
        ASSERT_NE (restored, nullptr);
        restored->setStateInformation (session.getData(), (int) session.getSize());
        Vst3Host::settle (*restored);

        if (byProgramParameter)
        {
            auto* programParameter = restored->getParameters().getLast();
            ASSERT_EQ (programParameter->getName (64), "Program");
            programParameter->setValueNotifyingHost ((float) program / (float) (restored->getNumPrograms() - 1));
        }
        else
        {
            restored->setCurrentProgram (program);
        }

        Vst3Host::settle (*restored);
        EXPECT_NEAR (hostParameter (*restored, pitch).getValue(), editedValue, 1.0e-6f) << byProgramParameter;
        EXPECT_EQ (hostParameter (*restored, pitch).getCurrentValueAsText(), editedText) << byProgramParameter;
    }
}

TEST_F (HostSession, AHostThatPlaysAroundThenRestoresASessionSeesEveryValueAsSaved)
{
    juce::Random random (20240612);
    const auto playAround = [&] (int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            if (random.nextInt (4) == 0)
                plugin->setCurrentProgram (random.nextInt (99));
            else
                hostParameter (*plugin, random.nextInt (618)).setValueNotifyingHost (random.nextFloat());

            if (i % 8 == 0)
                Vst3Host::settle (*plugin);
        }

        Vst3Host::settle (*plugin);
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
        Vst3Host::settle (*plugin);
    }

    plugin->setStateInformation (session.getData(), (int) session.getSize());
    plugin->setCurrentProgram (savedProgram);
    Vst3Host::settle (*plugin);

    // The same parameter values: a value the host set itself reads back as
    // the step of the parameter's range it stands for.
    const auto values = hostValues (*plugin);

    for (int h = 0; h < 618; ++h)
        EXPECT_EQ (step (h, values[(size_t) h]), step (h, savedValues[(size_t) h])) << hostParameter (*plugin, h).getName (64);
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

    Vst3Host::settle (*plugin);
    plugin->setCurrentProgram (program);
    Vst3Host::settle (*plugin);   // the refresh, then the host's echo in the blocks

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
    Vst3Host::settle (*plugin);

    SessionBank edited (*plugin);
    ASSERT_TRUE (edited.isValid());
    EXPECT_EQ (edited.byte (program, lpfFreq), 82);
    EXPECT_EQ (edited.byte (program, bpm), 125);
}

#if JUCE_LINUX
// HOME, where the plug-in finds its settings folder, is a fresh folder while
// this lives.
struct ScopedHome
{
    ScopedHome()
    {
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHome()
    {
        ::setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    const juce::String previous { std::getenv ("HOME") };
    const juce::File folder { juce::File::createTempFile ("home") };
};
#endif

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
    plugin = host.create();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());
    plugin.reset();
   #else
    GTEST_SKIP() << "the settings folder is found through HOME on Linux only";
   #endif

    // What a saved session left beside the files of the first start: a
    // window at 130 % (a scale a float holds just below 1.3) whose keyboard
    // panel was dragged up over the page (a new window puts it back under it).
    const auto folder = SettingsFiles::getSettingsFolder();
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

    plugin = host.create();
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
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
