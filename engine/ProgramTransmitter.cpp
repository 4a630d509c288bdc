/*
 * Sends a list of program dumps on a background thread. start stops any transfer still running,
 * keeps only the dumps whose bank and slot are accepted, and starts the thread. run builds each
 * message, hands it to the model, can write the program into the model's bank under the model's
 * lock, posts a step command, then waits out the paced interval. requestStop and the destructor
 * end the transfer through the thread's exit flag, which pauseUntil checks between its waits.
 * Pacing is one value for the whole process, and each run copies it when it starts.
 */
#include "ProgramTransmitter.h"

#include "CommandCode.h"
#include "DSI_Program.h"
#include "MidiCntrState.h"

#include <cmath>

namespace
{
// stopThread waits this long for run to return; run checks the exit flag only between its steps,
// so the wait must outlast a dump.
constexpr int stopTimeoutMs = 10000;   // more than one dump on the slowest wire

ProgramTransmitter::Pacing& pacingInUse() noexcept
{
    // A function-local static, built on first use and shared by every transmitter.
    static ProgramTransmitter::Pacing pacing;
    return pacing;
}
}

ProgramTransmitter::ProgramTransmitter (MidiCntrState& modelToUse)
    : juce::Thread ("Program transmit"), model (modelToUse)
{
}

ProgramTransmitter::~ProgramTransmitter()
{
    stopThread (stopTimeoutMs);
}

int ProgramTransmitter::dumpIntervalMs (int dumpBytes, const Pacing& pacing) noexcept
{
    // The jmax keeps a zero or negative rate from dividing by zero. Worked example: 1178 bytes at
    // 3125 gives (1178000 + 3124) / 3125 = 377 ms, rounded up, plus 150 ms of store time, so 527
    // ms.
    const auto rate = juce::jmax (1, pacing.bytesPerSecond);
    // The int64 product keeps large dumps from overflowing, and a negative storeMs counts as zero.
    return (int) (((juce::int64) dumpBytes * 1000 + rate - 1) / rate) + juce::jmax (0, pacing.storeMs);
}

const ProgramTransmitter::Pacing& ProgramTransmitter::getPacing() noexcept
{
    return pacingInUse();
}

void ProgramTransmitter::setPacingForTesting (Pacing pacing) noexcept
{
    pacingInUse() = pacing;
}

void ProgramTransmitter::start (std::vector<Dump> dumps, bool storeInMirror)
{
    // The thread reads queue and mirror, so it has to end before either of them changes.
    stopThread (stopTimeoutMs);
    queue.clear();

    for (auto& dump : dumps)
        if (acceptsProgramDumps (dump.bank) && Bank_Program::isValidSlot (dump.program))
            queue.push_back (std::move (dump));

    mirror = storeInMirror;
    startThread();
}

void ProgramTransmitter::requestStop()
{
    // notify wakes a wait inside pauseUntil, so a stop does not sit out the rest of the pause.
    signalThreadShouldExit();
    notify();
}

bool ProgramTransmitter::pauseUntil (double millisecondCounter)
{
    // The loop is needed because a wait can end early, through notify or otherwise. The ceil stops
    // a wait from ending short: 12.3 ms left waits 13.
    for (;;)
    {
        if (threadShouldExit())
            return false;

        const auto left = millisecondCounter - juce::Time::getMillisecondCounterHiRes();

        if (left <= 0.0)
            return true;

        wait ((int) std::ceil (left));
    }
}

void ProgramTransmitter::run()
{
    // The pacing is copied once, so a change made during a run does not alter that run's pace.
    const auto pacing = getPacing();
    bool mirrorChanged = false, finished = true;

    for (const auto& dump : queue)
    {
        if (threadShouldExit())
        {
            finished = false;
            break;
        }

        auto message = DSI_Program::makeProgramDump (dump.bank, dump.program, dump.data);
        // The interval is based on the whole message size, framing included.
        const auto interval = dumpIntervalMs ((int) message.getSize(), pacing);
        // Taken before the send, so the interval runs from the start of one dump to the start of
        // the next.
        const auto started = juce::Time::getMillisecondCounterHiRes();
        model.sendSysexDump (std::move (message));

        if (mirror)
        {
            const juce::ScopedLock sl (model.lock);
            model.synthBanks[dump.bank]->setProgramBytes (dump.program, dump.data);
            mirrorChanged = true;
        }

        // The bank goes in the high byte and the program in the low byte: bank 2, program 17 gives
        // 0x0211.
        if (! threadShouldExit())
            model.postCommand (makeCommand (CommandFamily::BankReceiveStep, 0,
                                            (juce::uint32) (dump.bank << 8 | dump.program)));

        // The last dump gets its pause as well, so BankReceiveDone follows the instrument's store
        // time.
        if (! pauseUntil (started + interval))
        {
            finished = false;
            break;
        }
    }

    if (mirrorChanged)
        model.postCommand (makeCommand (CommandFamily::BankChanged));

    // Also checked after the loop, because a stop can arrive after the last pause has ended.
    if (finished && ! threadShouldExit())
        model.postCommand (makeCommand (CommandFamily::BankReceiveDone));
}
