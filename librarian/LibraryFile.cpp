/*
 * Turns a block of records into the file's bytes and back again. The image is the head marker,
 * then the whole records, then the tail marker. Reading takes every whole record after the head
 * and checks neither marker.
 */
#include "LibraryFile.h"
#include "LibraryRecords.h"
#include "SafeFileWriter.h"

namespace LibraryFile
{
juce::MemoryBlock buildImage (const juce::MemoryBlock& records)
{
    // The count is floored, so a 2050-byte block yields 2048 bytes of records and an image of 2074
    // bytes.
    const auto recordBytes = (size_t) LibraryRecords::count (records) * LibraryRecords::recordSize;

    if (recordBytes == 0)
        return {};

    juce::MemoryBlock image (recordBytes + 2 * markerSize);
    image.copyFrom (head, 0, markerSize);
    image.copyFrom (records.getData(), (int) markerSize, recordBytes);
    image.copyFrom (tail, (int) (markerSize + recordBytes), markerSize);
    return image;
}

int recordCountOf (size_t fileSize) noexcept
{
    // Compared before subtracting: a file shorter than its head never wraps round.
    return fileSize > markerSize ? (int) ((fileSize - markerSize) / LibraryRecords::recordSize) : 0;
}

juce::MemoryBlock recordsOf (juce::MemoryBlock fileBytes)
{
    const auto count = recordCountOf (fileBytes.getSize());

    if (count == 0)
        return {};

    // In place: a large library is not copied once more.
    fileBytes.removeSection (0, markerSize);
    // Cuts off the tail and any partial record: a 2074-byte file gives 2 records, 2048 bytes.
    fileBytes.setSize ((size_t) count * LibraryRecords::recordSize);
    return fileBytes;
}

bool write (const juce::File& file, const juce::MemoryBlock& records)
{
    const auto image = buildImage (records);
    return ! image.isEmpty() && SafeFileWriter::replaceFileContent (file, image);
}
}
