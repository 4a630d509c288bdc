#include "PresetBankFile.h"
#include "HostStateChunks.h"

#include <cstring>

namespace PresetBankFile
{
namespace
{
bool hasTag (const juce::uint8* bytes, const char* tag) noexcept
{
    return std::memcmp (bytes, tag, 4) == 0;
}

Chunk none (const juce::String& problem)
{
    Chunk chunk;
    chunk.problem = problem;
    return chunk;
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
    return data != nullptr && size >= 4 && hasTag (static_cast<const juce::uint8*> (data), "CcnK");
}

Chunk chunkOf (const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (! isWrapped (data, size))
    {
        Chunk chunk;
        chunk.data = bytes;
        chunk.size = bytes != nullptr ? size : 0;
        return chunk;
    }

    if (size < wrapperSize)
        return none ("is cut short: its preset-bank header alone takes " + bytesText (wrapperSize)
                     + ", where the file holds " + bytesText (size) + ".");

    if (! hasTag (bytes + wrapperKindOffset, "FBCh"))
        return none ("holds no bank of this plug-in's data: its preset-bank header names another kind of content.");

    const auto announced = (size_t) juce::ByteOrder::bigEndianInt (bytes + wrapperChunkSizeOffset);
    const auto held = size - wrapperSize;

    if (announced > held)
        return none ("is cut short: its header announces " + bytesText (announced) + " of data, where the file holds "
                     + bytesText (held) + " after the header.");

    Chunk chunk;
    chunk.data = bytes + wrapperSize;
    chunk.size = announced;
    return chunk;
}

Chunk bankChunkOf (const juce::MemoryBlock& file)
{
    auto chunk = chunkOf (file.getData(), file.getSize());

    if (! chunk.isThere())
        return chunk;

    const auto needed = HostStateChunks::bankSlotsEnd;
    const auto header = std::strlen (HostStateChunks::bankHeader);

    if (chunk.size < needed)
        return none (shortfall (chunk.size, needed));

    if (std::memcmp (chunk.data, HostStateChunks::bankHeader, header) != 0)
        return none ("is no preset bank of this plug-in: it does not begin with \""
                     + juce::String (HostStateChunks::bankHeader) + "\".");

    return chunk;
}
}
