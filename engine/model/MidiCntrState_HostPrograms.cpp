#include "MidiCntrState.h"
#include "HostStateChunks.h"

#include <cstring>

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
    const auto headerLength = std::strlen (HostStateChunks::programHeader);

    if (data == nullptr || size < HostStateChunks::programChunkSize
         || std::memcmp (data, HostStateChunks::programHeader, headerLength) != 0)
        return false;

    applyProgramToCurrentHostProgram (static_cast<const juce::uint8*> (data) + HostStateChunks::programHeaderSize);
    return true;
}
