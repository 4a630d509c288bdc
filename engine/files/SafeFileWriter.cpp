#include "SafeFileWriter.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>

#include <cerrno>
#include <system_error>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#elif JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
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

// Only a folder: JUCE's File::isDirectory tests one bit of the file's mode,
// which a socket's mode has too.
bool isFolder (const juce::File& file)
{
    std::error_code error;
    return std::filesystem::is_directory (std::filesystem::symlink_status (pathOf (file), error));
}

// The system's code of the error just met: errno, or GetLastError on Windows.
int lastSystemError()
{
   #if JUCE_WINDOWS
    return (int) ::GetLastError();
   #else
    return errno;
   #endif
}

// The bytes reach the disk before the file may replace anything: the file is
// synced (fsync on POSIX, FlushFileBuffers on Windows). A read-back here
// would come from the cache that was just written and prove nothing. 0, or
// the system's error code.
int writeWhole (const juce::File& file, std::initializer_list<SafeFileWriter::Piece> pieces)
{
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

    if (fd < 0)
        return errno;

    int error = 0;

    for (const auto& piece : pieces)
    {
        auto* data = static_cast<const char*> (piece.data);

        // A short write is continued: it tells of a full disk only when nothing more goes.
        for (auto left = piece.size; left > 0 && error == 0;)
        {
            const auto written = ::write (fd, data, left);

            if (written < 0 && errno == EINTR)
                continue;

            if (written <= 0)
                error = written < 0 ? errno : ENOSPC;
            else
            {
                data += written;
                left -= (size_t) written;
            }
        }
    }

    if (error == 0 && ::fsync (fd) != 0)
        error = errno;

    if (::close (fd) != 0 && error == 0)
        error = errno;

    return error;
   #else
    juce::int64 total = 0;

    {
        juce::FileOutputStream out (file);

        if (! out.openedOk())
            return lastSystemError();

        for (const auto& piece : pieces)
        {
            if (piece.size > 0 && ! out.write (piece.data, piece.size))
                return lastSystemError();

            total += (juce::int64) piece.size;
        }

        out.flush();

        if (out.getStatus().failed())
            return lastSystemError();
    }

    // A short write that the stream did not notice (a full disk on some file systems).
    return file.getSize() == total ? 0 : ERROR_DISK_FULL;
   #endif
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

// 0, or the system's error code of the last attempt.
int moveOver (const juce::File& temporary, const juce::File& target)
{
    int error = 0;

    // Another instance may be reading the target just now (Windows refuses to
    // replace an open file); a few short retries get past that.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
       #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
        const bool moved = ::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
       #else
        const bool moved = temporary.replaceFileIn (target);
       #endif

        if (moved)
        {
            syncFolder (target.getParentDirectory());
            return 0;
        }

        error = lastSystemError();
        juce::Thread::sleep (20);
    }

    return error;
}

// The nearest folder on the way to `folder` that is there, or the file that
// stands where one of them should be.
juce::File nearestExisting (juce::File folder)
{
    while (! folder.exists() && folder.getParentDirectory() != folder)
        folder = folder.getParentDirectory();

    return folder;
}
}

SafeFileWriter::Result SafeFileWriter::Result::failed (Failure why, const juce::File& where, const juce::String& systemText)
{
    Result result;
    result.failure = why;
    result.where = where;
    result.systemText = systemText;
    return result;
}

