#include "VarnixAudioProcessor.h"
#include "HostStateChunks.h"
#include "DSI_Program.h"
#include "ModelHelpers.h"
#include "PresetBankWrapper.h"
#include <gtest/gtest.h>

#include <cstring>

using namespace ModelHelpers;

namespace
{
juce::MemoryBlock sliceOf (const juce::MemoryBlock& block, size_t start, size_t length)
{
    return juce::MemoryBlock (static_cast<const char*> (block.getData()) + start, length);
}

void putEditBuffer (MidiCntrState& model, const juce::String& name)
{
    model.storeProgram (false, 0, 0, programNamed (name));
}

// Restores `block` (an exact copy, so that reading past its end would be
// caught) into a processor editing host program 3 as "Edited before", its
// commands taken; gives the program bank as it was before.
juce::MemoryBlock restoreIntoProgram3 (VarnixAudioProcessor& target, const juce::MemoryBlock& block)
{
    target.setCurrentProgram (3);
    putEditBuffer (target.model, "Edited before");
    takeCommands (target.model);
    const auto bankBefore = target.model.programBank->data;

    juce::HeapBlock<char> exact (block.getSize());
    std::memcpy (exact.get(), block.getData(), block.getSize());
    target.setStateInformation (exact.get(), (int) block.getSize());
    return bankBefore;
}

// A bank chunk whose 99 slots are named "Slot n", whose sound being edited
// is `edited` and whose last byte names `hostProgram`; `size` bytes of it.
juce::MemoryBlock bankChunk (const juce::MemoryBlock& edited, int hostProgram, size_t size = HostStateChunks::bankChunkSize)
{
    juce::MemoryBlock chunk;
    chunk.append ("Vurazer12VarnixBankVersion100", 29);

    for (int slot = 0; slot < 99; ++slot)
        chunk.append (programNamed ("Slot " + juce::String (slot)).getData(), 1024);

    chunk.append (edited.getData(), 1024);
    const auto programByte = (juce::uint8) hostProgram;
    chunk.append (&programByte, 1);
    chunk.setSize (size);
    return chunk;
}
}

TEST (HostState, BankChunkOfAFreshInstance)
{
    VarnixAudioProcessor processor;
    auto& model = processor.model;
    putEditBuffer (model, "Edited");
    const auto slot0Before = model.getProgramBankSlot (0);

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    ASSERT_EQ (chunk.getSize(), HostStateChunks::bankChunkSize);
    EXPECT_EQ (juce::String (static_cast<const char*> (chunk.getData()), 29), "Vurazer12VarnixBankVersion100");
    EXPECT_EQ ((juce::uint8) chunk[102429], 0);

    // Slot 0 takes the EditBuffer before the slots are written: the chunk
    // holds the sound being edited.
    EXPECT_NE (slot0Before, model.getEditBuffer());
    EXPECT_EQ (sliceOf (chunk, 29, 1024), model.getEditBuffer());
    EXPECT_EQ (sliceOf (chunk, 101405, 1024), model.getEditBuffer());
    EXPECT_EQ (model.getCurrentHostProgram(), 0);
    EXPECT_EQ (model.getProgramBankSlot (0), model.getEditBuffer());
}

// Hosts save the state right after loading the plug-in: the first host
// program stays the sound it is.
TEST (HostState, AStateSavedRightAfterLoadingKeepsTheFirstProgram)
{
    VarnixAudioProcessor processor;
    auto& model = processor.model;
    const auto slot0 = model.getProgramBankSlot (0);
    ASSERT_FALSE (model.programBank->getProgramName (0).isEmpty());

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    EXPECT_EQ (sliceOf (chunk, 29, 1024), slot0);
    EXPECT_EQ (sliceOf (chunk, 101405, 1024), slot0);
    EXPECT_EQ (model.getProgramBankSlot (0), slot0);
    EXPECT_EQ (model.getEditBuffer(), slot0);
}

