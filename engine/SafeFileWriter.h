#pragma once

#include <juce_core/juce_core.h>

// Writes a file so that it is either replaced whole or not at all: the bytes
// go to a new file beside the target, are read back and compared, and only
// then is that file moved over the target in one step. A failure at any step
// (no room, no rights, a folder in the way, a crash half-way) leaves the old
// file as it was. Two writers of the same target each use their own
// temporary file, so the target always holds one writer's whole content.
namespace SafeFileWriter
{
    // Creates the target's missing parent folders. Refuses a target that is a folder.
    bool replaceFileContent (const juce::File& target, const void* data, size_t size);

    inline bool replaceFileContent (const juce::File& target, const juce::MemoryBlock& block)
    {
        return replaceFileContent (target, block.getData(), block.getSize());
    }

    // The temporary file a write of `target` goes through.
    juce::File temporaryFileFor (const juce::File& target);

    // Makes every temporary name predictable (target name + suffix) so that a
    // test can put something in its way; an empty suffix restores unique names.
    void setTemporarySuffixForTesting (const juce::String& suffix);
}
