#pragma once

#include <juce_core/juce_core.h>

// The library file (".p12l"): a 13-byte text head, the library's 1024-byte
// records back to back, a 13-byte text tail. No count, version or checksum;
// readers check neither marker and take the whole records after the head.
namespace LibraryFile
{
constexpr const char* head = "Mopho  Libr >";
constexpr const char* tail = "< Mopho  Libr";
constexpr size_t markerSize = 13;

// Head, the whole records of the block, tail; empty when the block holds no whole record.
juce::MemoryBlock buildImage (const juce::MemoryBlock& records);

// The whole records after the head of a file of `fileSize` bytes (0 for a
// file too short to hold one).
int recordCountOf (size_t fileSize) noexcept;

// The whole records after the head; empty when there is none. The tail, or
// whatever stands after the last whole record, is ignored.
juce::MemoryBlock recordsOf (juce::MemoryBlock fileBytes);

// Writes the image through a temporary file that is read back and checked
// before it replaces the old file, so a failed write leaves the old library
// whole. False on any failure, and for a block with no whole record (nothing
// is written then).
bool write (const juce::File& file, const juce::MemoryBlock& records);
}
