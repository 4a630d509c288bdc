#pragma once

#include "DSI_Program.h"
#include "MidiCntrState.h"

// Small helpers the model's tests share.
namespace ModelHelpers
{
    // Takes the model's whole command queue.
    inline juce::Array<CommandCode> takeCommands (MidiCntrState& model)
    {
        juce::Array<CommandCode> codes;
        model.takeCommands (codes);
        return codes;
    }

    // The default program under another name.
    inline juce::MemoryBlock programNamed (const juce::String& name)
    {
        DSI_Program program;
        program.setName (name);
        return program.data;
    }

    inline const CommandCode editBufferChanged = makeCommand (CommandFamily::EditBufferChanged);
    inline const CommandCode bankChanged = makeCommand (CommandFamily::BankChanged);
}
