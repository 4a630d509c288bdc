#pragma once

#include <juce_core/juce_core.h>

// A program is 1024 bytes: layer A in 0..511, layer B in 512..1023 with the
// same layout. The fixed places of the whole program are read from layer A.
namespace ProgramLayout
{
    constexpr int size = 1024;
    constexpr int layerSize = 512;
    constexpr int nameOffset = 402;
    constexpr int nameLength = 16;
    constexpr int abModeOffset = 425;
    constexpr int categoryOffset = 426;
    constexpr int arpOnLayerA = 296;
    constexpr int arpOnLayerB = 808;
    constexpr int packedSize = 1171;
    constexpr int editBufferDumpSize = 1176;   // F0 01 2B 03, packed data, F7
    constexpr int programDumpSize = 1178;      // F0 01 2x 02 bank program, packed data, F7
    constexpr int numCategories = 26;
}

// Reads and writes on the program's growable byte arrays: a read past the end
// gives 0; a write at or past the end appends at the end.
namespace ByteBlock
{
    inline juce::uint8 read (const juce::MemoryBlock& block, size_t index) noexcept
    {
        return index < block.getSize() ? static_cast<const juce::uint8*> (block.getData())[index] : (juce::uint8) 0;
    }

    void write (juce::MemoryBlock& block, size_t position, const void* bytes, size_t count);

    // `count` bytes from `position`, zero where the block ends.
    juce::MemoryBlock slice (const juce::MemoryBlock& block, size_t position, size_t count);
}

// The packing of a program for the wire (PackedMsbFormat).
juce::MemoryBlock packProgramData (const void* data, size_t length);          // 1171 bytes
void unpackMsbData (const void* packed, size_t length, juce::MemoryBlock& out); // exactly 1024 bytes

// The name-character rule: codes 20..159 are kept, everything else is a blank.
juce::uint8 nameCharCode (juce::juce_wchar character) noexcept;

// The characters a name editor accepts as they are typed or pasted: those a
// program name shows back as they are (the printable ASCII characters, the
// blank included). Up to ProgramLayout::nameLength of them.
const juce::String& programNameCharacters();

// Writes a name cut or padded to 16 characters into `program` at `offset`.
void writeProgramName (juce::MemoryBlock& program, size_t offset, const juce::String& name);

// The A/B-mode short texts of the bank grid and program display.
juce::String abModeShortText (int value);
