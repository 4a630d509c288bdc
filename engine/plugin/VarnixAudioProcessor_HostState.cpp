#include "VarnixAudioProcessor.h"
#include "HostStateChunks.h"
#include "PresetBankFile.h"

namespace
{
void writeStringBytes (const juce::String& text, juce::MemoryBlock& block)
{
    for (auto c : text)
    {
        const auto byte = (juce::uint8) (c & 0xff);
        block.append (&byte, 1);
    }
}
}

void VarnixAudioProcessor::writeBankChunk (juce::MemoryBlock& block)
{
    const juce::ScopedLock sl (model.lock);
    auto& bank = *model.programBank;

    // The sound being edited goes into its host program's slot first, as the
    // program chunk does: a saved session keeps it, and a host that selects
    // that program after restoring gets it back. (With no host program chosen
    // yet, slot 0 takes it and becomes current.)
    model.currentHostProgram = juce::jmax (0, model.currentHostProgram);
    bank.storeCurrentProgram (model.currentHostProgram);

    for (int slot = 0; slot < Bank_Program::numSlots; ++slot)
        block.append (bank.getProgramBlock (slot).getData(), (size_t) ProgramLayout::size);

    block.append (bank.getProgramBlock (model.currentHostProgram).getData(), (size_t) ProgramLayout::size);

    const auto programByte = (juce::uint8) model.currentHostProgram;
    block.append (&programByte, 1);
}

bool VarnixAudioProcessor::restoreBankChunk (const void* data, size_t size, size_t headerLength)
{
    // A block too short for all 99 programs is refused whole.
    if (data == nullptr || size < headerLength + Bank_Program::bankBytes)
        return false;

    const auto* slots = static_cast<const juce::uint8*> (data) + headerLength;
    {
        const juce::ScopedLock sl (model.lock);
        model.programBank->data.replaceAll (slots, Bank_Program::bankBytes);
    }

    // The host reads the names of its programs again.
    programNamesChanged();

    // The sound being edited and its host program come back too, whatever
    // host program was chosen before the restore (hosts choose one first
    // when they reopen a session). A block too short to hold them (of an
    // older or foreign origin), or naming no host program, brings back the
    // 99 programs only: the current host program's restored slot is then the
    // sound being edited, so that no save puts the sound edited before the
    // restore into the restored bank.
    const auto* soundBeingEdited = slots + Bank_Program::bankBytes;
    const auto soundEnd = headerLength + Bank_Program::bankBytes + (size_t) ProgramLayout::size;

    if (size > soundEnd && Bank_Program::isValidSlot (soundBeingEdited[ProgramLayout::size]))
        model.applyProgramToHostProgram (soundBeingEdited[ProgramLayout::size], soundBeingEdited);
    else
        model.loadCurrentProgram();

    return true;
}

void VarnixAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // A save keeps every edit the host made before it.
    handOver.drainBeforeAStateCall();
    writeStringBytes (HostStateChunks::bankHeader, destData);
    writeStringBytes (HostStateChunks::version, destData);
    writeBankChunk (destData);
}

void VarnixAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // When the sound being edited comes back with the state, the host is told
    // every value of it that differs from what it holds, as after a program
    // change; nothing goes to the synthesizer. What the host held before stays
    // known: a host hands the values it held back to the processor in a later
    // block, also after a restore (a report of the program it chose first may
    // reach it only then), and such a value is no edit of the restored sound.
    // Only a bank chunk of this plug-in is read, also inside the preset-bank
    // file wrapper; any other block changes nothing.
    handOver.drainBeforeAStateCall();
    const auto chunk = PresetBankFile::bankChunkOf (data, (size_t) juce::jmax (0, sizeInBytes));

    if (chunk.isThere())
        restoreBankChunk (chunk.data, chunk.size, HostStateChunks::bankHeaderSize);

    handOver.programFollowsModel();
}

void VarnixAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    handOver.drainBeforeAStateCall();
    writeStringBytes (HostStateChunks::programHeader, destData);
    writeStringBytes (HostStateChunks::version, destData);

    const juce::ScopedLock sl (model.lock);
    const int slot = model.ensureCurrentHostProgram();
    const auto program = model.programBank->storeCurrentProgram (slot);
    destData.append (program.getData(), program.getSize());
}

void VarnixAudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    // Only a program chunk of this plug-in is applied; any other block changes nothing.
    const auto chunk = PresetBankFile::presetChunkOf (data, (size_t) juce::jmax (0, sizeInBytes));

    if (! chunk.isThere())
        return;

    handOver.drainBeforeAStateCall();
    model.applyProgramToCurrentHostProgram (chunk.data + HostStateChunks::programHeaderSize);
    handOver.programFollowsModel();
}

void VarnixAudioProcessor::makeProgramStateChunk (const juce::MemoryBlock& program, juce::MemoryBlock& block)
{
    block.reset();
    writeStringBytes (HostStateChunks::programHeader, block);
    writeStringBytes (HostStateChunks::version, block);
    block.append (ByteBlock::slice (program, 0, (size_t) ProgramLayout::size).getData(), (size_t) ProgramLayout::size);
}
