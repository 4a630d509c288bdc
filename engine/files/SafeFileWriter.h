#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

// Writes a file so that it is either replaced whole or not at all: the bytes
// go to a new file beside the target, which is flushed to the disk (fsync,
// FlushFileBuffers) and checked for its length, and only then moved over the
// target in one step; the folder is then flushed as well, so the rename
// survives a power cut. A failure at any step (no room, no rights, a folder
// in the way, a crash half-way) leaves the old file as it was. Two writers of
// the same target each use their own temporary file, so the target always
// holds one writer's whole content. A target that is a symbolic link (a file
// kept in a synced folder) stays a link: the file it points to is replaced.
namespace SafeFileWriter
{
    // Why a write failed, as the system reported it.
    enum class Failure
    {
        none,
        folderInTheWay,   // a folder stands at the file's path
        notAFile,         // a socket, a pipe or a device stands at the file's path
        folderIsAFile,    // a file stands where the file's folder should be
        noPermission,     // the system refused (the folder or file belongs to someone else)
        readOnly,         // the folder is marked read-only, or the disk is mounted read-only
        noSpace,          // the disk (or the user's quota on it) is full
        other             // anything else: `systemText` holds the system's words
    };

    struct Result
    {
        Failure failure = Failure::none;
        juce::File where;          // what the failure concerns: the file, or its folder
        juce::String systemText;   // the system's own message for the error

        bool ok() const noexcept { return failure == Failure::none; }
        explicit operator bool() const noexcept { return ok(); }

        static Result failed (Failure why, const juce::File& where, const juce::String& systemText = {});
    };

    // The failure for a system error code (errno; GetLastError on Windows)
    // met while writing into `folder`.
    Result resultOfSystemError (int error, const juce::File& folder, const juce::File& target);

    // A run of bytes of the new content; a file is written from several
    // without gathering them into one block first.
    struct Piece
    {
        const void* data;
        size_t size;
    };

    // Creates the target's missing parent folders. Refuses a target that is a
    // folder, a socket, a pipe or a device. Temporary files that earlier writes
    // of the same target left behind (a crash, a kill) are removed first once
    // they are an hour old. The result tells why a write failed.
    Result replaceFileContent (const juce::File& target, std::initializer_list<Piece> pieces);

    inline Result replaceFileContent (const juce::File& target, const void* data, size_t size)
    {
        return replaceFileContent (target, { Piece { data, size } });
    }

    inline Result replaceFileContent (const juce::File& target, const juce::MemoryBlock& block)
    {
        return replaceFileContent (target, block.getData(), block.getSize());
    }

    // The temporary file a write of `target` goes through.
    juce::File temporaryFileFor (const juce::File& target);

    // Whether `file` is a temporary file of a write of `target` (links resolved).
    bool isTemporaryFileOf (const juce::File& file, const juce::File& target);

    // The file whose write made `temporary`, when its name is that of a
    // temporary file of this writer (the file's name, ".tmp-", the clock in
    // hex, "-" and a count); otherwise an empty File.
    juce::File savedFileOfTemporary (const juce::File& temporary);

    // The file a write of `file` replaces: `file` itself, or the end of the
    // chain of symbolic links that starts at it.
    juce::File resolveLinks (const juce::File& file);

    // Deletes the temporary files of writes of these targets (links already
    // resolved) that were cut short (a crash, a kill) and are older than
    // `maxAge`; younger ones may belong to a write still going on in another
    // instance (a zero age: the caller knows none is). One look into each folder.
    void removeStaleTemporaryFiles (const juce::Array<juce::File>& targets, juce::RelativeTime maxAge);

    // Makes every temporary name predictable (target name + suffix) so that a
    // test can put something in its way; an empty suffix restores unique names.
    void setTemporarySuffixForTesting (const juce::String& suffix);
}
