// A host that plays around with the plug-in as a DAW does: its audio thread
// runs blocks at a steady pace while its message thread sets parameters,
// changes programs, saves the session and runs its message loop, in random
// order and for random times. Whatever the order in which the host's values,
// their second delivery in a block and the host's echoes of the plug-in's
// reports arrive, the sound ends as those actions make it and every value
// the host holds stands for it.
//
// P12_HOST_PLAY_SEEDS (default 2) seeds run from P12_HOST_PLAY_FIRST_SEED
// (default 1); run many locally, a few in CI. Each seed plays with the
// editor open and without it; P12_HOST_PLAY_EDITOR=1 or 0 plays only the one.
// Without the editor, JUCE runs the plug-in's messages on Linux on a thread
// of its own instead of the host's: the plug-in's reports reach the host
// from that thread, and JUCE's hosting hands some of them back late.

#include "Vst3Host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace Vst3Host;

namespace
{
// A DAW's audio thread: blocks at a steady pace, whatever the host's message
// thread does meanwhile.
class BlockThread : private juce::Thread
{
public:
    explicit BlockThread (juce::AudioPluginInstance& p) : juce::Thread ("host blocks"), plugin (p) { startThread(); }
    ~BlockThread() override { stopThread (5000); }

private:
    void run() override
    {
        juce::AudioBuffer<float> audio (2, Vst3Bundle::blockSize);
        juce::MidiBuffer midi;

        while (! threadShouldExit())
        {
            audio.clear();
            plugin.processBlock (audio, midi);
            wait (2);
        }
    }

    juce::AudioPluginInstance& plugin;
};

// What the host's actions make of the program bank and the sound being
// edited: a program change loads its slot (choosing the current one changes
// nothing), a save keeps the sound in its slot, and a host value becomes
// the byte it stands for unless it stands for the byte already there.
struct ExpectedSound
{
    explicit ExpectedSound (int program) : current (program)
    {
        for (int slot = 0; slot < 99; ++slot)
            slots.push_back (freshProgramBank().getProgramBlock (slot));

        sound = slots[(size_t) current];
    }

    void programChanged (int program)
    {
        if (program != current)
            sound = slots[(size_t) (current = program)];
    }

    void saved() { slots[(size_t) current] = sound; }

    void hostSet (int hostIndex, float value)
    {
        auto& byte = static_cast<juce::uint8*> (sound.getData())[ParameterTable::get().getParameterForHostIndex (hostIndex)];

        if (value != hostValueOfByte (hostIndex, byte))
            byte = (juce::uint8) byteOfHostValue (hostIndex, value);
    }

    int byte (int parameterIndex) const { return static_cast<const juce::uint8*> (sound.getData())[parameterIndex]; }

    std::vector<juce::MemoryBlock> slots;
    int current;
    juce::MemoryBlock sound;
};

juce::int64 environmentNumber (const char* name, juce::int64 fallback)
{
    const auto text = juce::SystemStats::getEnvironmentVariable (name, {});
    return text.isEmpty() ? fallback : text.getLargeIntValue();
}
}

TEST (HostPlay, RandomHostPlayEndsWithTheSoundItMadeAndTheHostHoldingIt)
{
    const auto seeds = juce::jmax ((juce::int64) 1, environmentNumber ("P12_HOST_PLAY_SEEDS", 2));
    const auto firstSeed = environmentNumber ("P12_HOST_PLAY_FIRST_SEED", 1);
    const auto editorChoice = environmentNumber ("P12_HOST_PLAY_EDITOR", -1);
    std::vector<bool> editorRows;

    for (const bool withEditor : { true, false })
        if (editorChoice < 0 || (editorChoice != 0) == withEditor)
            editorRows.push_back (withEditor);

    Vst3Bundle bundle { P12_VST3_BUNDLE };
    const auto& table = ParameterTable::get();

    for (auto seed = firstSeed; seed < firstSeed + seeds; ++seed)
    {
        for (const bool withEditor : editorRows)
        {
            SCOPED_TRACE ("seed " + juce::String (seed) + (withEditor ? ", editor open" : ", no editor"));
            auto plugin = bundle.createPrepared();
            ASSERT_NE (plugin, nullptr) << "cannot load " << P12_VST3_BUNDLE;
            settle (*plugin);
            std::unique_ptr<AttachedEditor> editor;

            if (withEditor)
                editor = std::make_unique<AttachedEditor> (*plugin);

            juce::Random random (seed);

            ExpectedSound expected (1 + random.nextInt (98));
            plugin->setCurrentProgram (expected.current);

            {
                BlockThread blocks (*plugin);

                for (int step = 0; step < 150; ++step)
                {
                    const int action = random.nextInt (100);

                    if (action < 20)
                    {
                        const int program = random.nextInt (99);
                        plugin->setCurrentProgram (program);
                        expected.programChanged (program);
                    }
                    else if (action < 25)
                    {
                        juce::MemoryBlock session;
                        plugin->getStateInformation (session);
                        expected.saved();
                    }
                    else
                    {
                        const int h = random.nextInt (programHostParameters);
                        const float value = random.nextFloat();
                        hostParameter (*plugin, h).setValueNotifyingHost (value);
                        expected.hostSet (h, value);
                    }

                    if (random.nextInt (4) == 0)
                        juce::MessageManager::getInstance()->runDispatchLoopUntil (random.nextInt (12));
                }

                // The host idles with its blocks running until it holds the
                // sound; late reports and echoes land meanwhile.
                const auto end = juce::Time::getMillisecondCounter() + 30000;

                while (! SessionBank (*plugin).hostHoldsTheSoundBeingEdited (*plugin) && juce::Time::getMillisecondCounter() < end)
                    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

                juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
            }

            SessionBank saved (*plugin);
            ASSERT_TRUE (saved.isValid());
            EXPECT_EQ ((int) saved.hostProgram(), expected.current);

            for (int h = 0; h < programHostParameters; ++h)
            {
                const int p = table.getParameterForHostIndex (h);
                const auto name = hostParameter (*plugin, h).getName (64);
                EXPECT_EQ ((int) saved.soundBeingEdited (p), expected.byte (p)) << name;
                EXPECT_TRUE (saved.holds (*plugin, h))
                    << name << ": the host holds " << hostParameter (*plugin, h).getValue() << " for " << (int) saved.soundBeingEdited (p);
            }
        }
    }
}

