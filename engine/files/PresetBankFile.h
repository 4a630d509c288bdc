#pragma once

#include <juce_core/juce_core.h>

// A preset-bank file (".fxb") and a host state hold the bank chunk either as
// it is, as this plug-in writes it, or inside the standard preset-bank file
// wrapper that older hosts and versions put around it: 160 bytes of
// big-endian fields, "CcnK" at 0, "FBCh" (an opaque chunk) at 8, the chunk's
// size at 156, then the chunk. A preset file (".fxp") holds a program chunk
// as it is. Nothing here reads past the block.
//
// A chunk is this plug-in's when it begins with its header and holds its
// layout's content (at least the 99 programs of a bank, or one whole
// program); the version after the header is not compared, as the start-up
// preset's reading never compared it, and the programs' bytes are not judged:
// a program a SysEx dump brought may hold any byte, names included, and every
// state the plug-in wrote must load again.
namespace PresetBankFile
{
constexpr size_t wrapperSize = 160;
constexpr size_t wrapperKindOffset = 8;
constexpr size_t wrapperChunkSizeOffset = 156;

// Where the chunk lies in a block, or why the block holds none.
struct Chunk
{
    const juce::uint8* data = nullptr;
    size_t size = 0;
    juce::String problem;   // what the block lacks, in words that follow its name; empty when the chunk is there

    bool isThere() const noexcept { return problem.isEmpty(); }
};

bool isWrapped (const void* data, size_t size) noexcept;

// A wrapped block gives the chunk inside it when the wrapper holds an opaque
// chunk whose size fits within the block (bytes after it are ignored); any
// other block is the chunk itself, whatever its bytes.
Chunk chunkOf (const void* data, size_t size);

// The words for content shorter than its layout (a preset or a bank).
juce::String shortfall (size_t held, size_t needed);

// What a host state or a preset-bank file holds: the chunk of chunkOf(), and
// only when it is a bank chunk of this plug-in; otherwise none, and why.
Chunk bankChunkOf (const void* data, size_t size);

inline Chunk bankChunkOf (const juce::MemoryBlock& file) { return bankChunkOf (file.getData(), file.getSize()); }

// What a preset file or a program chunk holds: the block itself, when it is a
// program chunk of this plug-in; otherwise none, and why.
Chunk presetChunkOf (const void* data, size_t size);
}
