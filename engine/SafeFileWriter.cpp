#include "SafeFileWriter.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <fcntl.h>
 #include <unistd.h>
#endif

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

// The bytes reach the disk before the file may replace anything: flush()
// syncs the file (fsync on POSIX, FlushFileBuffers on Windows). A read-back
// here would come from the cache that was just written and prove nothing.
bool writeWhole (const juce::File& file, std::initializer_list<SafeFileWriter::Piece> pieces)
{
    juce::int64 total = 0;

    {
        juce::FileOutputStream out (file);

        if (! out.openedOk())
            return false;

        for (const auto& piece : pieces)
        {
            if (piece.size > 0 && ! out.write (piece.data, piece.size))
                return false;

            total += (juce::int64) piece.size;
        }

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    // A short write that the stream did not notice (a full disk on some file systems).
    return file.getSize() == total;
}

// Makes the rename itself durable: without it, a power cut soon after the
// write can bring back the old name, or neither.
void syncFolder (const juce::File& folder)
{
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    const auto fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY);

    if (fd >= 0)
    {
        ::fsync (fd);
        ::close (fd);
    }
   #else
    // A folder cannot be opened for flushing without write rights to it. The
    // rename goes through NTFS's journal: after a power cut the file is the
    // old one or the new one, whole (the newest rename may be undone).
    juce::ignoreUnused (folder);
   #endif
}

bool moveOver (const juce::File& temporary, const juce::File& target)
{
    // Another instance may be reading the target just now (Windows refuses to
    // replace an open file); a few short retries get past that.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (temporary.replaceFileIn (target))
        {
            syncFolder (target.getParentDirectory());
            return true;
        }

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

bool SafeFileWriter::isTemporaryFileOf (const juce::File& file, const juce::File& target)
{
    return file.getParentDirectory() == target.getParentDirectory()
        && file.getFileName().startsWith (target.getFileName() + temporaryMark);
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
            const auto file = entry.getFile();
            const bool ours = std::any_of (targets.begin(), targets.end(), [&] (const juce::File& target)
            {
                return isTemporaryFileOf (file, target);
            });

            if (ours && (maxAge <= juce::RelativeTime() || entry.getModificationTime() < oldest))
                file.deleteFile();
        }
    }
}

bool SafeFileWriter::replaceFileContent (const juce::File& link, std::initializer_list<Piece> pieces)
{
    const auto target = resolveLinks (link);

    if (target == juce::File() || target.isDirectory())
        return false;

    if (std::any_of (pieces.begin(), pieces.end(), [] (const Piece& p) { return p.data == nullptr && p.size > 0; }))
        return false;

    if (! target.getParentDirectory().createDirectory())
        return false;

    // Leftovers of earlier writes of this file that a crash or a kill cut
    // short, also of files saved outside the settings folder.
    removeStaleTemporaryFiles ({ target }, juce::RelativeTime::hours (1));

    const auto temporary = temporaryFileFor (target);

    // Something already there is not ours to write into or to delete.
    if (temporary.exists())
        return false;

    if (writeWhole (temporary, pieces) && moveOver (temporary, target))
        return true;

    if (temporary.existsAsFile())
        temporary.deleteFile();

    return false;
}