TEST (HostState, BankChunkWithAChosenHostProgramHoldsTheSoundBeingEditedInItsSlot)
{
    VarnixAudioProcessor processor;
    auto& model = processor.model;
    processor.setCurrentProgram (7);
    const auto slot6 = model.getProgramBankSlot (6);
    putEditBuffer (model, "Being edited");

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    ASSERT_EQ (chunk.getSize(), HostStateChunks::bankChunkSize);
    EXPECT_EQ (sliceOf (chunk, 29 + 7 * 1024, 1024), model.getEditBuffer());
    EXPECT_EQ (sliceOf (chunk, 101405, 1024), model.getEditBuffer());
    EXPECT_EQ (sliceOf (chunk, 29 + 6 * 1024, 1024), slot6);
    EXPECT_EQ ((juce::uint8) chunk[102429], 7);
    EXPECT_EQ (model.programBank->getProgramName (7), "Being edited");
    EXPECT_EQ (model.getCurrentHostProgram(), 7);
}

// However the host chose a program before (hosts reopening a session set
// their program parameter first), the state brings back its own sound being
// edited and its host program; nothing else of the model moves.
TEST (HostState, BankChunkRestoresTheProgramsTheSoundBeingEditedAndItsHostProgram)
{
    VarnixAudioProcessor target;
    target.setCurrentProgram (42);
    putEditBuffer (target.model, "Before");
    takeCommands (target.model);

    // The sound being edited differs from its slot's program, as in a chunk
    // of an earlier build that did not store it in its slot first.
    const auto chunk = bankChunk (programNamed ("Edited"), 42);
    target.setStateInformation (chunk.getData(), (int) chunk.getSize());

    for (int slot = 0; slot < 99; ++slot)
        if (slot != 42)
            EXPECT_EQ (target.getProgramName (slot), "Slot " + juce::String (slot));

    EXPECT_EQ (target.getCurrentProgram(), 42);
    EXPECT_EQ (target.getProgramName (42), "Edited");
    EXPECT_EQ (target.model.getEditBuffer(), programNamed ("Edited"));
    EXPECT_EQ (takeCommands (target.model), juce::Array<CommandCode> (editBufferChanged));

    // Another host program: it becomes the current one.
    const auto other = bankChunk (programNamed ("Other"), 7);
    target.setStateInformation (other.getData(), (int) other.getSize());
    EXPECT_EQ (target.getCurrentProgram(), 7);
    EXPECT_EQ (target.model.getEditBuffer(), programNamed ("Other"));
    EXPECT_EQ (target.getProgramName (42), "Slot 42");
}

