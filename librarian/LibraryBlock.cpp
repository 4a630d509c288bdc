#include "LibraryBlock.h"
#include "SettingsFiles.h"

#include <cstring>

LibraryBlock::LibraryBlock (const LibraryBlock& other)
    : storage (other.getData(), other.size), size (other.size)
{
}

LibraryBlock& LibraryBlock::operator= (const LibraryBlock& other)
{
    if (this != &other)
    {
        storage = juce::MemoryBlock (other.getData(), other.size);
        size = other.size;
    }

    return *this;
}

LibraryBlock& LibraryBlock::operator= (const juce::MemoryBlock& records)
{
    storage = records;
    size = records.getSize();
    return *this;
}

void LibraryBlock::take (juce::MemoryBlock records)
{
    storage.swapWith (records);
    size = storage.getSize();

    // Without room when the memory has none to give: the library stays whole.
    try
    {
        makeRoomFor (withRoom (size));
    }
    catch (const std::bad_alloc&) {}
}

juce::MemoryBlock LibraryBlock::release()
{
    // The room goes back where the system allows it in place.
    storage.setSize (size, false);
    size = 0;

    juce::MemoryBlock records;
    records.swapWith (storage);
    return records;
}

void LibraryBlock::makeRoomFor (size_t numBytes)
{
    if (numBytes <= storage.getSize())
        return;

    // A new block the records are copied into, rather than a reallocation,
    // which would lose them when it failed; with large pages, so the copy
    // does not fault page by page.
    juce::MemoryBlock bigger (numBytes);
    SettingsFiles::adviseLargePages (bigger);

    if (size > 0)
        std::memcpy (bigger.getData(), storage.getData(), size);

    storage.swapWith (bigger);
}

void LibraryBlock::setSize (size_t newSize)
{
    if (newSize > storage.getSize())
        makeRoomFor (juce::jmax (newSize, withRoom (storage.getSize())));

    size = newSize;
}

void LibraryBlock::append (const void* bytes, size_t numBytes)
{
    if (numBytes == 0)
        return;

    const auto start = size;
    setSize (size + numBytes);
    std::memcpy (static_cast<char*> (storage.getData()) + start, bytes, numBytes);
}

void LibraryBlock::removeSection (size_t start, size_t numBytes)
{
    if (start >= size)
        return;

    numBytes = juce::jmin (numBytes, size - start);
    auto* bytes = static_cast<char*> (storage.getData());
    std::memmove (bytes + start, bytes + start + numBytes, size - start - numBytes);
    size -= numBytes;
}

void LibraryBlock::reset()
{
    storage.reset();
    size = 0;
}

bool LibraryBlock::sameBytes (const void* bytes, size_t numBytes) const noexcept
{
    return numBytes == size && (size == 0 || std::memcmp (storage.getData(), bytes, size) == 0);
}

bool LibraryBlock::operator== (const LibraryBlock& other) const noexcept
{
    return sameBytes (other.getData(), other.size);
}

bool LibraryBlock::operator== (const juce::MemoryBlock& other) const noexcept
{
    return sameBytes (other.getData(), other.getSize());
}
