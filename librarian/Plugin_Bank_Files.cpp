#include "Plugin_Bank.h"
#include "FileMan.h"
#include "MessageBoxRunner.h"
#include "PresetBankFile.h"
#include "PresetFileWriter.h"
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

// A host preset or preset bank is read whole and handed over only when it
// holds what it should (`whatItLacks` gives nothing): any other file changes
// nothing, and says why.
juce::MemoryBlock Plugin_Bank::chooseAndReadFile (int dialogCode, const std::function<juce::String (const juce::MemoryBlock&)>& whatItLacks)
{
    FileMan files (this);

    if (! files.chooseFile (FileMan::loadMode, dialogCode))
        return {};

    auto bytes = files.readFile (files.chosenPath);
    const auto lacks = whatItLacks (bytes);

    if (lacks.isEmpty())
        return bytes;

    refusal = files.describeRefusal (lacks);
    return {};
}

// A preset file is applied only when it holds a program chunk of this
// plug-in; any other file is refused, as the processor refuses it.
void Plugin_Bank::loadFxPresetFile()
{
    const auto lacks = [] (const juce::MemoryBlock& bytes) { return PresetBankFile::presetChunkOf (bytes.getData(), bytes.getSize()).problem; };

    if (const auto bytes = chooseAndReadFile (loadPresetDialog, lacks); ! bytes.isEmpty())
        processor->setCurrentProgramStateInformation (bytes.getData(), (int) bytes.getSize());
}

// A bank in the preset-bank file wrapper is read through it (the processor's
// restore reads the same wrapper); a file that holds no bank chunk of this
// plug-in, or a wrapper that holds less than it announces, is refused.
void Plugin_Bank::loadFxPresetBankFile()
{
    const auto lacks = [] (const juce::MemoryBlock& bytes) { return PresetBankFile::bankChunkOf (bytes).problem; };

    if (const auto bytes = chooseAndReadFile (loadPresetBankDialog, lacks); ! bytes.isEmpty())
        processor->setStateInformation (bytes.getData(), (int) juce::jmin (bytes.getSize(), (size_t) std::numeric_limits<int>::max()));
}

// An existing file is replaced only once the new one is written whole; a
// save that fails is told to the user. What an earlier save into the same
// folder left behind (a crash during its write) goes.
void Plugin_Bank::chooseAndWriteFile (int dialogCode, const juce::String& proposedName, const juce::MemoryBlock& content)
{
    FileMan files (this);

    if (! files.chooseFile (FileMan::saveMode, dialogCode, juce::File::createLegalFileName (proposedName)))
        return;

    const juce::File target (files.chosenPath);

    const auto written = PresetFileWriter::write (target, content);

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
