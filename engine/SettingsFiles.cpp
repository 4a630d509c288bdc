/*
 * Builds the plug-in's file paths on an application-data root that tests can replace. It reads
 * whole files under a size cap and reports a status, writes through SafeFileWriter, fingerprints
 * content, moves unreadable files aside and checks the bank cache's frame. Every path getter asks
 * for the root again, under rootLock, so a test root applies on the next call. A missing root
 * gives empty Files, which readFile returns at once without touching the disk.
 */
#include "SettingsFiles.h"
#include "SafeFileWriter.h"

#include <cstring>
#include <filesystem>
#include <limits>

namespace
{
juce::CriticalSection rootLock;
juce::File rootForTesting;

juce::File settingsChild (const char* name)
{
    const auto folder = SettingsFiles::getSettingsFolder();
    // An empty folder stays empty here, so no child path is ever built on nothing.
    return folder == juce::File() ? juce::File() : folder.getChildFile (name);
}

bool startsWith (const juce::MemoryBlock& block, size_t offset, const char* text)
{
    const auto length = std::strlen (text);
    // The bound is checked first, so a short block is never read past its end. The terminator of
    // text is not compared.
    return offset + length <= block.getSize()
        && std::memcmp (static_cast<const char*> (block.getData()) + offset, text, length) == 0;
}
}

juce::File SettingsFiles::getApplicationDataRoot()
{
    {
        const juce::ScopedLock sl (rootLock);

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

juce::File SettingsFiles::getStartupPresetFile()
{
    const auto root = getApplicationDataRoot();

    if (root.getFullPathName().isEmpty())
        return {};

    // This path hangs directly on the root, not on the settings folder.
    return root.getChildFile ("Library").getChildFile ("Prophet 12").getChildFile (juce::String ("preset") + ".prop12patch");
}

SettingsFiles::ReadResult SettingsFiles::readFile (const juce::File& file, size_t maxBytes)
{
    ReadResult result;

    if (file == juce::File() || file.isDirectory())
        return result;

    // The type first, so that nothing but a regular file is ever opened.
    std::error_code error;
    // std::filesystem::status follows links, so a link to a regular file is read, and a dangling
    // one reports not_found.
    const auto status = std::filesystem::status (std::filesystem::u8path (file.getFullPathName().toStdString()), error);

    if (error || status.type() == std::filesystem::file_type::not_found)
    {
        // A path that errors but still exists counts as unusable rather than missing.
        result.status = file.exists() ? ReadStatus::unusable : ReadStatus::missing;
        return result;
    }

    // From here on, every early return reports unusable.
    result.status = ReadStatus::unusable;

    if (status.type() != std::filesystem::file_type::regular)
        return result;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return result;

    const auto length = in.getTotalLength();

    // None of these files comes anywhere near 2 GB; such a file is not ours.
    if (length < 0 || (juce::uint64) length > (juce::uint64) maxBytes
         || length > (juce::int64) std::numeric_limits<int>::max())
        return result;

    juce::MemoryBlock block ((size_t) length);

    // A short read rejects the whole file instead of returning part of it.
    if (length > 0 && in.read (block.getData(), (int) length) != (int) length)
        return result;

    result.status = ReadStatus::ok;
    result.bytes = std::move (block);
    return result;
}

juce::MemoryBlock SettingsFiles::readFileBytes (const juce::File& file, size_t maxBytes)
{
    auto result = readFile (file, maxBytes);
    // Callers of this function cannot tell a missing file from an unusable one; both come back
    // empty.
    return result.status == ReadStatus::ok ? std::move (result.bytes) : juce::MemoryBlock();
}

bool SettingsFiles::writeFileBytes (const juce::File& file, const juce::MemoryBlock& block)
{
    return SafeFileWriter::replaceFileContent (file, block);
}

juce::uint64 SettingsFiles::fingerprint (const juce::MemoryBlock& content) noexcept
{
    // Four lanes of eight bytes each through a multiply-xorshift mix (four
    // lanes keep the processor busy: 811 KB take a few tens of microseconds),
    // then the tail and the length: different content gives the same value
    // only by chance.
    const auto* bytes = static_cast<const juce::uint8*> (content.getData());
    const auto size = content.getSize();
    juce::uint64 lanes[4] { 0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull, 0x27d4eb2f165667c5ull };

    const auto mix = [] (juce::uint64 hash, juce::uint64 word) noexcept
    {
        hash = (hash ^ word) * 0xbf58476d1ce4e5b9ull;
        return hash ^ (hash >> 31);
    };

    // Example: 40 bytes go through one 32-byte block across the lanes, and the last 8 bytes go
    // into tail.
    size_t i = 0;

    for (; i + 32 <= size; i += 32)
    {
        juce::uint64 words[4];
        // memcpy avoids unaligned reads. The words follow the machine's byte order, so the same
        // content can hash differently on little- and big-endian hosts.
        std::memcpy (words, bytes + i, sizeof (words));

        for (int lane = 0; lane < 4; ++lane)
            lanes[lane] = mix (lanes[lane], words[lane]);
    }

    juce::uint64 tail = 0;

    for (; i < size; ++i)
        tail = (tail << 8) | bytes[i];

    auto hash = mix (mix (lanes[0], lanes[1]), mix (lanes[2], lanes[3]));
    // The size is mixed in last, so content that differs only by trailing zero bytes still gives
    // different inputs.
    return mix (mix (hash, tail), (juce::uint64) size);
}

juce::File SettingsFiles::keepAside (const juce::File& file)
{
    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S");
    // getNonexistentChildFile adds a number, without brackets, when the name is taken, giving
    // name.unreadable-<stamp>.ext beside the original.
    const auto aside = file.getParentDirectory().getNonexistentChildFile (file.getFileNameWithoutExtension()
                                                                             + ".unreadable-" + stamp,
                                                                         file.getFileExtension(), false);

    // Moved, not copied: a file that cannot be read cannot be copied either.
    return file.moveFileTo (aside) ? aside : juce::File();
}

juce::MemoryBlock SettingsFiles::AppSettings::defaults()
{
    // 400 bytes, zero-filled before the first four bytes are set.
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

    // Example: 811,021 bytes with the head is usable, since the tail is not reached. 811,034 bytes
    // or more must carry the tail at offset 811,021.
    return image.getSize() < imageSize || startsWith (image, dataEnd, tail);
}

void SettingsFiles::removeStaleTemporaryFiles()
{
    const juce::Array<juce::File> ours { getSettingsFile(), getBanksCacheFile(), getWindowGeometryFile(),
                                         getPortsFile(), getLibraryFile() };
    juce::Array<juce::File> written;

    // Links are resolved because temporary files sit beside the real target and are named after
    // it.
    for (const auto& file : ours)
        if (file != juce::File())
            written.add (SafeFileWriter::resolveLinks (file));

    SafeFileWriter::removeStaleTemporaryFiles (written, juce::RelativeTime::hours (1));
}
