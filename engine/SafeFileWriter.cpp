#include "SafeFileWriter.h"

#include <atomic>
#include <cstring>

namespace
{
juce::CriticalSection suffixLock;
juce::String fixedSuffix;

juce::String uniqueSuffix()
{
    // Unique within the process by the counter, and across processes by the clock.
    static std::atomic<juce::uint32> counter { 0 };
    return ".tmp-" + juce::String::toHexString (juce::Time::getHighResolutionTicks())
         + "-" + juce::String (++counter);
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

bool SafeFileWriter::replaceFileContent (const juce::File& target, const void* data, size_t size)
{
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
