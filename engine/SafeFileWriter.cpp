#include "SafeFileWriter.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>

namespace
{
juce::CriticalSection suffixLock;
juce::String fixedSuffix;

constexpr const char* temporaryMark = ".tmp-";

juce::String uniqueSuffix()
{
    // Unique within the process by the counter, and across processes by the clock.
    static std::atomic<juce::uint32> counter { 0 };
    return temporaryMark + juce::String::toHexString (juce::Time::getHighResolutionTicks())
         + "-" + juce::String (++counter);
}

std::filesystem::path pathOf (const juce::File& file)
{
    return std::filesystem::u8path (file.getFullPathName().toStdString());
}

bool writeAndCheck (const juce::File& file, const void* data, size_t size)
{
    {
        juce::FileOutputStream out (file);

        if (! out.openedOk())
            return false;

        if (size > 0 && ! out.write (data, size))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    if (file.getSize() != (juce::int64) size)
        return false;

    juce::MemoryBlock readBack;

    return file.loadFileAsData (readBack)
        && readBack.getSize() == size
        && (size == 0 || std::memcmp (readBack.getData(), data, size) == 0);
}

bool moveOver (const juce::File& temporary, const juce::File& target)
{
    // Another instance may be reading the target just now (Windows refuses to
    // replace an open file); a few short retries get past that.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (temporary.replaceFileIn (target))
            return true;

        juce::Thread::sleep (20);
    }

    return false;
}
}

juce::File SafeFileWriter::temporaryFileFor (const juce::File& target)
{
    {
        const juce::ScopedLock sl (suffixLock);

        if (fixedSuffix.isNotEmpty())
            return target.getSiblingFile (target.getFileName() + fixedSuffix);
    }

    for (;;)
    {
        auto candidate = target.getSiblingFile (target.getFileName() + uniqueSuffix());

        if (! candidate.exists())
            return candidate;
    }
}

void SafeFileWriter::setTemporarySuffixForTesting (const juce::String& suffix)
{
    const juce::ScopedLock sl (suffixLock);
    fixedSuffix = suffix;
}

juce::File SafeFileWriter::resolveLinks (const juce::File& file)
{
    auto current = file;

    // A bounded walk: a loop of links ends here, and the last link is written over.
    for (int depth = 0; depth < 16 && current != juce::File(); ++depth)
    {
        std::error_code error;
        const auto path = pathOf (current);

        if (! std::filesystem::is_symlink (std::filesystem::symlink_status (path, error)) || error)
            break;

        const auto target = std::filesystem::read_symlink (path, error);

        if (error || target.empty())
            break;

        const auto next = target.is_absolute() ? target : path.parent_path() / target;
        current = juce::File (juce::String (juce::CharPointer_UTF8 (next.lexically_normal().u8string().c_str())));
    }

    return current;
}

void SafeFileWriter::removeStaleTemporaryFiles (const juce::Array<juce::File>& targets, juce::RelativeTime maxAge)
{
    const auto oldest = juce::Time::getCurrentTime() - maxAge;
    juce::Array<juce::File> folders;

    for (const auto& target : targets)
        folders.addIfNotAlreadyThere (target.getParentDirectory());

    for (const auto& folder : folders)
    {
        if (! folder.isDirectory())
            continue;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, juce::String ("*") + temporaryMark + "*",
                                                                juce::File::findFiles))
        {
            const auto name = entry.getFile().getFileName();
            const bool ours = std::any_of (targets.begin(), targets.end(), [&] (const juce::File& target)
            {
                return target.getParentDirectory() == folder && name.startsWith (target.getFileName() + temporaryMark);
            });

            if (ours && entry.getModificationTime() < oldest)
                entry.getFile().deleteFile();
        }
    }
}

bool SafeFileWriter::replaceFileContent (const juce::File& link, const void* data, size_t size)
{
    const auto target = resolveLinks (link);

    if (target == juce::File() || target.isDirectory() || (data == nullptr && size > 0))
        return false;

    if (! target.getParentDirectory().createDirectory())
        return false;

    const auto temporary = temporaryFileFor (target);

    // Something already there is not ours to write into or to delete.
    if (temporary.exists())
        return false;

    if (writeAndCheck (temporary, data, size) && moveOver (temporary, target))
        return true;

    if (temporary.existsAsFile())
        temporary.deleteFile();

    return false;
}
