/*
 * Stores a bank's 99 programs back to back in one MemoryBlock, slot k at k * ProgramLayout::size,
 * next to a separate current-program buffer. Readers of a slot answer a negative slot with an
 * empty, zero or default result, and writers ignore it. The methods taking a non-const MemoryBlock
 * reset it after use. Whole-bank data comes in from SysEx dumps or from a cache image, read at 13
 * + n * bankBytes.
 */
#include "Bank_Program.h"
#include "DSI_Program.h"

namespace
{
// With 1024-byte programs, slot 3 begins at 3 * 1024 = 3072.
size_t slotOffset (int slot) noexcept { return (size_t) slot * (size_t) ProgramLayout::size; }
}

Bank_Program::Bank_Program (const juce::String& bankName)
    : name (bankName), currentProgram ((size_t) ProgramLayout::size, true)
{
}

Bank_Program::~Bank_Program() = default;

juce::MemoryBlock Bank_Program::getProgramData (int slot) const
{
    const auto start = slotOffset (slot);

    if (slot < 0 || start >= data.getSize())
        return {};

    // The length is clipped to what remains, so a short data block yields a shorter program.
    return ByteBlock::slice (data, start, juce::jmin ((size_t) ProgramLayout::size, data.getSize() - start));
}

juce::MemoryBlock Bank_Program::getProgramBlock (int slot) const
{
    // A negative slot yields a zero-filled program of full size.
    if (slot < 0)
        return juce::MemoryBlock ((size_t) ProgramLayout::size, true);

    return ByteBlock::slice (data, slotOffset (slot), (size_t) ProgramLayout::size);
}

void Bank_Program::copyProgramTo (int slot, void* dest) const noexcept
{
    auto* out = static_cast<juce::uint8*> (dest);
    // A negative slot is read as slot 0.
    const auto start = slotOffset (juce::jmax (0, slot));

    for (size_t i = 0; i < (size_t) ProgramLayout::size; ++i)
        out[i] = ByteBlock::read (data, start + i);
}

juce::uint8 Bank_Program::getProgramByte (int slot, int offset) const noexcept
{
    if (slot < 0 || offset < 0)
        return 0;

    return ByteBlock::read (data, slotOffset (slot) + (size_t) offset);
}

void Bank_Program::setProgram (int slot, juce::MemoryBlock& bytes)
{
    setProgramBytes (slot, bytes);
    bytes.reset();
}

void Bank_Program::setProgramBytes (int slot, const juce::MemoryBlock& bytes)
{
    if (slot < 0)
        return;

    ByteBlock::write (data, slotOffset (slot), bytes.getData(), bytes.getSize());
}

juce::String Bank_Program::readName (const juce::MemoryBlock& block, size_t offset)
{
    juce::String result;

    for (size_t i = 0; i < (size_t) ProgramLayout::nameLength; ++i)
    {
        const auto index = offset + (size_t) ProgramLayout::nameOffset + i;

        if (index >= block.getSize())
            break;

        // Zero bytes are skipped rather than ending the name, and each other byte becomes the
        // character with that code.
        if (const auto byte = ByteBlock::read (block, index); byte != 0)
            result += (juce::juce_wchar) byte;
    }

    return result;
}

juce::String Bank_Program::getProgramName (int slot) const
{
    return getProgramNameUntrimmed (slot).trimEnd();
}

juce::String Bank_Program::getProgramNameUntrimmed (int slot) const
{
    return slot < 0 ? juce::String() : readName (data, slotOffset (slot));
}

void Bank_Program::renameProgram (int slot, const juce::String& newName)
{
    if (slot < 0)
        return;

    writeProgramName (data, slotOffset (slot) + (size_t) ProgramLayout::nameOffset, newName);
}

int Bank_Program::getProgramCategory (int slot) const
{
    return getProgramByte (slot, ProgramLayout::categoryOffset);
}

void Bank_Program::setProgramCategory (int slot, int category)
{
    if (slot < 0)
        return;

    const auto byte = (juce::uint8) category;
    ByteBlock::write (data, slotOffset (slot) + (size_t) ProgramLayout::categoryOffset, &byte, 1);
}

juce::String Bank_Program::getArpIndicator (int slot) const
{
    // Either layer's arp byte being nonzero shows "(A)", and a negative slot reads both bytes as
    // 0.
    const bool arpOn = getProgramByte (slot, ProgramLayout::arpOnLayerA) != 0
                    || getProgramByte (slot, ProgramLayout::arpOnLayerB) != 0;
    return arpOn ? "(A)" : "";
}