SafeFileWriter::Result SafeFileWriter::resultOfSystemError (int error, const juce::File& folder, const juce::File& target)
{
    const std::error_code code (error, std::system_category());
    const juce::String text (code.message());

   #if JUCE_WINDOWS
    switch (error)
    {
        case ERROR_ACCESS_DENIED:
            return Result::failed (folder.hasWriteAccess() ? Failure::noPermission : Failure::readOnly, folder, text);
        case ERROR_WRITE_PROTECT:       return Result::failed (Failure::readOnly, folder, text);
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:    return Result::failed (Failure::noSpace, folder, text);
        case ERROR_DIRECTORY:           return Result::failed (Failure::folderIsAFile, nearestExisting (folder), text);
        default:                        break;
    }
   #else
    switch (error)
    {
        case EACCES:
        case EPERM:
        {
            // A folder whose owner took every write right away is read-only;
            // otherwise the system keeps this user out.
            struct stat info {};
            const bool noWriteBits = ::stat (folder.getFullPathName().toRawUTF8(), &info) == 0 && (info.st_mode & 0222) == 0;
            return Result::failed (noWriteBits ? Failure::readOnly : Failure::noPermission, folder, text);
        }
        case EROFS:                     return Result::failed (Failure::readOnly, folder, text);
        case ENOSPC:
       #ifdef EDQUOT
        case EDQUOT:
       #endif
                                        return Result::failed (Failure::noSpace, folder, text);
        case EISDIR:                    return Result::failed (Failure::folderInTheWay, target, text);
        case ENOTDIR:                   return Result::failed (Failure::folderIsAFile, nearestExisting (folder), text);
        default:                        break;
    }
   #endif

    return Result::failed (Failure::other, target, text);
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

juce::File SafeFileWriter::savedFileOfTemporary (const juce::File& temporary)
{
    const auto name = temporary.getFileName();
    const auto mark = name.lastIndexOf (temporaryMark);

    if (mark <= 0)
        return {};

    const auto suffix = name.substring (mark + (int) std::strlen (temporaryMark));
    const auto clock = suffix.upToFirstOccurrenceOf ("-", false, false);
    const auto count = suffix.fromFirstOccurrenceOf ("-", false, false);

    if (clock.isEmpty() || count.isEmpty() || ! clock.containsOnly ("0123456789abcdef") || ! count.containsOnly ("0123456789"))
        return {};

    return temporary.getSiblingFile (name.substring (0, mark));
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
        if (! isFolder (folder))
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

SafeFileWriter::Result SafeFileWriter::replaceFileContent (const juce::File& link, std::initializer_list<Piece> pieces)
{
    const auto target = resolveLinks (link);

    if (target == juce::File())
        return Result::failed (Failure::other, link, "no path");

    if (std::any_of (pieces.begin(), pieces.end(), [] (const Piece& p) { return p.data == nullptr && p.size > 0; }))
        return Result::failed (Failure::other, target, "nothing to write");

    // Something in the target's place that is not a regular file is not ours to replace.
    std::error_code error;
    const auto type = std::filesystem::symlink_status (pathOf (target), error).type();

    if (type == std::filesystem::file_type::directory)
        return Result::failed (Failure::folderInTheWay, target);

    // (A link left after the bounded walk, a loop of links, is written over.)
    if (! error && type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular
         && type != std::filesystem::file_type::symlink)
        return Result::failed (Failure::notAFile, target);

    const auto folder = target.getParentDirectory();
    std::filesystem::create_directories (pathOf (folder), error);

    if (error || ! std::filesystem::is_directory (pathOf (folder), error))
    {
        const auto blocking = nearestExisting (folder);

        if (blocking.exists() && ! isFolder (blocking))
            return Result::failed (Failure::folderIsAFile, blocking);

        return resultOfSystemError (error ? error.value() : 0, blocking, target);
    }

    // Leftovers of earlier writes of this file that a crash or a kill cut
    // short, also of files saved outside the settings folder.
    removeStaleTemporaryFiles ({ target }, juce::RelativeTime::hours (1));

    const auto temporary = temporaryFileFor (target);

    // Something already there is not ours to write into or to delete.
    if (temporary.exists())
        return isFolder (temporary) ? Result::failed (Failure::folderInTheWay, temporary)
                                       : Result::failed (Failure::other, temporary, "its temporary file is in the way");

    auto failedWith = writeWhole (temporary, pieces);

    if (failedWith == 0)
        failedWith = moveOver (temporary, target);

    if (failedWith == 0)
        return {};

    if (temporary.existsAsFile())
        temporary.deleteFile();

    return resultOfSystemError (failedWith, folder, target);
}
