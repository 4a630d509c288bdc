#pragma once

#include <juce_core/juce_core.h>

// A bank chunk in the standard preset-bank file wrapper, as older hosts and
// versions saved a ".fxb": 160 bytes of big-endian fields ("CcnK", the size
// of what follows that field, the kind "FBCh" for a plug-in's own data, the
// format version, the plug-in's id and version, the number of programs, the
// current program, 124 reserved bytes, the chunk's size), then the chunk.
// `kind` and `announcedSize` (the chunk's size when negative) make a
// wrapper of another kind or one that announces more or less than it holds.
namespace PresetBankWrapper
{
inline juce::MemoryBlock wrap (const void* chunk, size_t size, const char* kind = "FBCh", juce::int64 announcedSize = -1)
{
    const auto announced = (int) (announcedSize < 0 ? (juce::int64) size : announcedSize);
    juce::MemoryOutputStream out;
    out.write ("CcnK", 4);
    out.writeIntBigEndian (160 - 8 + announced);
    out.write (kind, 4);
    out.writeIntBigEndian (2);                 // format version
    out.write ("P12v", 4);                     // the plug-in's id
    out.writeIntBigEndian (1);                 // its version
    out.writeIntBigEndian (99);                // programs
    out.writeIntBigEndian (0);                 // current program
    out.writeRepeatedByte (0, 124);
    out.writeIntBigEndian (announced);
    out.write (chunk, size);
    return out.getMemoryBlock();
}

inline juce::MemoryBlock wrap (const juce::MemoryBlock& chunk, const char* kind = "FBCh", juce::int64 announcedSize = -1)
{
    return wrap (chunk.getData(), chunk.getSize(), kind, announcedSize);
}
}
