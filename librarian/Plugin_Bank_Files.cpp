#include "Plugin_Bank.h"
#include "FileMan.h"
#include "HostStateChunks.h"
#include "MessageBoxRunner.h"
#include "SafeFileWriter.h"
#include "SettingsFiles.h"
#include "VarnixAudioProcessor.h"

namespace
{
enum DialogCode
{
    loadPresetBankDialog = 10,
    loadPresetDialog = 11,
    savePresetBankDialog = 110,
    savePresetDialog = 111
};
}

// A host preset or preset bank is read whole and handed over only when it is
// long enough for its layout: a short file changes nothing, and says why.
juce::MemoryBlock Plugin_Bank::chooseAndReadFile (int dialogCode, size_t minimumSize)
{
    FileMan files (this);

    if (! files.chooseFile (FileMan::loadMode, dialogCode))
        return {};

    auto bytes = files.readFile (files.chosenPath);

    if (bytes.getSize() >= minimumSize)
        return bytes;

    refusal = files.describeRefusal ("is too short for what it should hold: " + juce::String ((juce::int64) bytes.getSize())
                                     + " bytes, where " + juce::String ((juce::int64) minimumSize) + " are needed.");
    return {};
}

void Plugin_Bank::loadFxPresetFile()
{
    if (const auto bytes = chooseAndReadFile (loadPresetDialog, HostStateChunks::programChunkSize); ! bytes.isEmpty())
        processor->setCurrentProgramStateInformation (bytes.getData(), (int) bytes.getSize());
}

void Plugin_Bank::loadFxPresetBankFile()
{
    if (const auto bytes = chooseAndReadFile (loadPresetBankDialog, HostStateChunks::bankSlotsEnd); ! bytes.isEmpty())
        processor->setStateInformation (bytes.getData(), (int) juce::jmin (bytes.getSize(), (size_t) std::numeric_limits<int>::max()));
}

// An existing file is replaced only once the new one is written whole; a
// save that fails is told to the user.
void Plugin_Bank::chooseAndWriteFile (int dialogCode, const juce::String& proposedName, const juce::MemoryBlock& content)
{
    FileMan files (this);

    if (! files.chooseFile (FileMan::saveMode, dialogCode, juce::File::createLegalFileName (proposedName)))
        return;

    const juce::File target (files.chosenPath);

    const auto written = SafeFileWriter::replaceFileContent (target, content);

    if (! written)
        MessageBoxRunner::showMessage ("Preset not saved",
                                       target.getFileName() + " could not be written (" + SettingsFiles::describe (written)
                                       + "). A file of that name keeps its old content.", this);
}

void Plugin_Bank::saveFxPresetFile()
{
    juce::String name;
    {
        auto& model = processor->model;
        const juce::ScopedLock sl (model.lock);
        name = model.programBank->getProgramName (model.ensureCurrentHostProgram());
    }

    juce::MemoryBlock chunk;
    processor->getCurrentProgramStateInformation (chunk);
    chooseAndWriteFile (savePresetDialog, name, chunk);
}

void Plugin_Bank::saveFxPresetBankFile()
{
    juce::MemoryBlock chunk;
    processor->getStateInformation (chunk);
    chooseAndWriteFile (savePresetBankDialog, "Prophet 12 Preset Bank", chunk);
}
