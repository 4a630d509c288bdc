/*
 * Holds one program's bytes and name, and converts between those bytes and the synthesizer's SysEx
 * dumps. Incoming dumps are recognised by length alone and unpacked past their 4- or 6-byte header
 * into `data`. Outgoing dumps wrap the packed program in a header and F7 through frameDump. `name`
 * is a cache: getName and each successful loadFromSysex refresh it, and setName writes it back
 * into the bytes.
 */
#include "DSI_Program.h"
#include "BankFolder.h"

DSI_Program::DSI_Program()
{
    // The program starts as the default program's bytes; `name` stays empty until getName or a
    // load.
    loadInitProgram();
}

DSI_Program::~DSI_Program() = default;

void DSI_Program::loadInitProgram()
{
    const auto dump = BankFolder::defaultProgramDump();
    const auto* bytes = static_cast<const juce::uint8*> (dump.getData());
    size_t offset = 0;

    // A 1176-byte edit buffer dump has the 4-byte header F0 01 2B 03, and a 1178-byte program dump
    // adds bank and program bytes after it; any other size is unpacked from offset 0.
    if (dump.getSize() == (size_t) ProgramLayout::editBufferDumpSize)
        offset = 4;
    else if (dump.getSize() == (size_t) ProgramLayout::programDumpSize)
        offset = 6;

    unpackMsbData (bytes + offset, dump.getSize() - offset, data);
}

bool DSI_Program::loadFromSysex (juce::MemoryBlock& block)
{
    const auto size = block.getSize();
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    bool loaded = true;

    if (size == (size_t) ProgramLayout::size)
        data = block;
    else if (size == (size_t) ProgramLayout::editBufferDumpSize)
        unpackMsbData (bytes + 4, (size_t) ProgramLayout::packedSize, data);
    else if (size == (size_t) ProgramLayout::programDumpSize)
        unpackMsbData (bytes + 6, (size_t) ProgramLayout::packedSize, data);
    else
        loaded = false;

    // The block is emptied even when its length was not recognised, so the caller cannot retry
    // with it.
    block.reset();

    // Called only to refresh the cached `name` from the new bytes.
    if (loaded)
        getName();

    return loaded;
}

namespace
{
// The header, the packed program and F7.
juce::MemoryBlock frameDump (const juce::uint8* header, size_t headerSize, const juce::MemoryBlock& programBytes)
{
    juce::MemoryBlock dump (header, headerSize);
    dump.append (packProgramData (programBytes.getData(), programBytes.getSize()).getData(), (size_t) ProgramLayout::packedSize);
    const juce::uint8 end = 0xf7;
    dump.append (&end, 1);
    return dump;
}
}

juce::MemoryBlock DSI_Program::makeEditBufferDump (const juce::MemoryBlock& programBytes)
{
    static const juce::uint8 header[] = { 0xf0, 0x01, 0x2b, 0x03 };
    return frameDump (header, sizeof (header), programBytes);
}

juce::MemoryBlock DSI_Program::makeProgramDump (int bank, int program, const juce::MemoryBlock& programBytes)
{
    // Masking to 7 bits keeps bank and program valid SysEx data bytes: bank 130 becomes 2.
    const juce::uint8 header[] = { 0xf0, 0x01, 0x2b, 0x02, (juce::uint8) (bank & 0x7f), (juce::uint8) (program & 0x7f) };
    return frameDump (header, sizeof (header), programBytes);
}

juce::String DSI_Program::getName()
{
    juce::String result;

    for (int i = 0; i < ProgramLayout::nameLength; ++i)
    {
        const auto index = (size_t) (ProgramLayout::nameOffset + i);
        const auto byte = ByteBlock::read (data, index);
        // A control byte such as 0x0A, or a position past the end of `data`, shows as 'A'.
        result += (index < data.getSize() && byte >= 32) ? (juce::juce_wchar) byte : (juce::juce_wchar) 'A';
    }

    name = result;
    return result;
}

void DSI_Program::setName (const juce::String& newName)
{
    // "Bass" gets 12 trailing spaces; a 20-character name loses its last 4.
    name = newName.substring (0, ProgramLayout::nameLength).paddedRight (' ', ProgramLayout::nameLength);
    writeProgramName (data, (size_t) ProgramLayout::nameOffset, name);
}

void DSI_Program::setData (juce::MemoryBlock& block)
{
    // A longer block keeps its first 1024 bytes; a shorter one is kept whole.
    data = ByteBlock::slice (block, 0, juce::jmin (block.getSize(), (size_t) ProgramLayout::size));
    block.reset();
}

void DSI_Program::replaceData (const juce::MemoryBlock& block)
{
    if (block.getSize() == (size_t) ProgramLayout::size)
        data = block;
}

juce::MemoryBlock DSI_Program::getDataBlock() const
{
    return ByteBlock::slice (data, 0, (size_t) ProgramLayout::size);
}

int DSI_Program::getCategory() const
{
    // 0 when `data` is too short to hold the category byte.
    return data.getSize() > (size_t) ProgramLayout::categoryOffset ? ByteBlock::read (data, (size_t) ProgramLayout::categoryOffset) : 0;
}

int DSI_Program::splitSysexStream (juce::MemoryBlock& stream)
{
    // Both are cleared first, so a stream without a whole dump leaves `data` empty and returns 0.
    data.reset();
    dumpCount = 0;

    const auto* bytes = static_cast<const juce::uint8*> (stream.getData());
    const auto size = stream.getSize();
    const auto length = (size_t) ProgramLayout::programDumpSize;

    for (size_t i = 0; i < size;)
    {
        // A 1178-byte run from F0 to F7 is copied whole and skipped past; any other byte advances
        // by one. Two back-to-back dumps give 2356 bytes and a count of 2.
        if (bytes[i] == 0xf0 && i + length - 1 < size && bytes[i + length - 1] == 0xf7)
        {
            data.append (bytes + i, length);
            ++dumpCount;
            i += length;
        }
        else
        {
            ++i;
        }
    }

    stream.reset();
    return dumpCount;
}
