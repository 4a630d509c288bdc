// The library file: which files load how many records, saving through a
// checked temporary file, and saving under a new name.

#include "LibraryTestSupport.h"
#include "SafeFileWriter.h"
#include "SettingsFiles.h"
#include "TempSettingsFolder.h"

using namespace LibraryTestSupport;

namespace
{
juce::MemoryBlock threeRecords()
{
    // Three records with different names and numbers, so a lost or reordered record changes the
    // compared bytes.
    return joined ({ makeRecord ("Brass", 3, 1), makeRecord ("Strings", 5, 2), makeRecord ("Lead", 8, 3) });
}

juce::MemoryBlock bytesOfLength (const juce::MemoryBlock& source, size_t length)
{
    // The copy is cut at the given length but never runs past the end of the source.
    return { source.getData(), juce::jmin (length, source.getSize()) };
}

struct FileCase
{
    const char* what;
    size_t length;   // of head + three records + tail, cut
    int rows;
};

class LibraryFileLoad : public ::testing::TestWithParam<FileCase> {};

TEST_P (LibraryFileLoad, LoadsTheWholeRecordsAfterTheHead)
{
    const auto& c = GetParam();
    const auto full = libraryFileOf (threeRecords());
    TempSettingsFolder::put (SettingsFiles::getLibraryFile(), bytesOfLength (full, c.length));
    // The file is created even when the cut leaves zero bytes, so the empty case reads an existing
    // empty file rather than a missing one.
    ASSERT_TRUE (SettingsFiles::getLibraryFile().create());   // also an empty one

    QmsFile list;
    RecordingListener listener;
    list.addListener (&listener);

    // Loading reports success only when at least one whole record was read.
    EXPECT_EQ (list.loadDefaultLibrary(), c.rows > 0);
    ASSERT_EQ (list.getNumRows(), c.rows);
    // Only whole records are kept: the block equals the first rows * 1024 bytes of the records,
    // without the tail or a trailing partial record.
    EXPECT_EQ (list.libraryBlock, bytesOfLength (threeRecords(), (size_t) c.rows * 1024));
    // Shown from the top, nothing selected, the counts told to the listener.
    EXPECT_EQ (list.getSelectedRow(), -1);
    EXPECT_EQ (listener.eventsWithCode (202).size(), 1u);
}

// The head is 13 bytes: 1037 = 13 + 1024 holds one whole record, 1036 holds none, and 13 + 1024 +
// 512 keeps one record and drops the half.
INSTANTIATE_TEST_SUITE_P (Lengths, LibraryFileLoad, ::testing::Values (
    FileCase { "head, three records, tail", 26 + 3 * 1024, 3 },
    FileCase { "no tail", 13 + 3 * 1024, 3 },
    FileCase { "head and one record (1037)", 1037, 1 },
    FileCase { "one byte short of a record (1036)", 1036, 0 },
    FileCase { "a record and a half", 13 + 1024 + 512, 1 },
    FileCase { "head only", 13, 0 },
    FileCase { "shorter than the head", 12, 0 },
    FileCase { "empty", 0, 0 }));

TEST (LibraryFile, MarkersAreNotExamined)
{
    auto image = libraryFileOf (threeRecords());
    // Head and tail are overwritten with other text of the same length; the records are still read
    // from byte 13 on.
    image.copyFrom ("Something els", 0, 13);
    image.copyFrom ("damaged tail!", (int) image.getSize() - 13, 13);
    TempSettingsFolder::put (SettingsFiles::getLibraryFile(), image);

    QmsFile list;
    ASSERT_TRUE (list.loadDefaultLibrary());
    EXPECT_EQ (list.libraryBlock, threeRecords());
}

TEST (LibraryFile, AFileWithoutAWholeRecordKeepsTheLibrary)
{
    QmsFile list;
    // Staging and committing fill the library without reading any file.
    list.stageRecords (threeRecords(), 0);
    list.commitStaged (false);

    const auto shortFile = SettingsFiles::getLibraryFile().getSiblingFile ("short.p12l");
    TempSettingsFolder::put (shortFile, bytesOfLength (libraryFileOf (threeRecords()), 1036));

    // A file without a whole record fails to load and leaves the three records already held
    // untouched.
    EXPECT_FALSE (list.loadLibraryFile (shortFile));
    EXPECT_EQ (list.libraryBlock, threeRecords());
    EXPECT_EQ (list.getNumRows(), 3);
}

TEST (LibraryFile, NoDefaultFileOrAFolderInItsPlaceLoadsNothing)
{
    QmsFile list;
    RecordingListener listener;
    list.addListener (&listener);

    EXPECT_FALSE (list.loadDefaultLibrary());
    // A folder at the library file's path counts the same as no file at all.
    ASSERT_TRUE (SettingsFiles::getLibraryFile().createDirectory());
    EXPECT_FALSE (list.loadDefaultLibrary());

    EXPECT_EQ (list.getNumRecords(), 0);
    // A load that finds nothing tells the listener nothing.
    EXPECT_TRUE (listener.events.empty());
}

//==============================================================================
TEST (LibraryFile, SaveWritesHeadRecordsTailAndLoadsBack)
{
    QmsFile list;
    list.stageRecords (threeRecords(), 0);
    list.commitStaged (false);

    const auto file = SettingsFiles::getLibraryFile();
    ASSERT_EQ (list.saveLibrary (file), QmsFile::SaveResult::saved);

    const auto written = TempSettingsFolder::contentOf (file);
    EXPECT_EQ (written.getSize(), 26u + 3 * 1024);
    EXPECT_EQ (written, libraryFileOf (threeRecords()));
    // buildLibraryFile gives the same bytes that the save wrote.
    EXPECT_EQ (list.buildLibraryFile(), written);

    QmsFile reloaded;
    ASSERT_TRUE (reloaded.loadDefaultLibrary());
    EXPECT_EQ (reloaded.libraryBlock, threeRecords());
}

// An empty library saves as the close saves it, head and tail alone, also
// under a new name and over a file that held programs; a save that cannot be
// written says so as any other does.
TEST (LibraryFile, AnEmptyLibrarySavesAsHeadAndTail)
{
    const auto folder = SettingsFiles::getSettingsFolder();
    const auto emptied = libraryFileOf ({});
    // With no record, the file image is head and tail alone, 26 bytes.
    ASSERT_EQ (emptied.getSize(), 26u);

    QmsFile list;
    TempSettingsFolder::put (SettingsFiles::getLibraryFile(), libraryFileOf (threeRecords()));
    list.loadDefaultLibrary();
    list.clearLibrary();
    ASSERT_EQ (list.getNumRecords(), 0);

    {
        // The chooser answers a name without an extension; the save adds .p12l.
        ScopedChooserAnswer chooser (folder.getChildFile ("Nothing Yet"));
        EXPECT_EQ (list.saveLibraryAs(), QmsFile::SaveResult::saved);
        EXPECT_EQ (TempSettingsFolder::contentOf (folder.getChildFile ("Nothing Yet.p12l")), emptied);
    }

    const auto read = LibraryFile::read (folder.getChildFile ("Nothing Yet.p12l"));
    EXPECT_TRUE (read.holdsLibrary());
    // Reading the saved file finds a library in it, marked as emptied.
    EXPECT_TRUE (read.emptied);

    const auto file = SettingsFiles::getLibraryFile();
    EXPECT_EQ (list.saveLibrary (file), QmsFile::SaveResult::saved);
    EXPECT_EQ (TempSettingsFolder::contentOf (file), emptied);

    SafeFileWriter::setTemporarySuffixForTesting (".saving");
    // With the temporary suffix fixed, its path is known, and a folder placed there makes the
    // write fail.
    ASSERT_TRUE (SafeFileWriter::temporaryFileFor (file).createDirectory());
    EXPECT_EQ (list.saveLibrary (file), QmsFile::SaveResult::failed);
    EXPECT_TRUE (list.getSaveFailure().isNotEmpty());
    // The suffix is reset so that later saves use the usual temporary file.
    SafeFileWriter::setTemporarySuffixForTesting ({});
}

TEST (LibraryFile, AFailedSaveKeepsTheOldLibraryWholeAndSaysSo)
{
    const auto file = SettingsFiles::getLibraryFile();
    const auto previous = libraryFileOf (threeRecords());
    TempSettingsFolder::put (file, previous);

    QmsFile list;
    list.stageRecords (makeRecord ("New", 1, 9), 0);
    list.commitStaged (false);

    // A folder where the temporary file has to go: the write cannot happen.
    SafeFileWriter::setTemporarySuffixForTesting (".saving");
    ASSERT_TRUE (SafeFileWriter::temporaryFileFor (file).createDirectory());

    EXPECT_EQ (list.saveLibrary (file), QmsFile::SaveResult::failed);
    // The save goes through the temporary file, so when that fails the old file keeps its three
    // records byte for byte.
    EXPECT_EQ (TempSettingsFolder::contentOf (file), previous);

    SafeFileWriter::setTemporarySuffixForTesting ({});
}

TEST (LibraryFile, SaveAsProposesUntitledAndAddsTheExtension)
{
    QmsFile list;
    list.stageRecords (threeRecords(), 0);
    list.commitStaged (false);

    const auto folder = SettingsFiles::getSettingsFolder();
    ScopedChooserAnswer chooser (folder.getChildFile ("My Sounds"));

    EXPECT_EQ (list.saveLibraryAs(), QmsFile::SaveResult::saved);

    ASSERT_EQ (chooser.requests.size(), 1u);
    EXPECT_TRUE (chooser.requests[0].forSaving);
    EXPECT_EQ (chooser.requests[0].title, "Save Prophet 12 Program Library");
    // The chooser is offered a file named Untitled and a save title.
    EXPECT_EQ (chooser.requests[0].initialLocation.getFileName(), "Untitled");
    EXPECT_EQ (TempSettingsFolder::contentOf (folder.getChildFile ("My Sounds.p12l")), libraryFileOf (threeRecords()));
}

TEST (LibraryFile, ACancelledSaveAsWritesNothing)
{
    QmsFile list;
    list.stageRecords (threeRecords(), 0);
    list.commitStaged (false);

    ScopedChooserAnswer chooser (std::nullopt);

    EXPECT_EQ (list.saveLibraryAs(), QmsFile::SaveResult::cancelled);
    // A cancelled chooser leaves the settings folder without any file, not even a temporary one.
    EXPECT_EQ (SettingsFiles::getSettingsFolder().getNumberOfChildFiles (juce::File::findFiles), 0);
}
}
