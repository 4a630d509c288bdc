/*
 * Reads and writes records by index in a flat run of 1024-byte records; a field's offset is the
 * index times the record size plus the field's offset in the record. Reading an index outside the
 * whole records gives an empty or -1 result, and writing to one does nothing. Duplicates are found
 * by a hash from the library file code, and sameRecord's byte comparison decides between records
 * that share a hash.
 */
#include "LibraryRecords.h"
#include "LibraryFile.h"
#include "ProgramData.h"

#include <cstring>
#include <unordered_map>
#include <vector>

namespace LibraryRecords
{
namespace
{
// Byte 10 of record 3 lies at 3 * 1024 + 10 = 3082.
size_t offsetOf (int n, int offsetInRecord) noexcept
{
    return (size_t) n * recordSize + (size_t) offsetInRecord;
}

bool holdsRecord (size_t bytes, int n) noexcept
{
    // Dividing first drops a trailing partial record: 2500 bytes hold only records 0 and 1.
    return n >= 0 && (size_t) n < bytes / recordSize;
}

juce::uint64 hashOf (const void* record) noexcept
{
    return LibraryFile::recordHash (record);
}
}

int count (Bytes block) noexcept
{
    return (int) (block.size / recordSize);
}

bool isValidRecord (Bytes block, int n) noexcept
{
    return holdsRecord (block.size, n);
}

juce::MemoryBlock recordAt (Bytes block, int n)
{
    if (! isValidRecord (block, n))
        return {};

    return { block.data + offsetOf (n, 0), recordSize };
}

juce::String getRecordName (Bytes block, int n)
{
    if (! isValidRecord (block, n))
        return {};

    const auto* name = block.data + offsetOf (n, ProgramLayout::nameOffset);
    juce::String result;
    result.preallocateBytes (ProgramLayout::nameLength);

    for (int i = 0; i < ProgramLayout::nameLength; ++i)
        result += (name[i] >= 32 && name[i] <= 127) ? (juce::juce_wchar) name[i] : (juce::juce_wchar) 'A';

    return result;
}

void setRecordName (WritableBytes block, int n, const juce::String& text)
{
    if (! holdsRecord (block.size, n))
        return;

    // The name is built in a scratch block of the name's length, so only those bytes of the record
    // are overwritten.
    juce::MemoryBlock name ((size_t) ProgramLayout::nameLength);
    writeProgramName (name, 0, text);
    std::memcpy (block.data + offsetOf (n, ProgramLayout::nameOffset), name.getData(), name.getSize());
}

int getRecordCategory (Bytes block, int n) noexcept
{
    return isValidRecord (block, n) ? (int) block.data[offsetOf (n, ProgramLayout::categoryOffset)] : -1;
}

void setRecordCategory (WritableBytes block, int n, int value) noexcept
{
    if (holdsRecord (block.size, n))
        block.data[offsetOf (n, ProgramLayout::categoryOffset)] = (juce::uint8) value;
}

void removeRecord (LibraryBlock& block, int n)
{
    if (isValidRecord (block, n))
        block.removeSection (offsetOf (n, 0), recordSize);
}

bool sameRecord (const void* a, const void* b) noexcept
{
    const auto* x = static_cast<const juce::uint8*> (a);
    const auto* y = static_cast<const juce::uint8*> (b);
    constexpr int name = ProgramLayout::nameOffset;

    // The first unequal test returns false; only equal records pay for the full 1024-byte
    // comparison.
    return x[ProgramLayout::categoryOffset] == y[ProgramLayout::categoryOffset]
        && x[name] == y[name]
        && x[name + 3] == y[name + 3]
        && std::memcmp (x + name, y + name, (size_t) ProgramLayout::nameLength) == 0
        && std::memcmp (x, y, recordSize) == 0;
}

bool blockContainsRecord (Bytes block, const void* record1024)
{
    const auto* records = block.data;

    for (int n = 0, total = count (block); n < total; ++n)
        if (sameRecord (records + offsetOf (n, 0), record1024))
            return true;

    return false;
}

bool blockContainsRecord (Bytes block, const juce::MemoryBlock& record)
{
    return record.getSize() == recordSize && blockContainsRecord (block, record.getData());
}

int appendDistinct (juce::MemoryBlock& target, const void* records, int numRecords)
{
    if (records == nullptr || numRecords <= 0)
        return 0;

    const int existing = count (target);
    // The target is grown to the largest possible result before `stored` is taken, so that pointer
    // stays valid through the loop. No resize happens until the final shrink.
    target.setSize ((size_t) (existing + numRecords) * recordSize, false);   // one allocation, shrunk at the end

    // Hash -> the records of the target with that hash.
    std::unordered_multimap<juce::uint64, int> byHash;
    byHash.reserve ((size_t) (existing + numRecords));

    const auto* stored = static_cast<const juce::uint8*> (target.getData());

    for (int n = 0; n < existing; ++n)
        byHash.emplace (hashOf (stored + offsetOf (n, 0)), n);

    const auto isStored = [&] (juce::uint64 hash, const juce::uint8* candidate)
    {
        const auto [first, last] = byHash.equal_range (hash);

        for (auto it = first; it != last; ++it)
            if (sameRecord (stored + offsetOf (it->second, 0), candidate))
                return true;

        return false;
    };

    int total = existing;

    for (int k = 0; k < numRecords; ++k)
    {
        const auto* candidate = static_cast<const juce::uint8*> (records) + offsetOf (k, 0);
        const auto hash = hashOf (candidate);

        // Equal hashes alone do not count: every stored record with that hash is compared byte by
        // byte.
        if (isStored (hash, candidate))
            continue;

        target.copyFrom (candidate, (int) offsetOf (total, 0), recordSize);
        byHash.emplace (hash, total++);
    }

    // Example: 3 records stored and 4 offered, one of them already stored and two identical to
    // each other. Two are appended, the target ends at 5 records (5120 bytes), and the function
    // returns 2.
    target.setSize ((size_t) total * recordSize, false);
    return total - existing;
}
}
