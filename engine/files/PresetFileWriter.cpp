#include "PresetFileWriter.h"
#include "FileWriteLock.h"
#include "SettingsFiles.h"

namespace PresetFileWriter
{
namespace
{
bool isPresetFile (const juce::File& file)
{
    return file.hasFileExtension ("fxp;fxb");
}

// Only the temporaries of preset files and of the file saved are taken,
// each by the exact shape of the safe writer's names: the rest of the folder
// is the musician's.
void removeLeftovers (const juce::File& saved)
{
    for (const auto& entry : juce::RangedDirectoryIterator (saved.getParentDirectory(), false, "*.tmp-*", juce::File::findFiles))
    {
        const auto target = SafeFileWriter::savedFileOfTemporary (entry.getFile());

        if (target != juce::File() && (target == saved || isPresetFile (target)))
            entry.getFile().deleteFile();
    }
}
}

juce::File lockedFile()
{
    const auto folder = SettingsFiles::getSettingsFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile ("presetsaves");
}

SafeFileWriter::Result write (const juce::File& file, const juce::MemoryBlock& content)
{
    const auto locked = lockedFile();
    const FileWriteLock lock (locked, 0);

    if (locked != juce::File() && lock.isHeld())
        removeLeftovers (SafeFileWriter::resolveLinks (file));

    return SafeFileWriter::replaceFileContent (file, content);
}
}