juce::String Bank_Program::getAbModeText (int slot) const
{
    // A slot whose mode byte lies past the data gives "NOR" instead of reading it.
    if (slot < 0 || slotOffset (slot) + (size_t) ProgramLayout::abModeOffset >= data.getSize())
        return "NOR";

    return abModeShortText (getProgramByte (slot, ProgramLayout::abModeOffset));
}

juce::MemoryBlock Bank_Program::makeProgramDump (int slot) const
{
    return DSI_Program::makeEditBufferDump (getProgramBlock (slot));
}

void Bank_Program::importSysexBank (juce::MemoryBlock& dumps)
{
    const auto dumpSize = (size_t) ProgramLayout::programDumpSize;
    // A bank holds 99 programs: dumps past the 99th are dropped.
    const int count = (int) juce::jmin ((size_t) numSlots, dumps.getSize() / dumpSize);

    // Only a full set of 99 dumps rebuilds data from nothing, program after program. Fewer dumps
    // overwrite slots 0..count-1 and leave the rest. With 2.5 dumps' worth of bytes, count is 2
    // and the partial third is ignored.
    if (count == numSlots)
        data.reset();

    for (int k = 0; k < count; ++k)
    {
        DSI_Program program;
        // Dump k is copied out from k * programDumpSize before it is loaded.
        juce::MemoryBlock slice (static_cast<const char*> (dumps.getData()) + (size_t) k * dumpSize, dumpSize);
        program.loadFromSysex (slice);

        if (count == numSlots)
            data.append (program.data.getData(), program.data.getSize());
        else
            setProgramBytes (k, program.data);
    }

    dumps.reset();
}

void Bank_Program::loadFromCacheImage (int bankNumber, const juce::MemoryBlock& image)
{
    const auto start = (size_t) 13 + (size_t) bankNumber * bankBytes;

    // Rejects a negative bank or one whose bytes would run past the image's end.
    if (bankNumber < 0 || start + bankBytes > image.getSize())
        return;

    data.replaceAll (static_cast<const char*> (image.getData()) + start, bankBytes);
}

juce::MemoryBlock Bank_Program::getCurrentProgramBytes() const
{
    return ByteBlock::slice (currentProgram, 0, (size_t) ProgramLayout::size);
}

void Bank_Program::setCurrentProgram (juce::MemoryBlock& block)
{
    // Keeps at most ProgramLayout::size bytes of block, then empties block.
    currentProgram = ByteBlock::slice (block, 0, (size_t) ProgramLayout::size);
    block.reset();
}

void Bank_Program::setProgramAndCurrent (int slot, juce::MemoryBlock& bytes)
{
    auto program = ByteBlock::slice (bytes, 0, (size_t) ProgramLayout::size);
    setProgramBytes (slot, program);
    // The slot and the current program get the same trimmed bytes.
    currentProgram = program;
    bytes.reset();
}

juce::MemoryBlock Bank_Program::storeCurrentProgram (int slot)
{
    auto program = getCurrentProgramBytes();
    setProgramBytes (slot, program);
    // Returns the copy it stored.
    return program;
}

juce::String Bank_Program::getCurrentProgramName() const
{
    return readName (currentProgram, 0);
}

int Bank_Program::getCurrentCategory() const
{
    return currentProgram.getSize() > (size_t) ProgramLayout::categoryOffset
               ? ByteBlock::read (currentProgram, (size_t) ProgramLayout::categoryOffset) : 0;
}

juce::String Bank_Program::getCurrentArpIndicator() const
{
    const auto size = currentProgram.getSize();

    // A buffer shorter than 297 bytes shows no indicator, and layer B's byte is read only when
    // more than 808 bytes are present.
    if (size < 297)
        return {};

    const bool arpOn = ByteBlock::read (currentProgram, (size_t) ProgramLayout::arpOnLayerA) != 0
                    || (size > 808 && ByteBlock::read (currentProgram, (size_t) ProgramLayout::arpOnLayerB) != 0);
    return arpOn ? "(A)" : "";
}

juce::String Bank_Program::getCurrentAbModeText() const
{
    // A buffer shorter than 426 bytes reads as "NOR", as getAbModeText does for a slot past the
    // data.
    if (currentProgram.getSize() < 426)
        return "NOR";

    return abModeShortText (ByteBlock::read (currentProgram, (size_t) ProgramLayout::abModeOffset));
}
