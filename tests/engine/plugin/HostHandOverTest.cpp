#include "ParameterTable.h"
#include "ProcessorRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

// The hand-over between the host and the model: what the host holds, and
// what it hands over on its audio threads.

namespace
{
constexpr int mappedHostParameters = 618;   // the program bytes of both layers

const ParameterTable& table() { return ParameterTable::get(); }

bool hostHoldsEveryValue (ProcessorRig& rig)
{
    for (int h = 0; h < mappedHostParameters; ++h)
        if (rig.host.heldValue (h) != rig.processor->getParameter (h))
            return false;

    return true;
}

// A rig whose host holds every value of host program 0, as a host that has
// run the plug-in for a while.
struct HostRig : ProcessorRig
{
    HostRig()
    {
        processor->setCurrentProgram (0);
        EXPECT_TRUE (runMessageLoopUntil ([this] { return host.displayUpdates.load() >= 1 && hostHoldsEveryValue (*this); }));
        forgetSent();
        host.forget();
    }
};
}

namespace
{
// One of the host's audio threads: runs what it is given, one job at a time.
class AudioWorker
{
public:
    AudioWorker() : thread ([this] { loop(); }) {}

    ~AudioWorker()
    {
        {
            const std::lock_guard<std::mutex> l (lock);
            quit = true;
        }

        changed.notify_all();
        thread.join();
    }

    // Runs `work` on this worker and returns once it ran.
    void run (std::function<void()> work)
    {
        std::unique_lock<std::mutex> l (lock);
        job = std::move (work);
        changed.notify_all();
        ASSERT_TRUE (changed.wait_for (l, std::chrono::seconds (60), [this] { return job == nullptr; }));
    }

private:
    void loop()
    {
        std::unique_lock<std::mutex> l (lock);

        for (;;)
        {
            changed.wait (l, [this] { return quit || job != nullptr; });

            if (quit)
                return;

            job();
            job = nullptr;
            changed.notify_all();
        }
    }

    std::mutex lock;
    std::condition_variable changed;
    std::function<void()> job;
    bool quit = false;
    std::thread thread;
};
}

// A host that runs blocks on a pool of audio threads, in turn or on whichever
// worker is free. The host took a value for a block; a program change's
// refresh told it a newer one before that block reached the plug-in. The
// block's copy is no edit, on whichever worker it comes: the program keeps
// its sound and nothing goes to the synthesizer. (Every worker has run
// blocks of the plug-in before: a pool runs from the host's start.)
TEST (HostHandOver, ABlocksStaleCopyIsNoEditOnAnyOfAnyNumberOfAudioThreads)
{
    for (const int numThreads : { 1, 8, 9, 16, 32 })
    {
        for (const bool randomWorker : { false, true })
        {
            const auto row = juce::String (numThreads) + " threads, " + (randomWorker ? "a random worker" : "in turn");
            std::vector<std::unique_ptr<AudioWorker>> workers;

            for (int i = 0; i < numThreads; ++i)
                workers.push_back (std::make_unique<AudioWorker>());

            juce::Random random (numThreads);
            const int trials = randomWorker ? 20 : 3;
            int takenAsEdits = 0;

            for (int trial = 0; trial < trials; ++trial)
            {
                SCOPED_TRACE (row + ", trial " + juce::String (trial));
                HostRig rig;
                auto& processor = *rig.processor;
                processor.setPlayConfigDetails (2, 2, 44100.0, 512);
                processor.prepareToPlay (44100.0, 512);

                int next = 0;
                const auto nextWorker = [&] { return randomWorker ? random.nextInt (numThreads) : next++ % numThreads; };
                const auto block = [&] {
                    juce::AudioBuffer<float> audio (2, 512);
                    juce::MidiBuffer midi;
                    processor.processBlock (audio, midi);
                };

                // Every worker runs blocks for a while.
                std::vector<bool> ran ((size_t) numThreads, false);

                for (int blocks = 0; blocks < 4 * numThreads || std::find (ran.begin(), ran.end(), false) != ran.end(); ++blocks)
                {
                    const int worker = nextWorker();
                    workers[(size_t) worker]->run (block);
                    ran[(size_t) worker] = true;
                }

                // Two programs, and the first four parameters whose values differ in them.
                const int from = 10 + trial, to = from + 1;
                const auto slotFrom = rig.model().getProgramBankSlot (from), slotTo = rig.model().getProgramBankSlot (to);
                std::vector<int> differing;

                for (int h = 0; h < mappedHostParameters && differing.size() < 4; ++h)
                {
                    const auto p = (size_t) table().getParameterForHostIndex (h);

                    if (slotFrom[p] != slotTo[p])
                        differing.push_back (h);
                }

                ASSERT_EQ (differing.size(), 4u);

                processor.setCurrentProgram (from);
                ASSERT_TRUE (rig.runMessageLoopUntil ([&] { return rig.model().getEditBuffer() == slotFrom && hostHoldsEveryValue (rig); }));

                // The values the host takes for its next block.
                std::vector<float> copies;

                for (const int h : differing)
                    copies.push_back (processor.getParameter (h));

                processor.setCurrentProgram (to);
                ASSERT_TRUE (rig.runMessageLoopUntil ([&] { return rig.model().getEditBuffer() == slotTo && hostHoldsEveryValue (rig); }));
                rig.forgetSent();

                workers[(size_t) nextWorker()]->run ([&] {
                    for (size_t i = 0; i < differing.size(); ++i)
                        processor.setParameter (differing[i], copies[i]);

                    block();
                });

                processor.applyHostEdits();
                ASSERT_TRUE (WindowTest::pumpPostedMessages());

                const bool kept = rig.model().getEditBuffer() == slotTo;
                const auto sent = rig.sent();
                takenAsEdits += kept && sent.empty() ? 0 : 1;
                EXPECT_TRUE (kept);
                EXPECT_TRUE (sent.empty()) << sent.size() << " messages";
                processor.releaseResources();
            }

            EXPECT_EQ (takenAsEdits, 0) << row;
        }
    }
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
