// What a host or a preset file hands over as state: bank chunks (also in the
// preset-bank file wrapper), program chunks and the start-up preset, of any
// length and content. Whatever they hold, the state written afterwards is
// whole; the 99 programs restored are exactly the chunk's when it is a bank
// chunk of this plug-in, and a block of any other content changes nothing.

#include "FuzzInput.h"
#include "HostStateChunks.h"
#include "PresetBankFile.h"
#include "SettingsFiles.h"
#include "VarnixAudioProcessor.h"

#include <cstring>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzEnvironment::setUp();
    FuzzEnvironment::processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = FuzzEnvironment::processor();
    const auto* bytes = static_cast<const void*> (data);

    // A short input stands for a long chunk of repeated bytes too, so both
    // lengths are reached without megabytes of input; an odd first byte puts
    // the bank chunk's header in front of them.
    juce::MemoryBlock chunk (data, size);

    if (size > 0 && size < 64)
    {
        chunk.setSize (HostStateChunks::bankChunkSize + data[0], false);

        for (size_t i = size; i < chunk.getSize(); ++i)
            chunk[i] = (char) data[i % size];

        if ((data[0] & 1) != 0)
            chunk.copyFrom ("Vurazer12VarnixBankVersion100", 0, (size_t) HostStateChunks::bankHeaderSize);
    }

    juce::MemoryBlock before;
    p.getStateInformation (before);
    const auto hostProgramBefore = p.model.getCurrentHostProgram();

    p.setStateInformation (chunk.getData(), (int) chunk.getSize());

    juce::MemoryBlock state;
    p.getStateInformation (state);
    FuzzEnvironment::require (state.getSize() == HostStateChunks::bankChunkSize);

    const auto read = PresetBankFile::bankChunkOf (chunk.getData(), chunk.getSize());

    // Any other content changes nothing.
    if (! read.isThere())
        FuzzEnvironment::require (state == before && p.model.getCurrentHostProgram() == hostProgramBefore);

    // Every slot is the chunk's (inside the preset-bank file wrapper when it
    // has one), but the current host program's, which holds the sound being edited.
    if (read.isThere())
        for (int slot = 0; slot < Bank_Program::numSlots; ++slot)
            if (slot != p.model.getCurrentHostProgram())
            {
                const auto offset = HostStateChunks::bankHeaderSize + (size_t) slot * ProgramLayout::size;
                FuzzEnvironment::require (std::memcmp (static_cast<const char*> (state.getData()) + offset,
                                                       read.data + offset, ProgramLayout::size) == 0);
            }

    juce::MemoryBlock programBefore;
    p.getCurrentProgramStateInformation (programBefore);
    p.setCurrentProgramStateInformation (bytes, (int) size);
    juce::MemoryBlock program;
    p.getCurrentProgramStateInformation (program);
    FuzzEnvironment::require (program.getSize() == HostStateChunks::programChunkSize);

    if (! PresetBankFile::presetChunkOf (bytes, size).isThere())
        FuzzEnvironment::require (program == programBefore);

    p.model.restorePresetChunk (bytes, size);
    p.setCurrentProgram ((int) (size % 99));

    juce::MemoryBlock made;
    VarnixAudioProcessor::makeProgramStateChunk (juce::MemoryBlock (data, size), made);
    FuzzEnvironment::require (made.getSize() == HostStateChunks::programChunkSize);

    // The start-up preset is the same layout, read from its file.
    const auto preset = SettingsFiles::getStartupPresetFile();
    preset.getParentDirectory().createDirectory();
    preset.replaceWithData (data, size);
    p.model.loadStartupPresetFile();

    juce::Array<CommandCode> codes;
    p.model.takeCommands (codes);
    return 0;
}
