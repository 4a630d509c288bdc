#pragma once

#include "ProgramData.h"

#include <juce_core/juce_core.h>

// The programs that processes sharing one library file add, rename and
// delete: each carries its owner (the process that may change it) and a
// serial number in bytes no librarian action touches, so a program is known
// again under any name.
namespace PeerRecords
{
constexpr size_t ownerOffset = 1000;
constexpr size_t serialOffset = 1001;   // three 7-bit bytes

inline juce::MemoryBlock make (int owner, int serial, const juce::String& name)
{
    juce::MemoryBlock record ((size_t) ProgramLayout::size, true);

    for (size_t i = 0; i < record.getSize(); ++i)
        record[i] = (char) ((i * 5 + (size_t) serial * 11 + (size_t) owner * 3) & 0x7f);

    writeProgramName (record, (size_t) ProgramLayout::nameOffset, name);
    record[(size_t) ProgramLayout::categoryOffset] = (char) (serial % ProgramLayout::numCategories);
    record[ownerOffset] = (char) owner;
    record[serialOffset] = (char) (serial & 0x7f);
    record[serialOffset + 1] = (char) ((serial >> 7) & 0x7f);
    record[serialOffset + 2] = (char) ((serial >> 14) & 0x7f);
    return record;
}

inline const juce::uint8* at (const juce::MemoryBlock& records, int n)
{
    return static_cast<const juce::uint8*> (records.getData()) + (size_t) n * (size_t) ProgramLayout::size;
}

inline int count (const juce::MemoryBlock& records) { return (int) (records.getSize() / (size_t) ProgramLayout::size); }
inline int ownerOf (const juce::MemoryBlock& records, int n) { return at (records, n)[ownerOffset]; }

inline int serialOf (const juce::MemoryBlock& records, int n)
{
    const auto* r = at (records, n);
    return r[serialOffset] | (r[serialOffset + 1] << 7) | (r[serialOffset + 2] << 14);
}

inline juce::String nameOf (const juce::MemoryBlock& records, int n)
{
    return juce::String (reinterpret_cast<const char*> (at (records, n)) + ProgramLayout::nameOffset,
                         (size_t) ProgramLayout::nameLength).trimEnd();
}

// "owner/serial name", one program as the processes report it.
inline juce::String describe (const juce::MemoryBlock& records, int n)
{
    return juce::String (ownerOf (records, n)) + "/" + juce::String (serialOf (records, n)) + " " + nameOf (records, n);
}
}
