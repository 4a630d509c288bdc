#pragma once

#include <juce_core/juce_core.h>

// The library's records in one block that grows with room to spare: each
// time it runs out, it takes half as much again as it holds, so an addition
// (a program, an import's records) writes into room the block already has
// and never copies or moves the library, whatever its size; only the rare
// growth past the room does. Taking a library whole gives it that room at
// once. The bytes it holds are its size; the room after them is no part of
// it. Message thread only, like the store that owns it.
class LibraryBlock
{
public:
    LibraryBlock() = default;
    LibraryBlock (const LibraryBlock&);
    LibraryBlock& operator= (const LibraryBlock&);
    LibraryBlock (LibraryBlock&&) noexcept = default;
    LibraryBlock& operator= (LibraryBlock&&) noexcept = default;

    // The bytes of `records`, with no room to spare.
    LibraryBlock& operator= (const juce::MemoryBlock& records);

    // Takes `records` over without copying them, with room for half as many more.
    void take (juce::MemoryBlock records);

    // The bytes held, without the room; the block is then empty.
    juce::MemoryBlock release();

    const void* getData() const noexcept { return storage.getData(); }
    void* getData() noexcept { return storage.getData(); }
    size_t getSize() const noexcept { return size; }
    bool isEmpty() const noexcept { return size == 0; }

    // Shrinking keeps the room; growing past it takes half as much again.
    void setSize (size_t newSize);
    void append (const void* bytes, size_t numBytes);   // bytes from elsewhere, not from this block
    void removeSection (size_t start, size_t numBytes);
    void reset();

    size_t getRoom() const noexcept { return storage.getSize(); }

    // What `n` bytes (or items) grow to when they run out of room.
    static constexpr size_t withRoom (size_t n) noexcept { return n + n / 2; }

    bool operator== (const LibraryBlock&) const noexcept;
    bool operator!= (const LibraryBlock& other) const noexcept { return ! operator== (other); }
    bool operator== (const juce::MemoryBlock&) const noexcept;
    bool operator!= (const juce::MemoryBlock& other) const noexcept { return ! operator== (other); }

private:
    bool sameBytes (const void* bytes, size_t numBytes) const noexcept;
    void makeRoomFor (size_t numBytes);

    juce::MemoryBlock storage;   // its size is the room
    size_t size = 0;
};
