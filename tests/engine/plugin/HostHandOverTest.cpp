#include "HostHeldValues.h"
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

// The hand-over between the host and the model: the host's edits made off
// the message thread wait for it, and every report to the host tells what
// the model holds once the edits waiting before it are applied. Host, model
// and synthesizer end on the same values whichever way the sound is replaced
// and whenever the host's edits come.

namespace
{
constexpr int mappedHostParameters = 618;   // the program bytes of both layers
constexpr int lpfFreq = 85;                 // "LPF Freq", 0..164
constexpr int pitch1 = 0;                   // "Pitch 1", 0..120

const ParameterTable& table() { return ParameterTable::get(); }

// What the host's audio thread (or a worker of its own) does, on a thread
// that has not run blocks.
void onAnotherThread (const std::function<void()>& work)
{
    std::thread (work).join();
}

bool hostHoldsEveryValue (ProcessorRig& rig)
{
    for (int h = 0; h < mappedHostParameters; ++h)
        if (rig.host.heldValue (h) != rig.processor->getParameter (h))
            return false;

    return true;
}

void expectHostHoldsEveryValue (ProcessorRig& rig)
{
    for (int h = 0; h < mappedHostParameters; ++h)
    {
        const auto held = rig.host.heldValue (h);
        ASSERT_TRUE (held.has_value()) << rig.processor->getParameterName (h);
        ASSERT_EQ (*held, rig.processor->getParameter (h)) << rig.processor->getParameterName (h);
    }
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

    // The host's own edit of a program byte: from now on it holds the value
    // that stands for `byte`, which it hands over on its audio thread.
    void hostEdits (int parameterIndex, int byte)
    {
        const int h = table().getHostIndex (parameterIndex);
        const float value = (float) byte / (float) table().getMaximum (parameterIndex);
        host.edited (h, value);
        onAnotherThread ([&] { processor->setParameter (h, value); });
    }
};

// A byte for the edit that neither the sound before nor the one after holds.
int byteNeitherHolds (int parameterIndex, std::initializer_list<int> held)
{
    int byte = 40;

    while (std::find (held.begin(), held.end(), byte) != held.end())
        ++byte;

    return juce::jmin (byte, table().getMaximum (parameterIndex));
}

// Runs a listener's action once, the first time the EditBuffer is replaced
// on the message thread (the hand-over's drain applying a program change).
struct WhileTheSoundIsReplaced : public EditBufferListener
{
    explicit WhileTheSoundIsReplaced (MidiCntrState& m, std::function<void()> a) : model (m), action (std::move (a))
    {
        model.addEditBufferListener (this);
    }

    ~WhileTheSoundIsReplaced() override { model.removeEditBufferListener (this); }

    void editBufferReplaced() override
    {
        if (action && juce::MessageManager::existsAndIsCurrentThread())
            std::exchange (action, nullptr)();
    }

