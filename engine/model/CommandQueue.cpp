#include "CommandQueue.h"

#include <bitset>
#include <utility>

void CommandQueue::post (CommandCode code) noexcept
{
    if (codes.append (code))
        return;

    collapse();

    // Only a flood of key commands or receive ends could still fill it; the
    // newest code is then the one that goes.
    codes.append (code);
}

void CommandQueue::collapse() noexcept
{
    // What a window cannot read back from the model survives: every key
    // command, receive end and program sent, the latest receive step, and the latest wheel
    // value of each kind and channel (decided from the newest code back).
    std::bitset<3 * 16> wheelSeen;
    bool stepSeen = false;

    const auto firstOfChannel = [&wheelSeen] (size_t kind, CommandCode code)
    {
        const auto bit = kind * 16 + commandField (code);
        const bool first = ! wheelSeen.test (bit);
        wheelSeen.set (bit);
        return first;
    };

    codes.keepOnly ([&] (CommandCode code)
    {
        switch (commandFamily (code))
        {
            case CommandFamily::KeyCommand:
            case CommandFamily::BankReceiveDone:
            case CommandFamily::BankReceiveEnded:
            case CommandFamily::ProgramSent:      return true;
            case CommandFamily::BankReceiveStep:  return ! std::exchange (stepSeen, true);
            case CommandFamily::ControllerChange: return firstOfChannel (0, code);
            case CommandFamily::PitchBend:        return firstOfChannel (1, code);
            case CommandFamily::PitchBendIn:      return firstOfChannel (2, code);
            default:                              return false;   // RefreshAll covers it
        }
    });

    codes.append (makeCommand (CommandFamily::RefreshAll));
}
