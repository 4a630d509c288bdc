/*
 * Builds every settings path afresh from a root that tests may override under a lock, and reads
 * and writes those files whole. A read checks the type first, so only a regular file is ever
 * opened. It then takes the length from the opened stream, checks it against the bound and reads
 * in pieces into one block. Large blocks get large-page advice first. Writes go to SafeFileWriter.
 * The two describe overloads turn a read problem or a write result into words for the user, which
 * nameForUser and notSavedNotice build into one sentence. keepAside moves an unusable file beside
 * itself, and removeStaleTemporaryFiles hands the resolved targets of the plug-in's files to
 * SafeFileWriter.
 */
#include "SettingsFiles.h"
#include "Fingerprint.h"
#include "SafeFileWriter.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#if JUCE_LINUX
 #include <sys/mman.h>
 #include <unistd.h>
#endif

namespace
{
// Guards rootForTesting: the setter and both readers take it, so a read never sees a File halfway
// through assignment.
juce::CriticalSection rootLock;
juce::File rootForTesting;

// Yields an empty File when there is no settings folder, so each getter below returns an empty
// File instead of a bare file name; callers test against juce::File().
juce::File settingsChild (const char* name)
{
    const auto folder = SettingsFiles::getSettingsFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile (name);
}

std::filesystem::path pathOf (const juce::File& file)
{
    // u8path because JUCE's full path names are UTF-8, so non-ASCII folder names reach the file
    // system intact.
    return std::filesystem::u8path (file.getFullPathName().toStdString());
}

// Only a folder: JUCE's File::isDirectory tests one bit of the file's mode,
// which a socket's mode has too.
bool isFolder (const juce::File& file)
{
    std::error_code error;
    // symlink_status does not follow links, so a link to a folder is not a folder here; on an
    // error the status is not a directory, so the result is false.
    return std::filesystem::is_directory (std::filesystem::symlink_status (pathOf (file), error));
}

// False when the block is too short for the text, so memcmp never reads past the block's end; the
// text's terminator is not compared.
bool startsWith (const juce::MemoryBlock& block, size_t offset, const char* text)
{
    const auto length = std::strlen (text);
    return offset + length <= block.getSize()
        && std::memcmp (static_cast<const char*> (block.getData()) + offset, text, length) == 0;
}
}