    MidiCntrState& model;
    std::function<void()> action;
};

const auto anotherProgram = SimulatedProphet12::makeProgram (6, 60);

juce::MemoryBlock block (const SimulatedProphet12::Bytes& bytes) { return { bytes.data(), bytes.size() }; }

// A path that replaces the sound while a host edit of "LPF Freq" waits or
// comes; it returns the byte the edit sets.
struct Path
{
    const char* name;
    std::function<int (HostRig&)> run;
};

const Path paths[] = {
    { "an edit handed over on the audio thread, then Edit > Paste (File > Load into the edit buffer is the same)", [] (HostRig& rig) {
          const int byte = byteNeitherHolds (lpfFreq, { rig.model().getParameterValue (lpfFreq), anotherProgram[lpfFreq] });
          rig.hostEdits (lpfFreq, byte);
          rig.model().storeProgram (false, 0, 0, block (anotherProgram));
          return byte;
      } },
    { "an edit-buffer dump from the synthesizer with an edit right after it", [] (HostRig& rig) {
          const int byte = byteNeitherHolds (lpfFreq, { rig.model().getParameterValue (lpfFreq), anotherProgram[lpfFreq] });
          rig.synth.sendRaw (SimulatedProphet12::makeEditBufferDump (0x2b, anotherProgram));

          // The MIDI input thread stores it; the message thread has not run since.
          for (int ms = 0; ms < 30000 && rig.model().getEditBuffer() != block (anotherProgram); ++ms)
              std::this_thread::sleep_for (std::chrono::milliseconds (1));

          EXPECT_EQ (rig.model().getEditBuffer(), block (anotherProgram));
          rig.hostEdits (lpfFreq, byte);
          return byte;
      } },
    { "a host program change from a worker thread, with an edit while the poll applies it", [] (HostRig& rig) {
          constexpr int program = 9;
          const int byte = byteNeitherHolds (lpfFreq, { rig.model().getParameterValue (lpfFreq),
                                                        (int) (juce::uint8) rig.model().getProgramBankSlot (program)[lpfFreq] });
          auto editMeanwhile = std::make_shared<WhileTheSoundIsReplaced> (rig.model(), [&rig, byte] { rig.hostEdits (lpfFreq, byte); });
          onAnotherThread ([&] { rig.processor->setCurrentProgram (program); });
          EXPECT_TRUE (rig.runMessageLoopUntil ([&] { return editMeanwhile->action == nullptr; }));
          return byte;
      } },
    { "a host program change on the message thread with an edit right after it", [] (HostRig& rig) {
          constexpr int program = 5;
          const int byte = byteNeitherHolds (lpfFreq, { rig.model().getParameterValue (lpfFreq),
                                                        (int) (juce::uint8) rig.model().getProgramBankSlot (program)[lpfFreq] });
          rig.processor->setCurrentProgram (program);
          rig.hostEdits (lpfFreq, byte);
          return byte;
      } },
    { "a host edit that crosses the refresh's report of the same parameter", [] (HostRig& rig) {
          constexpr int program = 5;
          const int h = table().getHostIndex (lpfFreq);
          const int byte = byteNeitherHolds (lpfFreq, { rig.model().getParameterValue (lpfFreq),
                                                        (int) (juce::uint8) rig.model().getProgramBankSlot (program)[lpfFreq] });

          // The host made its edit before the report reached it; the report
          // lands after it.
          rig.host.beforeAReportLands = [&rig, h, byte] (int index, float) {
              if (index == h)
                  rig.hostEdits (lpfFreq, byte), rig.host.beforeAReportLands = nullptr;
          };

          rig.processor->setCurrentProgram (program);
          EXPECT_TRUE (rig.runMessageLoopUntil ([&] { return rig.host.beforeAReportLands == nullptr; }));
          return byte;
      } },
};
}

