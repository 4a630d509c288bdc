#pragma once

#include "LibraryBlock.h"

#include <juce_core/juce_core.h>

// A block of library records: whole 1024-byte programs back to back, no
// header (the library itself, or the records of an import waiting for the
// user's answer). Only the name and the category byte are read or written
// here; every other byte is carried unchanged.
namespace LibraryRecords
{
constexpr size_t recordSize = 1024;

// The bytes of a block of records as read here: a juce::MemoryBlock, or
// the library's block (LibraryBlock), whose room to spare is no part of it.
struct Bytes
{
    template <typename Block>
    Bytes (const Block& block) noexcept
        : data (static_cast<const juce::uint8*> (block.getData())), size (block.getSize()) {}

    const juce::uint8* data;
    size_t size;
};

// The same, for the functions that change records in place.
struct WritableBytes
{
    template <typename Block>
    WritableBytes (Block& block) noexcept
        : data (static_cast<juce::uint8*> (block.getData())), size (block.getSize()) {}

    juce::uint8* data;
    size_t size;
};

// The whole records of the block; bytes after the last whole record do not count.
int count (Bytes block) noexcept;
bool isValidRecord (Bytes block, int n) noexcept;

// A copy of record n; empty for a record that does not exist.
juce::MemoryBlock recordAt (Bytes block, int n);

// The 16 name characters of record n: bytes 32..127 as they are, any other
// byte as "A"; trailing blanks stay. Empty for a record that does not exist.
juce::String getRecordName (Bytes block, int n);

// Cut to 16 characters, padded with blanks; codes outside 20..159 stored as blanks.
void setRecordName (WritableBytes block, int n, const juce::String& text);

int getRecordCategory (Bytes block, int n) noexcept;   // -1 when no such record
void setRecordCategory (WritableBytes block, int n, int value) noexcept;

// Later records move down by one.
void removeRecord (LibraryBlock& block, int n);

// The same program: all 1024 bytes equal. Cheap bytes that usually differ
// (category, the name) are compared first, so most pairs are told apart at once.
bool sameRecord (const void* a, const void* b) noexcept;

// Whether some record of the block is the same program as `record`; a
// `record` that is not exactly 1024 bytes is in no block.
bool blockContainsRecord (Bytes block, const juce::MemoryBlock& record);
bool blockContainsRecord (Bytes block, const void* record1024);

// Appends `numRecords` records to `target` in order, leaving out each one the
// target already holds (the first of several identical records is kept).
// Records are found by hash, so a large import costs one pass, not a
// comparison of every pair. `records` must not lie inside `target`. Returns
// the number appended.
int appendDistinct (juce::MemoryBlock& target, const void* records, int numRecords);
}
