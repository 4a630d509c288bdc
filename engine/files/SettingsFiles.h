#pragma once

#include "SafeFileWriter.h"

#include <juce_core/juce_core.h>

#include <limits>

// Where the plug-in keeps its files and how it reads and writes them whole.
// Every path is built afresh on the user's roaming application-data folder
// (nothing is cached), so a root set for testing takes effect at once.
namespace SettingsFiles
{
    //==============================================================================
    // The folder the paths are built on: the user's application-data folder
    // (roaming AppData on Windows), or the folder set for testing.
    juce::File getApplicationDataRoot();

    // Points every path at `root` (tests never touch the user's folder); an
    // empty File brings back the user's folder.
    void setRootForTesting (const juce::File& root);
    juce::File getRootForTesting();

    // An empty File when no application-data folder can be found: the files
    // are then skipped (read as missing, never written).
    juce::File getSettingsFolder();
    juce::File getSettingsFile();          // "ph12plugstV2.dat"
    juce::File getBanksCacheFile();        // "Ph12_data.dat"
    juce::File getWindowGeometryFile();    // "pro12ltwh.dat"
    juce::File getPortsFile();             // "pro12plports.dat"
    juce::File getLibraryFile();           // "p12Lib.p12l"
    juce::File getStartupPresetFile();     // "Library/Prophet 12/preset.prop12patch", read only
    juce::File getNoticesFile();           // "notices.txt"

    // How a message names one of these files: "the synth banks' cache
    // (Ph12_data.dat)"; any other file by its name.
    juce::String nameForUser (const juce::File& file, bool atSentenceStart = false);

    // Why a write failed, in the words of a message to the user: "the disk
    // is full", "a folder is in the way at ...", "no permission to write in
    // the folder ...".
    juce::String describe (const SafeFileWriter::Result& result);

    // The one sentence that tells a write of one of the plug-in's files
    // failed: "<The file> could not be saved (<why>): <what it holds>."
    juce::String notSavedNotice (const juce::File& file, const SafeFileWriter::Result& result,
                                 const juce::String& whatItHolds);

    //==============================================================================
    // Reading. Only regular files are ever opened (a named pipe or a device
    // in place of one of our files would block the host), and each file is
    // read only up to a bound well above its layout.
    enum class ReadStatus
    {
        missing,    // nothing there, or an empty path
        ok,
        unusable    // something is there that is not a regular file (a
                    // folder too), cannot be opened or read, or is larger
                    // than the bound
    };

    // Why a file was not read, in the words a message to the user needs.
    enum class ReadProblem
    {
        none,
        missing,
        folder,
        notAFile,         // a pipe, a device or a socket
        cannotOpen,       // no permission, or locked by another program
        tooLarge,         // above the bound given
        notEnoughMemory,
        readFailed
    };

    // "it is a folder", "it could not be opened ..." (empty for none).
    juce::String describe (ReadProblem problem);

    struct ReadResult
    {
        ReadStatus status = ReadStatus::missing;
        ReadProblem problem = ReadProblem::missing;
        juce::MemoryBlock bytes;   // the whole file when ok (or the part asked for)
        juce::uint64 fileSize = 0;
    };

    namespace ReadLimit
    {
        constexpr size_t settings = 64 * 1024;           // layout: 400 bytes (longer ones are kept)
        constexpr size_t windowGeometry = 64 * 1024;     // 100 bytes
        constexpr size_t ports = 64 * 1024;              // four names
        constexpr size_t startupPreset = 64 * 1024;      // 1057 bytes
        constexpr size_t banksCache = 4 * 1024 * 1024;   // 811,034 bytes
        constexpr size_t sysexFile = 16 * 1024 * 1024;   // banks of 1178-byte dumps
        constexpr size_t anyFile = 64 * 1024 * 1024;

        // Files of any length the plug-in writes (a library): bounded only by
        // what the memory holds, half of this computer's memory.
        size_t memoryBound();
    }

    ReadResult readFile (const juce::File& file, size_t maxBytes);

    // Only the bytes from `skip` on, in whole units of `unit` bytes (a file's
    // records after its head, read straight into their own block); the bound
    // is on the file's whole length.
    ReadResult readFile (const juce::File& file, size_t maxBytes, size_t skip, size_t unit);

    // A block of many megabytes about to be filled: on Linux, large pages for
    // it, so its first touch costs a few hundred faults instead of one per
    // 4 KB. Other systems, and smaller blocks: as it is.
    void adviseLargePages (juce::MemoryBlock& block);

    // The whole file when it can be read within `maxBytes`, else an empty block.
    juce::MemoryBlock readFileBytes (const juce::File& file, size_t maxBytes = ReadLimit::anyFile);

    // Replaces the file whole, creating missing folders; a failed write leaves
    // the old file intact and tells why. A symbolic link keeps pointing where
    // it pointed: its target is written.
    SafeFileWriter::Result writeFileBytes (const juce::File& file, const juce::MemoryBlock& block);

    // Moves a file that could not be used aside, beside it, as
    // "<name>.unreadable-<date and time><extension>", so nothing the user may
    // still need is lost or overwritten. The new file, or an empty File when
    // it could not be moved (it must then be left alone). A folder is the
    // user's and is never moved.
    juce::File keepAside (const juce::File& file);

    // A fingerprint of a file's content, to tell whether content to be
    // written differs from what was read or written before without keeping
    // a copy (the bank cache is 811 KB). 64 bits, every byte counts.
    juce::uint64 fingerprint (const void* data, size_t size) noexcept;

    inline juce::uint64 fingerprint (const juce::MemoryBlock& content) noexcept
    {
        return fingerprint (content.getData(), content.getSize());
    }

    // Start-up: removes our own temporary files (of writes that a crash or a
    // kill cut short) that are older than an hour, never a fresh one another
    // instance may be writing.
    void removeStaleTemporaryFiles();

    //==============================================================================
    namespace AppSettings
    {
        constexpr size_t size = 400;
        constexpr size_t midiChannelByte = 6;
        constexpr size_t programChangeByte = 7;

        juce::MemoryBlock defaults();   // FF FF FF 64, then zeros
    }

    // The bank cache: "Proph12 Data>", the eight synth banks, "<Proph12 Data".
    namespace BanksCache
    {
        constexpr const char* head = "Proph12 Data>";
        constexpr const char* tail = "<Proph12 Data";
        constexpr size_t frameSize = 13;
        constexpr int numBanks = 8;
        constexpr size_t bankSize = 99 * 1024;
        constexpr size_t dataEnd = frameSize + (size_t) numBanks * bankSize;   // 811,021
        constexpr size_t imageSize = dataEnd + frameSize;                      // 811,034

        // All eight banks are there and the frame around them is intact.
        bool isUsable (const juce::MemoryBlock& image);
    }

    namespace WindowGeometry
    {
        constexpr size_t size = 100;
        constexpr size_t minimumReadable = 28;
    }
}