TEST (HostHandOver, HostModelAndSynthesizerAgreeWhenTheSoundIsReplacedNearAHostEdit)
{
    constexpr int runs = 20;
    const int h = table().getHostIndex (lpfFreq);

    for (const auto& path : paths)
    {
        int disagreements = 0;

        for (int run = 0; run < runs; ++run)
        {
            SCOPED_TRACE (juce::String (path.name) + ", run " + juce::String (run));
            HostRig rig;
            const int byte = path.run (rig);

            // Until the edit reached the model and the refresh the host.
            ASSERT_TRUE (rig.runMessageLoopUntil ([&] {
                return rig.model().getParameterValue (lpfFreq) == byte && rig.host.displayUpdates.load() >= 1;
            }));
            ASSERT_TRUE (WindowTest::pumpPostedMessages());
            rig.settle();

            const bool agree = hostHoldsEveryValue (rig)
                            && (int) rig.synth.getEditBuffer()[(size_t) lpfFreq] == rig.model().getParameterValue (lpfFreq);
            disagreements += agree ? 0 : 1;

            if (! agree)
            {
                expectHostHoldsEveryValue (rig);
                EXPECT_EQ ((int) rig.synth.getEditBuffer()[(size_t) lpfFreq], byte);
                ADD_FAILURE() << "the host holds " << rig.host.heldValue (h).value_or (-1.0f) << " for byte " << byte;
            }
        }

        EXPECT_EQ (disagreements, 0) << path.name;
    }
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

// JUCE's hosting, restoring a state on its own thread while the plug-in's
// message thread reports the restored sound, copies into its own values
// what its edit controller read before the reports, and hands those copies
// back on the thread that runs the blocks: the host now holds them. A copy
// is no edit (the sound stays, nothing goes to the synthesizer), and the
// host is told the plug-in's values again.
TEST (HostHandOver, ACopyTheHostTookBeforeARefreshIsNoEditAndTheHostIsToldAgain)
{
    HostRig rig;
    auto& processor = *rig.processor;
    processor.setPlayConfigDetails (2, 2, 44100.0, 512);
    processor.prepareToPlay (44100.0, 512);
    AudioWorker hostThread;
    hostThread.run ([&] {
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        processor.processBlock (audio, midi);
    });

    constexpr int from = 10, to = 11;
    const auto slotFrom = rig.model().getProgramBankSlot (from), slotTo = rig.model().getProgramBankSlot (to);
    processor.setCurrentProgram (from);
    ASSERT_TRUE (rig.runMessageLoopUntil ([&] { return rig.model().getEditBuffer() == slotFrom && hostHoldsEveryValue (rig); }));

    std::vector<std::pair<int, float>> copies;

    for (int h = 0; h < mappedHostParameters; ++h)
    {
        const auto p = (size_t) table().getParameterForHostIndex (h);

        if (slotFrom[p] != slotTo[p])
            copies.push_back ({ h, processor.getParameter (h) });
    }

    ASSERT_GE (copies.size(), 4u);

    processor.setCurrentProgram (to);
    ASSERT_TRUE (rig.runMessageLoopUntil ([&] { return rig.model().getEditBuffer() == slotTo && hostHoldsEveryValue (rig); }));
    rig.forgetSent();

    for (const auto& [h, copy] : copies)
        rig.host.edited (h, copy);

    hostThread.run ([&] {
        for (const auto& [h, copy] : copies)
            processor.setParameter (h, copy);
    });

    processor.applyHostEdits();
    EXPECT_TRUE (rig.runMessageLoopUntil ([&] { return hostHoldsEveryValue (rig); }));
    EXPECT_EQ (rig.model().getEditBuffer(), slotTo);
    EXPECT_TRUE (rig.sent().empty()) << rig.sent().size() << " messages";
    processor.releaseResources();
}

// What the host reads on the message thread while its changes made on
// another thread wait is what the model will hold once they are applied:
// the program it chose and the value it set (JUCE's VST3 wrapper reports the
// current program to the host as its program parameter, and a host that is
// told an older program hands it back as a program change).
TEST (HostHandOver, WhileTheHostsChangesWaitItReadsWhatTheModelWillHold)
{
    constexpr int program = 9;
    const int h = table().getHostIndex (lpfFreq);
    HostRig rig;
    auto& processor = *rig.processor;
    const int byte = byteNeitherHolds (lpfFreq, { rig.model().getParameterValue (lpfFreq),
                                                  (int) (juce::uint8) rig.model().getProgramBankSlot (program)[lpfFreq] });
    const float value = (float) byte / (float) table().getMaximum (lpfFreq);

    onAnotherThread ([&] {
        processor.setCurrentProgram (program);
        processor.setParameter (h, value);
    });

    EXPECT_NE (rig.model().getCurrentHostProgram(), program) << "nothing is applied before the message thread runs";
    EXPECT_EQ (processor.getCurrentProgram(), program);
    EXPECT_EQ (processor.getParameter (h), value);

    processor.applyHostEdits();
    EXPECT_EQ (rig.model().getCurrentHostProgram(), program);
    EXPECT_EQ (processor.getCurrentProgram(), program);
    EXPECT_EQ (processor.getParameter (h), value);
    EXPECT_EQ (rig.model().getParameterValue (lpfFreq), byte);
}

// A host whose thread is not the plug-in's message thread may hand a report
// back late, after its own newer edit (JUCE's VST3 hosting passes a report
// made on another thread to its edit controller at its next timer tick, and
// the controller hands it to the processor as an edit; a block may also
// carry it). Soon after the report, that value is its echo: the host's edit
// stays, and the host is told the plug-in's value again. Once the window
// for echoes has passed, the same value is the host's edit (a person undoing
// the edit).
TEST (HostHandOver, AReportHandedBackLateAfterTheHostsOwnEditIsNoEditWhileItCanBeAnEcho)
{
    constexpr int program = 5;
    const int h = table().getHostIndex (lpfFreq);

    for (const bool inABlock : { false, true })
    {
        for (const bool afterTheWindow : { false, true })
        {
            SCOPED_TRACE (juce::String (inABlock ? "in a block" : "from the host's own thread")
                          + (afterTheWindow ? ", after the window for echoes" : ", soon after the report"));
            HostRig rig;
            auto& processor = *rig.processor;
            processor.setPlayConfigDetails (2, 2, 44100.0, 512);
            processor.prepareToPlay (44100.0, 512);
            AudioWorker hostThread, audioThread;
            const auto block = [&] {
                juce::AudioBuffer<float> audio (2, 512);
                juce::MidiBuffer midi;
                processor.processBlock (audio, midi);
            };

            audioThread.run (block);
            processor.setCurrentProgram (program);
            ASSERT_TRUE (rig.runMessageLoopUntil ([&] { return hostHoldsEveryValue (rig); }));
            const auto reportedAt = juce::Time::getMillisecondCounter();
            const float reported = processor.getParameter (h);
            const int programsByte = rig.model().getParameterValue (lpfFreq);

            // The host's own edit, on its thread; then the report comes back.
            const int byte = byteNeitherHolds (lpfFreq, { programsByte });
            const float edited = (float) byte / (float) table().getMaximum (lpfFreq);
            rig.host.edited (h, edited);
            hostThread.run ([&] { processor.setParameter (h, edited); });
            processor.applyHostEdits();
            ASSERT_EQ (rig.model().getParameterValue (lpfFreq), byte);
            audioThread.run (block);

            if (afterTheWindow)
                while (juce::Time::getMillisecondCounter() - reportedAt <= HostHeldValues::echoWindowMs)
                    std::this_thread::sleep_for (std::chrono::milliseconds (5));

            rig.forgetSent();
            rig.host.forget();

            if (inABlock)
                audioThread.run ([&] { processor.setParameter (h, reported); block(); });
            else
                hostThread.run ([&] { processor.setParameter (h, reported); });

            processor.applyHostEdits();
            rig.settle();

            if (afterTheWindow)
            {
                EXPECT_EQ (rig.model().getParameterValue (lpfFreq), programsByte);
                EXPECT_EQ (rig.synth.getReceivedNrpn().size(), 1u);
            }
            else
            {
                EXPECT_EQ (rig.model().getParameterValue (lpfFreq), byte);
                EXPECT_TRUE (rig.sent().empty());
                EXPECT_EQ (rig.host.changes.snapshot(), (std::vector<std::pair<int, float>> { { h, edited } }));
            }

            processor.releaseResources();
        }
    }
}

// Of the edits the audio thread handed over since the last drain, a program
// byte's edit is left out only when a program change that is carried out
// replaces it. "Program No." taking a value that rounds to the current
// program changes nothing, so the edits on either side of it stay; a value
// that selects another program replaces the edits before it, not those after.
TEST (HostHandOver, AnEditIsLeftOutOnlyWhenAProgramChangeCarriedOutReplacesIt)
{
    const int programNumber = table().getHostIndex (MidiCntrState::programNumberIndex);
    const int pitchHost = table().getHostIndex (pitch1);

    struct Row
    {
        const char* name;
        float programValue;
        int selected;   // the program the value stands for
    };

    for (const auto& row : { Row { "rounding to the current program", 0.000316f, 0 },
                             Row { "another program", 120.0f / 791.0f, 120 } })
    {
        for (const bool editBefore : { true, false })
        {
            SCOPED_TRACE (juce::String (row.name) + (editBefore ? ", edit before" : ", edit after"));
            HostRig rig;
            rig.model().selectProgram (0, false, false);   // the synthesizer's program 0 of user bank 1 is current
            ASSERT_TRUE (rig.runMessageLoopUntil ([&] { return hostHoldsEveryValue (rig); }));
            ASSERT_EQ (rig.model().getCurrentFlatProgram(), 0);
            rig.forgetSent();

            const int before = rig.model().getParameterValue (pitch1);
            const int byte = byteNeitherHolds (pitch1, { before, rig.model().getSynthBankProgram (1, 21)[pitch1] });
            const float pitchValue = (float) byte / (float) table().getMaximum (pitch1);

            // One drain takes both.
            onAnotherThread ([&] {
                if (editBefore)
                    rig.processor->setParameter (pitchHost, pitchValue);

                rig.processor->setParameter (programNumber, row.programValue);

                if (! editBefore)
                    rig.processor->setParameter (pitchHost, pitchValue);
            });

            rig.processor->applyHostEdits();
            rig.settle();

            const bool carriedOut = row.selected != 0;
            const bool replaced = carriedOut && editBefore;
            EXPECT_EQ (rig.model().getCurrentFlatProgram(), row.selected);
            EXPECT_EQ (rig.model().getParameterValue (pitch1),
                       replaced ? (int) (juce::uint8) rig.model().getSynthBankProgram (1, 21)[pitch1] : byte);

            const auto nrpn = rig.synth.getReceivedNrpn();
            const auto pitchSent = std::count_if (nrpn.begin(), nrpn.end(), [] (auto& n) { return n.number == table().getNrpn (pitch1); });
            EXPECT_EQ (pitchSent, replaced ? 0 : 1);
            EXPECT_EQ (rig.synth.getProgramNumber(), carriedOut ? 21 : 0);
            EXPECT_EQ (rig.synth.getBank(), carriedOut ? 1 : 0);

            if (! replaced)
                EXPECT_EQ ((int) rig.synth.getEditBuffer()[(size_t) pitch1], byte);
        }
    }
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
