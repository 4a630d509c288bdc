#pragma once

#include "SettingsFiles.h"

#include <juce_core/juce_core.h>

#include <vector>

// The library file (".p12l"): a 13-byte text head, the library's 1024-byte
// records back to back, a 13-byte text tail. No count, version or checksum;
// readers check neither marker and take the whole records after the head.
// Read and written at any size the memory holds.
namespace LibraryFile
{
constexpr const char* head = "Mopho  Libr >";
constexpr const char* tail = "< Mopho  Libr";
constexpr size_t markerSize = 13;
constexpr size_t recordSize = 1024;

// Head, the whole records of the block, tail; empty when the block holds no whole record.
juce::MemoryBlock buildImage (const juce::MemoryBlock& records);
juce::MemoryBlock buildImage (const void* records, size_t numBytes);

// The whole records after the head of a file of `fileSize` bytes (0 for a
// file too short to hold one).
int recordCountOf (size_t fileSize) noexcept;

// The whole records after the head; empty when there is none. The tail, or
// whatever stands after the last whole record, is ignored.
juce::MemoryBlock recordsOf (juce::MemoryBlock fileBytes);

//==============================================================================
// Reading: any length up to what the memory holds (SettingsFiles::ReadLimit::memoryBound).
struct Read
{
    SettingsFiles::ReadStatus status = SettingsFiles::ReadStatus::missing;
    SettingsFiles::ReadProblem problem = SettingsFiles::ReadProblem::missing;
    juce::MemoryBlock records;   // the whole records; empty for a file too short to hold one
    size_t fileSize = 0;

    // A library, also an emptied one (head and tail alone); false for a file
    // too short to hold a program that is not head and tail (a file cut short).
    bool holdsLibrary() const noexcept { return status == SettingsFiles::ReadStatus::ok && (! records.isEmpty() || emptied); }
    bool emptied = false;
};

Read read (const juce::File& file);

// Writes head, records and tail straight from the block (no second copy of
// a large library) through a temporary file that is flushed to the disk
// before it replaces the old file, so a failed write leaves the old library
// whole. A block with no whole record is written as head and tail, an
// emptied library, which every reader takes as no program. A failure tells why.
SafeFileWriter::Result write (const juce::File& file, const juce::MemoryBlock& records);
SafeFileWriter::Result write (const juce::File& file, const void* records, size_t numBytes);

//==============================================================================
// What a library held when it was read or last written, to tell at close
// whether it changed and, when another instance wrote the file meanwhile,
// which records were this instance's own additions and removals.
using Hashes = std::vector<juce::uint64>;

juce::uint64 recordHash (const void* record) noexcept;
Hashes hashesOf (const juce::MemoryBlock& records);

struct Baseline
{
    bool fileExisted = false;
    Hashes recordHashes;   // one per record, in order
};

// The library `disk` (another instance's since `baseline` was read) with
// this instance's changes made to it: the records `mine` no longer holds are
// removed from it (once per removal), and the records `mine` added are
// appended in their order, unless the disk already holds that program.
// A record renamed here counts as removed and added.
juce::MemoryBlock merge (const juce::MemoryBlock& disk, const Hashes& diskHashes, const Hashes& baseline,
                         const juce::MemoryBlock& mine, const Hashes& mineHashes);
}
