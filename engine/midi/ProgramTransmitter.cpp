#include "ProgramTransmitter.h"

#include "CommandCode.h"
#include "DSI_Program.h"
#include "MidiCntrState.h"

namespace
{
ProgramTransmitter::Pacing& pacingInUse() noexcept
{
    static ProgramTransmitter::Pacing pacing;
    return pacing;
}
}

// One transfer. Its first dump is handed over on the caller's thread, each
// next one on the sender's thread once the previous one's pause is over.
// A stop ends it as soon as no dump of it is on its way.
struct ProgramTransmitter::Run
{
    Run (MidiCntrState& m, std::vector<Dump> d, bool storeInMirror)
        : model (m), dumps (std::move (d)), mirror (storeInMirror) {}

    MidiCntrState& model;
    std::vector<Dump> dumps;
    const bool mirror;
    size_t next = 0;
    std::atomic<bool> mirrorChanged { false }, failed { false };
    std::atomic<bool> stopRequested { false }, onItsWay { false }, ended { false };
};

ProgramTransmitter::ProgramTransmitter (MidiCntrState& modelToUse) : model (modelToUse) {}

ProgramTransmitter::~ProgramTransmitter()
{
    requestStop();
}

int ProgramTransmitter::dumpIntervalMs (int dumpBytes, const Pacing& pacing) noexcept
{
    const auto rate = juce::jmax (1, pacing.bytesPerSecond);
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
    requestStop();

    std::vector<Dump> accepted;

    for (auto& dump : dumps)
        if (acceptsProgramDumps (dump.bank) && Bank_Program::isValidSlot (dump.program))
            accepted.push_back (std::move (dump));

    current = std::make_shared<Run> (model, std::move (accepted), storeInMirror);
    sendNext (current);
}

void ProgramTransmitter::requestStop()
{
    if (current == nullptr)
        return;

    current->stopRequested = true;

    if (! current->onItsWay)
        end (*current);
}

bool ProgramTransmitter::isSending() const
{
    return current != nullptr && ! current->ended;
}

void ProgramTransmitter::sendNext (const std::shared_ptr<Run>& run)
{
    // Marked on its way before the stop is looked at: a stop requested
    // meanwhile either is seen here or sees this and leaves the end to the
    // dump's write.
    run->onItsWay = true;

    if (run->stopRequested || run->failed || run->next >= run->dumps.size())
    {
        run->onItsWay = false;
        end (*run);
        return;
    }

    const auto index = run->next++;
    const auto& dump = run->dumps[index];
    const int bank = dump.bank, program = dump.program;

    run->model.sendSysexDump (DSI_Program::makeProgramDump (bank, program, dump.data),
        [run, index, bank, program] (bool sent) {
            auto& m = run->model;

            if (! sent)
            {
                run->failed = true;
                m.postCommand (makeCommand (CommandFamily::ProgramSent, m.notSentResult(),
                                            (juce::uint32) (bank * Bank_Program::numSlots + program)));
            }
            else
            {
                if (run->mirror)
                {
                    const juce::ScopedLock sl (m.lock);
                    m.synthBanks[bank]->setProgramBytes (program, run->dumps[index].data);
                    run->mirrorChanged = true;
                }

                if (! run->stopRequested)
                    m.postCommand (makeCommand (CommandFamily::BankReceiveStep, 0, (juce::uint32) (bank << 8 | program)));
            }

            run->onItsWay = false;

            if (run->stopRequested || run->failed)
                end (*run);
        },
        [run] { sendNext (run); });
}

// Once, from whichever thread gets here first.
void ProgramTransmitter::end (Run& run)
{
    if (run.ended.exchange (true))
        return;

    if (run.mirrorChanged)
        run.model.postCommand (makeCommand (CommandFamily::BankChanged));

    if (! run.stopRequested && ! run.failed)
        run.model.postCommand (makeCommand (CommandFamily::BankReceiveDone));
}
