/*
 * Finds the bank or program chunk in a block, or says why it holds none, in words that follow the
 * file's name. chunkOf removes the optional wrapper after checking its tag, its kind and its
 * announced size. bankChunkOf and presetChunkOf then check the chunk's length against its layout
 * before they compare its header, so the header check stays inside the block. A failure is a Chunk
 * with a problem text, no data and size 0.
 */
#include "PresetBankFile.h"
#include "HostStateChunks.h"

#include <cstring>

namespace PresetBankFile
{
namespace
{
bool hasTag (const juce::uint8* bytes, const char* tag) noexcept
{
    // Compares exactly four bytes: callers have already made sure the block holds them.
    return std::memcmp (bytes, tag, 4) == 0;
}

Chunk none (const juce::String& problem)
{
    Chunk chunk;
    chunk.problem = problem;
    return chunk;
}

// The chunk is long enough for the header: its layout's size was checked first.
bool beginsWith (const Chunk& chunk, const char* header) noexcept
{
    return std::memcmp (chunk.data, header, std::strlen (header)) == 0;
}

juce::String bytesText (size_t count)
{
    return juce::String ((juce::int64) count) + (count == 1 ? " byte" : " bytes");
}
}

juce::String shortfall (size_t held, size_t needed)
{
    return "is too short for what it should hold: " + juce::String ((juce::int64) held) + " bytes, where "
           + juce::String ((juce::int64) needed) + " are needed.";
}

bool isWrapped (const void* data, size_t size) noexcept
{
    // A null block, or one under four bytes, counts as unwrapped, so no tag is read.
    return data != nullptr && size >= 4 && hasTag (static_cast<const juce::uint8*> (data), "CcnK");
}

Chunk chunkOf (const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (! isWrapped (data, size))
    {
        Chunk chunk;
        chunk.data = bytes;
        // A null block gives size 0, whatever size says; the length checks of the callers then
        // reject it.
        chunk.size = bytes != nullptr ? size : 0;
        return chunk;
    }

    if (size < wrapperSize)
        return none ("is cut short: its preset-bank header alone takes " + bytesText (wrapperSize)
                     + ", where the file holds " + bytesText (size) + ".");

    if (! hasTag (bytes + wrapperKindOffset, "FBCh"))
        return none ("holds no bank of this plug-in's data: its preset-bank header names another kind of content.");

    const auto announced = (size_t) juce::ByteOrder::bigEndianInt (bytes + wrapperChunkSizeOffset);
    // Cannot underflow: size was checked against wrapperSize first.
    const auto held = size - wrapperSize;

    // Comparing with what is held, not adding the two, avoids overflow. Example: 1000 bytes hold
    // 840 after the header; an announced 900 fails, 800 passes.
    if (announced > held)
        return none ("is cut short: its header announces " + bytesText (announced) + " of data, where the file holds "
                     + bytesText (held) + " after the header.");

    Chunk chunk;
    chunk.data = bytes + wrapperSize;
    chunk.size = announced;
    return chunk;
}

Chunk bankChunkOf (const void* data, size_t size)
{
    auto chunk = chunkOf (data, size);

    if (! chunk.isThere())
        return chunk;

    if (chunk.size < HostStateChunks::bankSlotsEnd)
        return none (shortfall (chunk.size, HostStateChunks::bankSlotsEnd));

    if (! beginsWith (chunk, HostStateChunks::bankHeader))
        return none ("is no preset bank of this plug-in: it does not begin with \""
                     + juce::String (HostStateChunks::bankHeader) + "\".");

    return chunk;
}

Chunk presetChunkOf (const void* data, size_t size)
{
    Chunk chunk;
    chunk.data = static_cast<const juce::uint8*> (data);
    chunk.size = data != nullptr ? size : 0;

    // Null data gives size 0 and lands here.
    if (chunk.size < HostStateChunks::programChunkSize)
        return none (shortfall (chunk.size, HostStateChunks::programChunkSize));

    if (! beginsWith (chunk, HostStateChunks::programHeader))
        return none ("is no preset of this plug-in: it does not begin with \""
                     + juce::String (HostStateChunks::programHeader) + "\".");

    return chunk;
}
}
