#include "MidiCntrState.h"
#include "HostStateChunks.h"
#include "PresetBankFile.h"

// The host's programs in the model: a program the host hands over (a state
// chunk, the start-up preset) becomes its host program's slot and the
// EditBuffer.

void MidiCntrState::applyProgramToCurrentHostProgram (const juce::uint8* program1024)
{
    applyProgramToHostProgram (-1, program1024);
}

void MidiCntrState::applyProgramToHostProgram (int slot, const juce::uint8* program1024)
{
    {
        const juce::ScopedLock sl (lock);

        if (Bank_Program::isValidSlot (slot))
            currentHostProgram = slot;

        juce::MemoryBlock program (program1024, (size_t) ProgramLayout::size);
        programBank->setProgramAndCurrent (ensureCurrentHostProgram(), program);
    }

    postCommand (makeCommand (CommandFamily::EditBufferChanged));
}

bool MidiCntrState::restorePresetChunk (const void* data, size_t size)
{
    const auto chunk = PresetBankFile::presetChunkOf (data, size);

    if (! chunk.isThere())
        return false;

    applyProgramToCurrentHostProgram (chunk.data + HostStateChunks::programHeaderSize);
    return true;
}
