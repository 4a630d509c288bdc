/*
 * Helpers on a program's byte blocks: writes that grow the block and slices padded with zeros, the
 * wire packing through PackedMsb, the program-name character rules and the A/B-mode short texts.
 * writeProgramName builds its 16 bytes through nameCharCode and stores them with ByteBlock::write.
 */
#include "ProgramData.h"
#include "PackedMsb.h"

namespace ByteBlock
{
void write (juce::MemoryBlock& block, size_t position, const void* bytes, size_t count)
{
    if (count == 0)
        return;

    const auto size = block.getSize();

    // A position past the end does not leave a gap: the bytes go right after the last one.
    if (position >= size)
    {
        block.append (bytes, count);
        return;
    }

    // A write that runs over the end grows the block first, e.g. size 1024, position 1020, count
    // 16 gives size 1036.
    if (position + count > size)
        block.setSize (position + count, false);

    block.copyFrom (bytes, (int) position, count);
}

juce::MemoryBlock slice (const juce::MemoryBlock& block, size_t position, size_t count)
{
    // Zero-filled, so the part past the source's end reads 0.
    juce::MemoryBlock result (count, true);

    if (position < block.getSize())
        result.copyFrom (static_cast<const char*> (block.getData()) + position, 0,
                         juce::jmin (count, block.getSize() - position));

    return result;
}
}

juce::MemoryBlock packProgramData (const void* data, size_t length)
{
    juce::MemoryBlock packed ((size_t) PackedMsb::packedProgramBytes);
    PackedMsb::packProgram (static_cast<const uint8_t*> (data), length, static_cast<uint8_t*> (packed.getData()));
    return packed;
}

void unpackMsbData (const void* packed, size_t length, juce::MemoryBlock& out)
{
    // The output is always programBytes long, whatever `length` is.
    out.setSize ((size_t) PackedMsb::programBytes, false);
    PackedMsb::unpackProgram (static_cast<const uint8_t*> (packed), length, static_cast<uint8_t*> (out.getData()));
}

juce::uint8 nameCharCode (juce::juce_wchar character) noexcept
{
    return (character >= 20 && character <= 159) ? (juce::uint8) character : (juce::uint8) 32;
}

const juce::String& programNameCharacters()
{
    static const juce::String characters = []
    {
        juce::String all;

        // Codes 32..126.
        for (juce::juce_wchar c = 32; c < 127; ++c)
            all += c;

        return all;
    }();

    return characters;
}

void writeProgramName (juce::MemoryBlock& program, size_t offset, const juce::String& name)
{
    juce::uint8 bytes[ProgramLayout::nameLength];
    auto chars = name.getCharPointer();

    for (int i = 0; i < ProgramLayout::nameLength; ++i)
    {
        // Once the name runs out, blanks pad it; characters after the 16th are dropped.
        const auto c = chars.isEmpty() ? (juce::juce_wchar) ' ' : chars.getAndAdvance();
        bytes[i] = nameCharCode (c);
    }

    ByteBlock::write (program, offset, bytes, sizeof (bytes));
}

juce::String abModeShortText (int value)
{
    switch (value)
    {
        case 0:  return "NOR";
        case 1:  return "A + B";
        case 2:  return "A | B";
        default: return {};
    }
}
