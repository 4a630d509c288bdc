// Preset and preset-bank files saved in a folder of the musician's own: a
// save first removes what earlier preset saves into that folder left behind
// (a crash or a kill during the write), and nothing else of the folder; a
// save still under way in another instance keeps its temporary file.

#include "FileWriteLock.h"
#include "PresetFileWriter.h"
#include "SafeFileWriter.h"
#include "TempSettingsFolder.h"

#include <gtest/gtest.h>

#if JUCE_LINUX || JUCE_MAC
 #include <signal.h>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

namespace
{
class PresetFiles : public SettingsFolderTest
{
protected:
    juce::File musiciansFolder() const { return settings.root().getChildFile ("My Presets"); }

    // A temporary file as a write of `saved` cut short leaves it.
    juce::File leftoverOf (const juce::String& saved)
    {
        const auto temporary = SafeFileWriter::temporaryFileFor (musiciansFolder().getChildFile (saved));
        TempSettingsFolder::put (temporary, juce::MemoryBlock (5000, true));
        return temporary;
    }

    juce::File fileNamed (const juce::String& name)
    {
        const auto file = musiciansFolder().getChildFile (name);
        TempSettingsFolder::put (file, juce::MemoryBlock (10, true));
        return file;
    }

    juce::StringArray temporariesLeft() const
    {
        juce::StringArray names;

        for (const auto& f : musiciansFolder().findChildFiles (juce::File::findFiles, false, "*.tmp-*"))
            names.add (f.getFileName());

        names.sort (false);
        return names;
    }

    const juce::MemoryBlock content { 102430, true };
};
}

// The temporaries of every preset and preset-bank file in the folder and of
// the file saved go, young as they are; a file of another kind's temporary,
// a name of another shape and the musician's own files stay.
TEST_F (PresetFiles, ASaveRemovesWhatEarlierPresetSavesIntoItsFolderLeftBehind)
{
    const struct { juce::File file; bool removed; } files[] {
        { leftoverOf ("Whole Bank.fxb"), true },
        { leftoverOf ("Whole Bank.fxb"), true },
        { leftoverOf ("Lead.fxp"), true },
        { leftoverOf ("Pads.FXB"), true },
        { leftoverOf ("Saved.bak"), true },
        { leftoverOf ("notes.txt"), false },
        { leftoverOf ("Library.p12l"), false },
        { fileNamed ("Lead.fxp.tmp-draft"), false },
        { fileNamed ("Lead.fxp.tmp-12ab"), false },
        { fileNamed ("Lead.fxp"), false },
        { fileNamed ("Strings.fxb"), false },
    };

    const auto saved = musiciansFolder().getChildFile ("Saved.bak");
    ASSERT_TRUE (PresetFileWriter::write (saved, content));
    EXPECT_EQ (TempSettingsFolder::contentOf (saved), content);

    for (const auto& f : files)
        EXPECT_EQ (f.file.existsAsFile(), ! f.removed) << f.file.getFileName();
}

// While another instance saves a preset (it holds the lock), a save removes
// no young temporary file, which may be that save's; it still writes its file.
TEST_F (PresetFiles, WhileAnotherInstanceSavesAPresetItsTemporaryFileStays)
{
    const auto young = leftoverOf ("Other.fxb");
    const auto saved = musiciansFolder().getChildFile ("Mine.fxb");
    {
        const FileWriteLock otherSave (PresetFileWriter::lockedFile(), 0);
        ASSERT_TRUE (otherSave.isHeld());
        ASSERT_TRUE (PresetFileWriter::write (saved, content));
    }

    EXPECT_TRUE (young.existsAsFile());
    EXPECT_EQ (TempSettingsFolder::contentOf (saved), content);

    // Once it is done, the next save takes it.
    ASSERT_TRUE (PresetFileWriter::write (saved, content));
    EXPECT_FALSE (young.existsAsFile());
}

#if JUCE_LINUX || JUCE_MAC
// Preset-bank saves killed (kill -9) at random moments: the file is always
// whole, and the next save into the folder leaves no temporary file behind.
// P12_KILL_ROUNDS sets the number of kills (a few by default, to keep the
// suite short).
TEST_F (PresetFiles, SavesKilledAtAnyMomentLeaveNoTemporaryFileAfterTheNextSave)
{
    const auto file = musiciansFolder().getChildFile ("Bank.fxb");
    juce::MemoryBlock a (102430), b (102430);
    a.fillWith (0x11);
    b.fillWith (0x22);
    TempSettingsFolder::put (file, a);

    const auto rounds = juce::jmax (1, juce::SystemStats::getEnvironmentVariable ("P12_KILL_ROUNDS", "6").getIntValue());
    juce::Random random;
    int cutShort = 0;

    for (int round = 0; round < rounds; ++round)
    {
        const auto child = fork();
        ASSERT_GE (child, 0);

        if (child == 0)
        {
            // The child saves the two banks in turn until it is killed.
            for (int i = 0;; ++i)
                PresetFileWriter::write (file, (i & 1) != 0 ? a : b);
        }

        ::usleep ((useconds_t) random.nextInt ({ 1000, 100000 }));
        ::kill (child, SIGKILL);
        int status = 0;
        ::waitpid (child, &status, 0);

        const auto saved = TempSettingsFolder::contentOf (file);
        ASSERT_TRUE (saved == a || saved == b) << "round " << round << ": " << saved.getSize() << " bytes";
        cutShort += temporariesLeft().isEmpty() ? 0 : 1;
    }

    std::cout << "[ info ] " << cutShort << " of " << rounds << " kills cut a save short" << std::endl;

    // A save of another preset into the folder.
    ASSERT_TRUE (PresetFileWriter::write (musiciansFolder().getChildFile ("Lead.fxp"), juce::MemoryBlock (1057, true)));
    EXPECT_TRUE (temporariesLeft().isEmpty()) << temporariesLeft().joinIntoString (", ");
}
#endif