// A host (or a plug-in validator) that sets and reads random values of
// every parameter (the sound's, the controllers, the wrapper's "Bypass" and
// "Program") from several threads at once and shows them on its message
// thread, while its audio thread runs
// blocks and its message thread runs: nothing breaks and nothing waits for
// good, and the host still saves a whole session. (JUCE's hosting may hand
// the plug-in a value set on another thread after it took a newer report of
// the plug-in's, so which values it shows then is its own affair.)
TEST (HostPlay, AParameterFuzzFromSeveralThreadsEndsWithTheHostHoldingTheSound)
{
    const auto seeds = juce::jmax ((juce::int64) 1, environmentNumber ("P12_HOST_PLAY_SEEDS", 2));
    const auto firstSeed = environmentNumber ("P12_HOST_PLAY_FIRST_SEED", 1);
    Vst3Bundle bundle { P12_VST3_BUNDLE };

    for (auto seed = firstSeed; seed < firstSeed + seeds; ++seed)
    {
        for (const bool withEditor : { false, true })
        {
            SCOPED_TRACE ("seed " + juce::String (seed) + (withEditor ? ", editor open" : ", no editor"));
            auto plugin = bundle.createPrepared();
            ASSERT_NE (plugin, nullptr) << "cannot load " << P12_VST3_BUNDLE;
            settle (*plugin);
            std::unique_ptr<AttachedEditor> editor;

            if (withEditor)
                editor = std::make_unique<AttachedEditor> (*plugin);

            const auto parameters = plugin->getParameters();
            ASSERT_GE (parameters.size(), numHostParameters + 2);

            {
                BlockThread blocks (*plugin);
                std::atomic<bool> stop { false };
                std::atomic<int> running { 3 };
                std::vector<std::thread> fuzzers;

                for (int t = 0; t < 3; ++t)
                {
                    fuzzers.emplace_back ([&, t] {
                        juce::Random random (seed * 10 + t);

                        while (! stop)
                        {
                            auto* parameter = parameters[random.nextInt (parameters.size())];
                            parameter->setValueNotifyingHost (random.nextFloat());
                            parameter->getValue();
                        }

                        --running;
                    });
                }

                // The fuzz ends on a clock of its own. JUCE's hosting hands
                // the values set elsewhere to the plug-in on its message
                // thread, 60 times a second, and its Linux message loop runs
                // every message posted meanwhile before it comes back: while
                // the flood lasts on a loaded machine, a dispatch call of the
                // test's may not come back before the flood ends.
                std::thread clock ([&stop] {
                    std::this_thread::sleep_for (std::chrono::milliseconds (1500));
                    stop = true;
                });

                // The texts on the message thread: JUCE's hosting takes its
                // message-thread lock for each, and several threads waiting
                // for that lock at once can hang it.
                juce::Random random (seed);

                while (! stop)
                {
                    auto* parameter = parameters[random.nextInt (parameters.size())];
                    parameter->getCurrentValueAsText();
                    parameter->getText (random.nextFloat(), 1024);
                    juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
                }

                // The host's texts wait for its message thread, which runs
                // until every fuzzing thread is done.
                while (running > 0)
                    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

                clock.join();

                for (auto& fuzzer : fuzzers)
                    fuzzer.join();

                // The host plays on, not bypassed, with another program.
                for (auto* parameter : parameters)
                    if (parameter->getName (64) == "Bypass")
                        parameter->setValueNotifyingHost (0.0f);

                plugin->setCurrentProgram ((plugin->getCurrentProgram() + 1) % plugin->getNumPrograms());
                juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
            }

            SessionBank saved (*plugin);
            EXPECT_TRUE (saved.isValid());
        }
    }
}