juce::File SettingsFiles::getApplicationDataRoot()
{
    {
        const juce::ScopedLock sl (rootLock);

        // An empty File means no test root is set.
        if (rootForTesting != juce::File())
            return rootForTesting;
    }

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

void SettingsFiles::setRootForTesting (const juce::File& root)
{
    const juce::ScopedLock sl (rootLock);
    rootForTesting = root;
}

juce::File SettingsFiles::getRootForTesting()
{
    const juce::ScopedLock sl (rootLock);
    return rootForTesting;
}

juce::File SettingsFiles::getSettingsFolder()
{
    const auto root = getApplicationDataRoot();

    // Without a root, a child path would land at the top of the file system.
    if (root.getFullPathName().isEmpty())
        return {};

    return root.getChildFile ("VarnixSettings");
}

juce::File SettingsFiles::getSettingsFile()       { return settingsChild ("ph12plugstV2.dat"); }
juce::File SettingsFiles::getBanksCacheFile()     { return settingsChild ("Ph12_data.dat"); }
juce::File SettingsFiles::getWindowGeometryFile() { return settingsChild ("pro12ltwh.dat"); }
juce::File SettingsFiles::getPortsFile()          { return settingsChild ("pro12plports.dat"); }
juce::File SettingsFiles::getLibraryFile()        { return settingsChild ("p12Lib.p12l"); }
juce::File SettingsFiles::getNoticesFile()        { return settingsChild ("notices.txt"); }

// The sentence-start form replaces the first character with "T", which fits because every entry
// begins with "the". E.g. the banks cache at sentence start gives "The synth banks' cache
// (Ph12_data.dat)".
juce::String SettingsFiles::nameForUser (const juce::File& file, bool atSentenceStart)
{
    const std::pair<juce::File, const char*> known[] { { getSettingsFile(), "the settings" },
                                                       { getBanksCacheFile(), "the synth banks' cache" },
                                                       { getPortsFile(), "the MIDI port choice" },
                                                       { getWindowGeometryFile(), "the window's size" },
                                                       { getLibraryFile(), "the library" },
                                                       { getNoticesFile(), "the notices for the next start" } };

    // Empty entries are skipped, so with no settings folder an empty File argument never matches
    // one of them.
    for (const auto& [ours, what] : known)
        if (ours != juce::File() && file == ours)
            return (atSentenceStart ? juce::String (what).replaceSection (0, 1, "T") : juce::String (what))
                 + " (" + file.getFileName() + ")";

    return file.getFileName();
}

juce::File SettingsFiles::getStartupPresetFile()
{
    const auto root = getApplicationDataRoot();

    if (root.getFullPathName().isEmpty())
        return {};

    return root.getChildFile ("Library").getChildFile ("Prophet 12").getChildFile (juce::String ("preset") + ".prop12patch");
}

SettingsFiles::ReadResult SettingsFiles::readFile (const juce::File& file, size_t maxBytes)
{
    // Skip 0 and unit 1 read the whole file.
    return readFile (file, maxBytes, 0, 1);
}

SettingsFiles::ReadResult SettingsFiles::readFile (const juce::File& file, size_t maxBytes, size_t skip, size_t unit)
{
    ReadResult result;

    // An empty path reads as missing, the result's defaults.
    if (file == juce::File())
        return result;

    // Tested before status(), which follows links: a folder at the path itself is reported as a
    // folder, while a link to a folder goes on to notAFile.
    if (isFolder (file))
    {
        result.status = ReadStatus::unusable;
        result.problem = ReadProblem::folder;
        return result;
    }

    // The type first, so that nothing but a regular file is ever opened.
    std::error_code error;
    const auto status = std::filesystem::status (pathOf (file), error);

    // When the type cannot be told but File::exists still sees something, the file is unusable
    // with cannotOpen; otherwise it stays missing.
    if (error || status.type() == std::filesystem::file_type::not_found)
    {
        if (file.exists())
        {
            result.status = ReadStatus::unusable;
            result.problem = ReadProblem::cannotOpen;
        }

        return result;
    }

    // From here on, every return short of success is unusable.
    result.status = ReadStatus::unusable;

    if (status.type() != std::filesystem::file_type::regular)
    {
        result.problem = ReadProblem::notAFile;
        return result;
    }

    // The length is the one of the file opened, not of whatever stands at
    // the path a moment later: another instance may replace the file (a
    // rename over it) while this one reads, and the stream goes on reading
    // the file it opened, whole. (JUCE's file stream takes the length from
    // the path.)
    std::ifstream in (pathOf (file), std::ios::binary);

    if (! in.is_open())
    {
        result.problem = ReadProblem::cannotOpen;
        return result;
    }

    in.seekg (0, std::ios::end);
    const auto end = in.tellg();

    // tellg returns -1 when it fails.
    if (! in || end < 0)
    {
        result.problem = ReadProblem::readFailed;
        return result;
    }

    const auto length = (juce::uint64) (std::streamoff) end;

    // Either bound gives tooLarge; since maxBytes is a size_t, a length that passes fits a size_t,
    // so the casts below do not truncate it.
    if (length > (juce::uint64) maxBytes || length > (juce::uint64) SIZE_MAX / 2)
    {
        result.problem = ReadProblem::tooLarge;
        return result;
    }

    // fileSize is the whole length even when only a part is read.
    result.fileSize = length;
    // Takes the length after skip, rounded down to whole units, with a unit of 0 counted as 1.
    // E.g. length 1000, skip 13, unit 100: 987 rounds down to 900 bytes; a file no longer than
    // skip wants 0.
    const auto wanted = (size_t) length > skip ? ((size_t) length - skip) / juce::jmax ((size_t) 1, unit) * juce::jmax ((size_t) 1, unit) : 0;
    juce::MemoryBlock block;

    try
    {
        block.setSize (wanted);
        // The advice comes before the reads below first write the block's pages.
        adviseLargePages (block);
    }
    catch (const std::bad_alloc&)
    {
        result.problem = ReadProblem::notEnoughMemory;
        return result;
    }

    // Skipped when nothing is wanted, so a file no longer than skip reads as ok with an empty
    // block.
    if (wanted > 0 && ! in.seekg ((std::streamoff) skip))
    {
        result.problem = ReadProblem::readFailed;
        return result;
    }

    // In pieces: one read takes at most 2 GB.
    constexpr size_t piece = 64 * 1024 * 1024;

    for (size_t done = 0; done < wanted;)
    {
        const auto wantedNow = (std::streamsize) juce::jmin (piece, wanted - done);

        // A short read, as from a file that shrank after its length was taken, fails the whole
        // read instead of returning a partly filled block.
        if (! in.read (static_cast<char*> (block.getData()) + done, wantedNow) || in.gcount() != wantedNow)
        {
            result.problem = ReadProblem::readFailed;
            return result;
        }

        done += (size_t) wantedNow;
    }

    // The block moves into the result only here, so every failure returns no bytes.
    result.status = ReadStatus::ok;
    result.problem = ReadProblem::none;
    result.bytes = std::move (block);
    return result;
}

// A library of 100,000 programs is 100 MB. The advice covers the block's
// first and last pages too: the allocator maps a block this large on its
// own, from the page its start is in to the page its end is in, and advice
// on part of that mapping would cut it in pieces, which a later growth could
// then not move or extend, so it would copy the whole block.
void SettingsFiles::adviseLargePages (juce::MemoryBlock& block)
{
   #if JUCE_LINUX
    constexpr size_t worthIt = 8 * 1024 * 1024;
    // begin rounds the start down to a page and end rounds the end up. E.g. page 4096, data at
    // 0x10010, size 0x800000: begin 0x10000, end 0x811000.
    const auto pageSize = (uintptr_t) ::sysconf (_SC_PAGESIZE);
    const auto begin = (uintptr_t) block.getData() / pageSize * pageSize;
    const auto end = ((uintptr_t) block.getData() + block.getSize() + pageSize - 1) / pageSize * pageSize;

    // Blocks under 8 MB are left as they are, and a failed madvise is ignored.
    if (block.getSize() >= worthIt && end > begin)
        ::madvise ((void*) begin, end - begin, MADV_HUGEPAGE);
   #else
    juce::ignoreUnused (block);
   #endif
}

juce::String SettingsFiles::describe (ReadProblem problem)
{
    switch (problem)
    {
        case ReadProblem::none:            return {};
        case ReadProblem::missing:         return "it is not there";
        case ReadProblem::folder:          return "it is a folder";
        case ReadProblem::notAFile:        return "it is not a regular file";
        case ReadProblem::cannotOpen:      return "it could not be opened (no permission to read it, or another program holds it)";
        case ReadProblem::tooLarge:        return "it is too large to load into this computer's memory";
        case ReadProblem::notEnoughMemory: return "there is not enough memory to load it";
        case ReadProblem::readFailed:      return "reading it failed";
    }

    return {};
}

size_t SettingsFiles::ReadLimit::memoryBound()
{
    // At least 512 MB is assumed when the system reports less; half of it, in bytes. E.g. 16384 MB
    // gives 8192 MB, 8,589,934,592 bytes.
    const auto megabytes = (size_t) juce::jmax (512, juce::SystemStats::getMemorySizeInMegabytes());
    return megabytes / 2 * 1024 * 1024;
}

juce::MemoryBlock SettingsFiles::readFileBytes (const juce::File& file, size_t maxBytes)
{
    auto result = readFile (file, maxBytes);
    // Any status but ok, missing included, gives an empty block, so the caller cannot tell an
    // empty file from a failure.
    return result.status == ReadStatus::ok ? std::move (result.bytes) : juce::MemoryBlock();
}

SafeFileWriter::Result SettingsFiles::writeFileBytes (const juce::File& file, const juce::MemoryBlock& block)
{
    return SafeFileWriter::replaceFileContent (file, block);
}

juce::String SettingsFiles::describe (const SafeFileWriter::Result& result)
{
    using Failure = SafeFileWriter::Failure;
    // The path the writer blamed; every message below names it except disk-full and other.
    const auto where = result.where.getFullPathName();

    switch (result.failure)
    {
        case Failure::none:           return {};
        case Failure::folderInTheWay: return "a folder is in the way at " + where;
        case Failure::folderIsAFile:  return "a file is in the way of its folder at " + where;
        case Failure::noPermission:   return "no permission to write in the folder " + where;
        case Failure::readOnly:       return "the folder " + where + " is read-only";
        case Failure::noSpace:        return "the disk is full";
        case Failure::other:          return result.systemText.isNotEmpty() ? result.systemText : juce::String ("the system refused");

        case Failure::notAFile:
        {
            std::error_code error;
            // The type is looked up now, without following links; when the path now holds
            // something else, or nothing, the general wording is used.
            const auto type = std::filesystem::symlink_status (std::filesystem::u8path (where.toStdString()), error).type();
            const char* what = type == std::filesystem::file_type::socket ? "a socket"
                             : type == std::filesystem::file_type::fifo   ? "a named pipe"
                             : (type == std::filesystem::file_type::block || type == std::filesystem::file_type::character) ? "a device"
                                                                           : "something that is not a file";
            return juce::String (what) + " is in the way at " + where;
        }
    }

    return {};
}

juce::String SettingsFiles::notSavedNotice (const juce::File& file, const SafeFileWriter::Result& result,
                                            const juce::String& whatItHolds)
{
    return nameForUser (file, true) + " could not be saved (" + describe (result) + "): " + whatItHolds + ".";
}

juce::uint64 SettingsFiles::fingerprint (const void* data, size_t size) noexcept
{
    return Fingerprint().add (data, size).value();
}

juce::File SettingsFiles::keepAside (const juce::File& file)
{
    // A folder is never moved; the empty File tells the caller to leave it alone.
    if (isFolder (file))
        return {};

    // The stamp has one-second resolution; getNonexistentChildFile picks a free name when that one
    // is taken, so two failures in one second do not collide.
    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S");
    const auto aside = file.getParentDirectory().getNonexistentChildFile (file.getFileNameWithoutExtension()
                                                                             + ".unreadable-" + stamp,
                                                                         file.getFileExtension(), false);

    // Moved, not copied: a file that cannot be read cannot be copied either.
    return file.moveFileTo (aside) ? aside : juce::File();
}

juce::MemoryBlock SettingsFiles::AppSettings::defaults()
{
    // 400 zeroed bytes, then only the first four are set.
    juce::MemoryBlock block (size, true);
    auto* bytes = static_cast<juce::uint8*> (block.getData());
    bytes[0] = bytes[1] = bytes[2] = 255;
    bytes[3] = 100;
    return block;
}

bool SettingsFiles::BanksCache::isUsable (const juce::MemoryBlock& image)
{
    // The banks need 811,021 bytes; a file that reaches its end mark must
    // carry it too, or something else was written over the cache.
    if (image.getSize() < dataEnd || ! startsWith (image, 0, head))
        return false;

    // E.g. 811,021 to 811,033 bytes with the head are usable because the tail is not yet reached;
    // 811,034 or more must carry the tail at 811,021.
    return image.getSize() < imageSize || startsWith (image, dataEnd, tail);
}

void SettingsFiles::removeStaleTemporaryFiles()
{
    const juce::Array<juce::File> ours { getSettingsFile(), getBanksCacheFile(), getWindowGeometryFile(),
                                         getPortsFile(), getLibraryFile(), getNoticesFile() };
    juce::Array<juce::File> written;

    // Empty paths are skipped, and links are resolved so that temporary files beside the real
    // targets are found.
    for (const auto& file : ours)
        if (file != juce::File())
            written.add (SafeFileWriter::resolveLinks (file));

    SafeFileWriter::removeStaleTemporaryFiles (written, juce::RelativeTime::hours (1));
}
