#include "LoopbackMidi.h"
#include "HostParameters.h"
#include "ParameterTable.h"
#include "SimulatedProphet12.h"
#include "TempSettingsFolder.h"
#include "VarnixAudioProcessor.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

// The three threads that run the plug-in's code, at once: the host's audio
// thread automating parameters and running blocks, the MIDI input thread
// delivering the synthesizer's changes, dumps and program changes, and the
// message thread draining the queues and making screen edits. Run under
// ThreadSanitizer in CI, where it must report nothing.
TEST (Threads, AudioMidiAndMessageThreadsAtOnce)
{
    TempSettingsFolder settings;
    LoopbackMidi midi;
    ScopedLoopbackMidi useLoopback { midi };
    SimulatedProphet12 synth { midi };
    auto processor = std::make_unique<VarnixAudioProcessor>();
    auto& model = processor->model;
    model.selectInputPort (model.findInputPort (synth.fromSynth));
    model.selectOutputPort (model.findOutputPort (synth.toSynth));

    const auto& table = ParameterTable::get();
    std::atomic<bool> stop { false };
    processor->setPlayConfigDetails (2, 2, 44100.0, 256);
    processor->prepareToPlay (44100.0, 256);

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer hostMidi;
        hostMidi.ensureSize (4096);
        const int automated[] = { table.getHostIndex (85), table.getHostIndex (8), 618, 619, 622, 625, 880 };
        float x = 0.0f;

        while (! stop)
        {
            for (int host : automated)
                processor->setParameter (host, x);

            x = x >= 1.0f ? 0.0f : x + 0.013f;
            buffer.clear();
            processor->processBlock (buffer, hostMidi);
            processor->getParameterText (table.getHostIndex (85));
            std::this_thread::yield();
        }
    });

    std::thread synthesizer ([&] {
        for (int i = 0; ! stop; ++i)
        {
            synth.turnNrpn (table.getNrpn (76), i % 128);
            synth.sendModWheel (i % 128);

            if (i % 16 == 0)
                synth.sendProgramChange (i % 99);

            if (i % 64 == 0)
                synth.sendRaw (SimulatedProphet12::makeProgramDump (0x2b, 1, i % 99, SimulatedProphet12::makeProgram (1, i % 99)));

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    juce::Array<CommandCode> codes;
    const auto end = juce::Time::getMillisecondCounter() + 1500;

    for (int i = 0; juce::Time::getMillisecondCounter() < end; ++i)
    {
        processor->parameterChanged (77, i % 128, (i % 2) == 0, true, true);
        processor->parameterChanged (1025, i % 128, true, true, true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        model.takeCommands (codes);
        codes.clearQuick();
        processor->getCurrentProgram();
    }

    stop = true;
    audio.join();
    synthesizer.join();
    ASSERT_TRUE (midi.waitUntilQuiet());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    processor->releaseResources();
    processor.reset();
}

// Each instance's poll brings the edits its host hands over on another
// thread to the model, whichever instances came before it or stay beside it.
// The instances share one ticking thread: a second one starts none (and its
// unload has none to wait for).
TEST (Threads, EveryInstancesPollTicksWhicheverInstancesCameAndWent)
{
    struct Row
    {
        const char* name;
        bool earlierInstance, earlierGoesFirst;
    };

    const Row rows[] {
        { "alone", false, false },
        { "beside another", true, false },
        { "after another went", true, true },
    };

    // The threads of this process (Linux).
    const auto numThreads = []
    {
        return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
    };

    for (const auto& row : rows)
    {
        TempSettingsFolder settings;
        std::unique_ptr<VarnixAudioProcessor> earlier;

        if (row.earlierInstance)
            earlier = std::make_unique<VarnixAudioProcessor>();

        const auto threadsBefore = numThreads();
        auto processor = std::make_unique<VarnixAudioProcessor>();

        if (row.earlierInstance && JUCE_LINUX)
            EXPECT_LE (numThreads(), threadsBefore) << row.name;

        if (row.earlierGoesFirst)
            earlier.reset();

        auto& model = processor->model;
        constexpr int parameter = 85;
        const int before = model.getParameterValue (parameter);
        const int host = ParameterTable::get().getHostIndex (parameter);
        std::thread ([&] { processor->setParameter (host, before == 0 ? 1.0f : 0.0f); }).join();

        for (int ms = 0; ms < 20000 && model.getParameterValue (parameter) == before; ms += 5)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        EXPECT_NE (model.getParameterValue (parameter), before) << row.name;

        processor.reset();
        earlier.reset();
    }
}

// A host (or a plug-in validator) fuzzing the parameters from several
// threads at once: values set, read and shown on random host parameters,
// host programs chosen and named, while another thread runs blocks (also
// bypassed ones) and the message thread runs. Run under ThreadSanitizer in
// CI, where it must report nothing; everywhere, nothing waits for good and
// afterwards the host's last program is the one being edited.
TEST (Threads, AParameterFuzzFromSeveralThreadsWhileBlocksRun)
{
    TempSettingsFolder settings;
    auto processor = std::make_unique<VarnixAudioProcessor>();
    processor->setPlayConfigDetails (2, 2, 44100.0, 256);
    processor->prepareToPlay (44100.0, 256);

    std::atomic<bool> stop { false };
    std::atomic<int> running { 4 };
    std::vector<std::thread> threads;

    threads.emplace_back ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer hostMidi;
        hostMidi.ensureSize (4096);

        for (int i = 0; ! stop; ++i)
        {
            buffer.clear();

            if (i % 3 == 0)
                processor->processBlockBypassed (buffer, hostMidi);
            else
                processor->processBlock (buffer, hostMidi);

            std::this_thread::yield();
        }

        --running;
    });

    for (int t = 0; t < 3; ++t)
    {
        threads.emplace_back ([&, t] {
            juce::Random random (t + 1);

            while (! stop)
            {
                const int h = random.nextInt (HostParameters::count + 2) - 1;
                processor->setParameter (h, random.nextFloat());
                processor->getParameter (h);
                processor->getParameterText (h);
                processor->getParameterName (h);

                if (random.nextInt (50) == 0)
                    processor->setCurrentProgram (random.nextInt (99));

                processor->getCurrentProgram();
                processor->getProgramName (random.nextInt (99));
            }

            --running;
        });
    }

    const auto end = juce::Time::getMillisecondCounter() + 1500;

    while (juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    stop = true;

    for (int ms = 0; ms < 20000 && running > 0; ms += 5)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    ASSERT_EQ (running.load(), 0) << "a thread waited for good";

    for (auto& thread : threads)
        thread.join();

    processor->setCurrentProgram (7);
    processor->applyHostEdits();
    EXPECT_EQ (processor->getCurrentProgram(), 7);
    EXPECT_EQ (processor->model.getEditBuffer(), processor->model.getProgramBankSlot (7));

    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    processor->releaseResources();
    processor.reset();
}
