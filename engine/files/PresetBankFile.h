#pragma once

#include <juce_core/juce_core.h>

// A preset-bank file (".fxb") and a host state hold the bank chunk either as
// it is, as this plug-in writes it, or inside the standard preset-bank file
// wrapper that older hosts and versions put around it: 160 bytes of
// big-endian fields, "CcnK" at 0, "FBCh" (an opaque chunk) at 8, the chunk's
// size at 156, then the chunk. Nothing here reads past the block.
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

// What a preset-bank file chosen by the user holds: the chunk of chunkOf(),
// and only when it is a bank chunk of this plug-in with at least the 99
// programs; otherwise none, and why.
Chunk bankChunkOf (const juce::MemoryBlock& file);
}
