#pragma once

#include "SettingsFiles.h"
#include <gtest/gtest.h>

// A fresh temporary folder that every settings path points at while this
// object lives (the model's settings, bank cache, ports and geometry files
// and the start-up preset); the previous root is restored and the folder
// deleted afterwards. The test main keeps one for the whole run, so no test
// ever reaches the user's own settings folder.
class TempSettingsFolder
{
public:
    TempSettingsFolder();
    ~TempSettingsFolder();

    const juce::File& root() const noexcept { return folder; }
    juce::File settingsFolder() const { return SettingsFiles::getSettingsFolder(); }

    // A file in the settings folder, e.g. "ph12plugstV2.dat".
    juce::File settingsFile (const juce::String& name) const { return settingsFolder().getChildFile (name); }

    // Writes bytes straight into a file (folders created), bypassing the plug-in's writer.
    static void put (const juce::File& file, const juce::MemoryBlock& bytes);
    static juce::MemoryBlock contentOf (const juce::File& file);

    // Gives every test of the run an empty folder of its own, so files one
    // test's model writes at shutdown never reach the next test's model.
    static void installForEveryTest();

private:
    juce::File folder;
    juce::File previousRoot;

    JUCE_DECLARE_NON_COPYABLE (TempSettingsFolder)
};

// Base of tests that build the model or the processor on files of their own:
// each test starts with an empty settings folder.
class SettingsFolderTest : public ::testing::Test
{
protected:
    TempSettingsFolder settings;
};
