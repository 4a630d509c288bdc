/*
 * Converts between a library's record block and its file image, reads and writes that file, and
 * merges two instances' edits. A read takes the whole records after the head; for a file exactly
 * two markers long, it also checks both markers to tell an emptied library. A write hands head,
 * records and tail to SafeFileWriter as three pieces. The merge works on per-record hashes:
 * counting what the baseline and this instance's block hold gives the removals and additions,
 * which are then made to the disk's records.
 */
#include "LibraryFile.h"
#include "SafeFileWriter.h"

#include <cstring>
#include <limits>
#include <unordered_map>

namespace LibraryFile
{
namespace
{
size_t wholeRecordBytes (size_t numBytes) noexcept
{
    // Drops a trailing partial record: 2500 bytes give 2048.
    return numBytes / recordSize * recordSize;
}

const juce::uint8* recordAt (const juce::MemoryBlock& records, size_t n) noexcept
{
    return static_cast<const juce::uint8*> (records.getData()) + n * recordSize;
}

using Counts = std::unordered_map<juce::uint64, int>;

Counts countsOf (const Hashes& hashes)
{
    Counts counts;
    counts.reserve (hashes.size());

    for (auto h : hashes)
        ++counts[h];

    return counts;
}

// How many more times each hash stands in `a` than in `b`.
Counts excess (const Counts& a, const Counts& b)
{
    Counts result;

    for (const auto& [h, n] : a)
    {
        const auto found = b.find (h);
        const auto more = n - (found == b.end() ? 0 : found->second);

        if (more > 0)
            result.emplace (h, more);
    }

    return result;
}

// Uses up one occurrence, so a hash removed once drops only one of several equal records on the
// disk; an absent or spent hash leaves the disk record in place.
bool takeOne (Counts& counts, juce::uint64 h)
{
    const auto found = counts.find (h);

    if (found == counts.end() || found->second == 0)
        return false;

    --found->second;
    return true;
}
}

juce::MemoryBlock buildImage (const juce::MemoryBlock& records)
{
    return buildImage (records.getData(), records.getSize());
}

juce::MemoryBlock buildImage (const void* records, size_t numBytes)
{
    const auto recordBytes = wholeRecordBytes (numBytes);

    // Unlike write, a block without a whole record gives an empty image here, not head and tail.
    if (recordBytes == 0)
        return {};

    juce::MemoryBlock image (recordBytes + 2 * markerSize);
    auto* bytes = static_cast<char*> (image.getData());
    std::memcpy (bytes, head, markerSize);
    std::memcpy (bytes + markerSize, records, recordBytes);
    std::memcpy (bytes + markerSize + recordBytes, tail, markerSize);
    return image;
}

// A file of 13 + 2048 + 13 = 2074 bytes gives (2074 - 13) / 1024 = 2; the count is clamped to the
// int range.
int recordCountOf (size_t fileSize) noexcept
{
    // Compared before subtracting: a file shorter than its head never wraps round.
    return fileSize > markerSize ? (int) juce::jmin ((size_t) std::numeric_limits<int>::max(),
                                                     (fileSize - markerSize) / recordSize)
                                 : 0;
}

juce::MemoryBlock recordsOf (juce::MemoryBlock fileBytes)
{
    const auto count = recordCountOf (fileBytes.getSize());

    if (count == 0)
        return {};

    // In place: a large library is not copied once more.
    fileBytes.removeSection (0, markerSize);
    // Keeping only the whole records drops the tail and any partial record: 2074 bytes become 2061
    // once the head goes, then 2048.
    fileBytes.setSize ((size_t) count * recordSize);
    return fileBytes;
}

Read read (const juce::File& file)
{
    // The whole records after the head, straight into their block.
    auto part = SettingsFiles::readFile (file, SettingsFiles::ReadLimit::memoryBound(), markerSize, recordSize);

    Read result;
    result.status = part.status;
    result.problem = part.problem;
    result.fileSize = (size_t) part.fileSize;
    result.records = std::move (part.bytes);

    // Only a file exactly the size of head and tail is read again whole, to check both markers and
    // tell an emptied library from a short file holding something else.
    if (result.status == SettingsFiles::ReadStatus::ok && result.fileSize == 2 * markerSize)
    {
        const auto whole = SettingsFiles::readFile (file, 2 * markerSize);
        const auto* bytes = static_cast<const char*> (whole.bytes.getData());
        result.emptied = whole.status == SettingsFiles::ReadStatus::ok && whole.bytes.getSize() == 2 * markerSize
                      && std::memcmp (bytes, head, markerSize) == 0 && std::memcmp (bytes + markerSize, tail, markerSize) == 0;
    }

    return result;
}

SafeFileWriter::Result write (const juce::File& file, const juce::MemoryBlock& records)
{
    return write (file, records.getData(), records.getSize());
}

SafeFileWriter::Result write (const juce::File& file, const void* records, size_t numBytes)
{
    // Bytes past the last whole record are not written; a block with none gives head and tail
    // alone, 26 bytes.
    const auto recordBytes = wholeRecordBytes (numBytes);

    return SafeFileWriter::replaceFileContent (file, { { head, markerSize },
                                                       { records, recordBytes },
                                                       { tail, markerSize } });
}

//==============================================================================
juce::uint64 recordHash (const void* record) noexcept
{
    return SettingsFiles::fingerprint (record, recordSize);
}

Hashes hashesOf (const juce::MemoryBlock& records)
{
    // A trailing partial record gets no hash.
    const auto count = records.getSize() / recordSize;
    Hashes hashes (count);

    for (size_t n = 0; n < count; ++n)
        hashes[n] = recordHash (recordAt (records, n));

    return hashes;
}

juce::MemoryBlock merge (const juce::MemoryBlock& disk, const Hashes& diskHashes, const Hashes& baseline,
                         const juce::MemoryBlock& mine, const Hashes& mineHashes)
{
    const auto baseCounts = countsOf (baseline);
    const auto mineCounts = countsOf (mineHashes);
    // With baseline {A, B}, mine {A, C} and disk {A, B, D}: B is removed, C is added, and the
    // result is {A, D, C}.
    auto removed = excess (baseCounts, mineCounts);
    auto added = excess (mineCounts, baseCounts);

    // Room for every disk record and every record of mine at once, so append never grows the
    // block; the unused end is cut off before returning.
    juce::MemoryBlock result (diskHashes.size() * recordSize + mineHashes.size() * recordSize);
    size_t size = 0;
    Counts kept;

    const auto append = [&] (const juce::uint8* record)
    {
        std::memcpy (static_cast<char*> (result.getData()) + size, record, recordSize);
        size += recordSize;
    };

    for (size_t n = 0; n < diskHashes.size(); ++n)
    {
        if (takeOne (removed, diskHashes[n]))
            continue;

        // Any hash the disk keeps, whatever its count, stops the same program from being appended
        // again from mine.
        ++kept[diskHashes[n]];
        append (recordAt (disk, n));
    }

    // An addition the other instance made as well comes in once.
    for (size_t n = 0; n < mineHashes.size(); ++n)
        if (takeOne (added, mineHashes[n]) && kept.count (mineHashes[n]) == 0)
            append (recordAt (mine, n));

    result.setSize (size);
    return result;
}
}