// A chunk of an older or foreign origin too short to hold the sound being
// edited and its host program, or naming no host program, brings back the
// 99 programs only; the current host program stays, and its restored slot
// becomes the sound being edited: the next save keeps the restored program
// instead of writing the sound edited before over it.
TEST (HostState, ABankChunkWithoutASoundBeingEditedRestoresTheProgramsAndTheCurrentProgramsSlotIsTheSound)
{
    const struct { const char* name; juce::MemoryBlock chunk; } cases[] = {
        { "the slots alone", bankChunk (programNamed ("Edited"), 42, HostStateChunks::bankSlotsEnd) },
        { "no program byte", bankChunk (programNamed ("Edited"), 42, HostStateChunks::bankChunkSize - 1) },
        { "program 99", bankChunk (programNamed ("Edited"), 99) },
        { "program 255", bankChunk (programNamed ("Edited"), 255) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VarnixAudioProcessor target;
        restoreIntoProgram3 (target, c.chunk);

        for (int slot = 0; slot < 99; ++slot)
            EXPECT_EQ (target.getProgramName (slot), "Slot " + juce::String (slot));

        EXPECT_EQ (target.getCurrentProgram(), 3);
        EXPECT_EQ (target.model.getEditBuffer(), programNamed ("Slot 3"));
        EXPECT_EQ (takeCommands (target.model), juce::Array<CommandCode> (editBufferChanged));

        juce::MemoryBlock saved;
        target.getStateInformation (saved);
        EXPECT_EQ (sliceOf (saved, 29, 99 * 1024), sliceOf (c.chunk, 29, 99 * 1024));
    }
}

// A chunk in the preset-bank file wrapper (a ".fxb" as older hosts saved it)
// is read through the wrapper; a wrapper that holds no chunk of a plug-in's
// own data, or less than it announces, changes nothing.
TEST (HostState, ABankChunkInThePresetBankFileWrapperIsReadThroughIt)
{
    const auto chunk = bankChunk (programNamed ("Edited"), 42);
    auto withTail = chunk;
    withTail.append ("tail", 4);

    const struct { const char* name; juce::MemoryBlock block; bool restores; } cases[] = {
        { "wrapped", PresetBankWrapper::wrap (chunk), true },
        { "bytes after the announced chunk", PresetBankWrapper::wrap (withTail, "FBCh", (juce::int64) chunk.getSize()), true },
        { "announcing a byte more than it holds", PresetBankWrapper::wrap (chunk, "FBCh", (juce::int64) chunk.getSize() + 1), false },
        { "announcing 4 GB", PresetBankWrapper::wrap (chunk, "FBCh", 0xffffffffLL), false },
        { "parameter values, no chunk", PresetBankWrapper::wrap (chunk, "FxBk"), false },
        { "the wrapper's header cut short", sliceOf (PresetBankWrapper::wrap (chunk), 0, 100), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VarnixAudioProcessor target;
        const auto bankBefore = restoreIntoProgram3 (target, c.block);

        if (c.restores)
        {
            for (int slot = 0; slot < 99; ++slot)
                if (slot != 42)
                    EXPECT_EQ (target.getProgramName (slot), "Slot " + juce::String (slot));

            EXPECT_EQ (target.getCurrentProgram(), 42);
            EXPECT_EQ (target.model.getEditBuffer(), programNamed ("Edited"));
        }
        else
        {
            EXPECT_EQ (target.model.programBank->data, bankBefore);
            EXPECT_EQ (target.getCurrentProgram(), 3);
            EXPECT_EQ (target.model.getEditBuffer(), programNamed ("Edited before"));
            EXPECT_TRUE (takeCommands (target.model).isEmpty());
        }
    }
}

// Only a bank chunk of this plug-in is restored: its header, then at least
// the 99 programs, as it is or in the preset-bank file wrapper. Any other
// content of any size changes nothing. The version after the header is not
// compared, and the programs' bytes are not judged (a program a SysEx dump
// brought may have any byte in its name): every chunk the plug-in wrote loads.
TEST (HostState, OnlyABankChunkOfThisPlugInIsRestored)
{
    const auto chunk = bankChunk (programNamed ("Edited"), 42);

    const auto randomBytes = [] (size_t size, juce::int64 seed)
    {
        juce::MemoryBlock bytes (size);
        juce::Random random (seed);

        for (size_t i = 0; i < size; ++i)
            bytes[i] = (char) random.nextInt (256);

        return bytes;
    };

    auto headerOverRandomBytes = randomBytes (50000, 3);
    headerOverRandomBytes.copyFrom ("Vurazer12VarnixBankVersion100", 0, 29);

    auto anotherVersion = chunk;
    anotherVersion.copyFrom ("Version101", 19, 10);

    auto binaryNames = chunk;
    const char odd[] { 0x00, 0x01, 0x1f, 0x7f, (char) 0x80, (char) 0xff };
    binaryNames.copyFrom (odd, (int) (29 + 10 * 1024 + ProgramLayout::nameOffset), sizeof (odd));

    const struct { const char* name; juce::MemoryBlock block; bool restores; } cases[] = {
        { "101,405 random bytes", randomBytes (HostStateChunks::bankSlotsEnd, 1), false },
        { "102,430 random bytes", randomBytes (HostStateChunks::bankChunkSize, 2), false },
        { "random bytes in the wrapper", PresetBankWrapper::wrap (randomBytes (HostStateChunks::bankChunkSize, 4)), false },
        { "a wrapper nested in a wrapper", PresetBankWrapper::wrap (PresetBankWrapper::wrap (chunk)), false },
        { "the header over too few bytes", headerOverRandomBytes, false },
        { "the chunk a byte off", sliceOf (chunk, 1, chunk.getSize() - 1), false },
        { "another version after the header", anotherVersion, true },
        { "names of any byte", binaryNames, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VarnixAudioProcessor target;
        const auto bankBefore = restoreIntoProgram3 (target, c.block);

        if (c.restores)
        {
            // Every slot is the chunk's, but host program 42's, which holds the sound being edited.
            const auto& bank = target.model.programBank->data;
            EXPECT_EQ (sliceOf (bank, 0, 42 * 1024), sliceOf (c.block, 29, 42 * 1024));
            EXPECT_EQ (sliceOf (bank, 43 * 1024, 56 * 1024), sliceOf (c.block, 29 + 43 * 1024, 56 * 1024));
            EXPECT_EQ (target.getCurrentProgram(), 42);
            EXPECT_EQ (target.model.getEditBuffer(), programNamed ("Edited"));
        }
        else
        {
            EXPECT_EQ (target.model.programBank->data, bankBefore);
            EXPECT_EQ (target.getCurrentProgram(), 3);
            EXPECT_EQ (target.model.getEditBuffer(), programNamed ("Edited before"));
            EXPECT_TRUE (takeCommands (target.model).isEmpty());
        }
    }
}

// A program chunk (a ".fxp", a library program) applies only when it is this
// plug-in's: its header, then a whole program. Random bytes, another
// header or a bank chunk change neither the slot nor the sound being edited.
TEST (HostState, OnlyAProgramChunkOfThisPlugInIsApplied)
{
    juce::MemoryBlock own;
    VarnixAudioProcessor::makeProgramStateChunk (programNamed ("Own"), own);

    juce::MemoryBlock random (HostStateChunks::programChunkSize);
    juce::Random generator (1057);

    for (size_t i = 0; i < random.getSize(); ++i)
        random[i] = (char) generator.nextInt (256);

    auto anotherVersion = own;
    anotherVersion.copyFrom ("Version101", 23, 10);
    juce::MemoryBlock zeroHeader (33, true);
    zeroHeader.append (programNamed ("Foreign").getData(), 1024);

    const struct { const char* name; juce::MemoryBlock block; bool applies; } cases[] = {
        { "1,057 random bytes", random, false },
        { "33 zero bytes and a program", zeroHeader, false },
        { "a bank chunk", bankChunk (programNamed ("Bank"), 3), false },
        { "the chunk a byte off", sliceOf (own, 1, own.getSize() - 1), false },
        { "another version after the header", anotherVersion, true },
        { "the chunk and more", [&] { auto b = own; b.append ("more", 4); return b; }(), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VarnixAudioProcessor target;
        target.setCurrentProgram (4);
        putEditBuffer (target.model, "Edited before");
        takeCommands (target.model);
        const auto bankBefore = target.model.programBank->data;

        juce::HeapBlock<char> exact (c.block.getSize());
        std::memcpy (exact.get(), c.block.getData(), c.block.getSize());
        target.setCurrentProgramStateInformation (exact.get(), (int) c.block.getSize());

        if (c.applies)
        {
            EXPECT_EQ (target.getProgramName (4), "Own");
            EXPECT_EQ (target.model.getEditBuffer(), programNamed ("Own"));
            EXPECT_EQ (takeCommands (target.model), juce::Array<CommandCode> (editBufferChanged));
        }
        else
        {
            EXPECT_EQ (target.model.programBank->data, bankBefore);
            EXPECT_EQ (target.model.getEditBuffer(), programNamed ("Edited before"));
            EXPECT_TRUE (takeCommands (target.model).isEmpty());
        }
    }
}

TEST (HostState, ShortOrMissingBlocksAreRefusedAndChangeNothing)
{
    VarnixAudioProcessor source;
    source.model.programBank->renameProgram (0, "Would change");
    source.setCurrentProgram (0);
    juce::MemoryBlock savedBank, programChunk;
    source.getStateInformation (savedBank);
    source.getCurrentProgramStateInformation (programChunk);

    VarnixAudioProcessor target;
    target.setCurrentProgram (3);
    takeCommands (target.model);
    const auto bankBefore = target.model.programBank->data;
    const auto editBefore = target.model.getEditBuffer();

    for (int size : { 0, 10, 29, 101404 })
        target.setStateInformation (savedBank.getData(), size);
    target.setStateInformation (nullptr, 200000);

    for (int size : { 0, 33, 1056 })
        target.setCurrentProgramStateInformation (programChunk.getData(), size);
    target.setCurrentProgramStateInformation (nullptr, 2000);

    EXPECT_EQ (target.model.programBank->data, bankBefore);
    EXPECT_EQ (target.model.getEditBuffer(), editBefore);
    EXPECT_EQ (target.model.getCurrentHostProgram(), 3);
    EXPECT_TRUE (takeCommands (target.model).isEmpty());

    // Exactly the bank's slots is enough.
    target.setStateInformation (savedBank.getData(), 101405);
    EXPECT_EQ (target.getProgramName (0), "Would change");
}

TEST (HostState, ProgramChunkRoundTrip)
{
    VarnixAudioProcessor processor;
    auto& model = processor.model;
    putEditBuffer (model, "Current");

    juce::MemoryBlock chunk;
    processor.getCurrentProgramStateInformation (chunk);
    ASSERT_EQ (chunk.getSize(), HostStateChunks::programChunkSize);
    EXPECT_EQ (juce::String (static_cast<const char*> (chunk.getData()), 33), "Vurazer12VarnixSettingsVersion100");
    EXPECT_EQ (sliceOf (chunk, 33, 1024), model.getEditBuffer());
    EXPECT_EQ (model.getCurrentHostProgram(), 0);
    EXPECT_EQ (model.getProgramBankSlot (0), model.getEditBuffer());

    // Another instance's chunk applies to the current host program.
    juce::MemoryBlock other;
    VarnixAudioProcessor::makeProgramStateChunk (programNamed ("Other"), other);
    processor.setCurrentProgram (4);
    takeCommands (model);
    processor.setCurrentProgramStateInformation (other.getData(), (int) other.getSize());
    EXPECT_EQ (processor.getProgramName (4), "Other");
    EXPECT_EQ (model.programBank->getCurrentProgramName().trimEnd(), "Other");
    EXPECT_EQ (takeCommands (model), juce::Array<CommandCode> (editBufferChanged));

    juce::MemoryBlock made;
    made.append ("junk", 4);
    VarnixAudioProcessor::makeProgramStateChunk (programNamed ("Made"), made);
    ASSERT_EQ (made.getSize(), 1057u);
    EXPECT_EQ (sliceOf (made, 33, 1024), programNamed ("Made"));
}

TEST (HostState, StartupPresetChunk)
{
    MidiCntrState model;
    takeCommands (model);
    juce::MemoryBlock preset;
    VarnixAudioProcessor::makeProgramStateChunk (programNamed ("Preset"), preset);

    juce::MemoryBlock wrongHeader (preset);
    wrongHeader[0] = 'X';
    const auto slot0 = model.getProgramBankSlot (0);
    EXPECT_FALSE (model.restorePresetChunk (wrongHeader.getData(), wrongHeader.getSize()));
    EXPECT_FALSE (model.restorePresetChunk (preset.getData(), 1056));
    EXPECT_EQ (model.getProgramBankSlot (0), slot0);
    EXPECT_TRUE (takeCommands (model).isEmpty());

    EXPECT_TRUE (model.restorePresetChunk (preset.getData(), preset.getSize()));
    EXPECT_EQ (model.getCurrentHostProgram(), 0);
    EXPECT_EQ (model.programBank->getProgramName (0), "Preset");
    EXPECT_EQ (takeCommands (model), juce::Array<CommandCode> (editBufferChanged));
}
