/*
 * Points every settings path at a fresh, uniquely named temporary folder while an object lives,
 * then restores the previous root and deletes the folder. It also provides raw file read and write
 * helpers, plus a test listener that nests one such folder inside each test.
 */
#include "TempSettingsFolder.h"

#include <limits>
#include <memory>

TempSettingsFolder::TempSettingsFolder()
    : previousRoot (SettingsFiles::getRootForTesting())
{
    folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                 .getNonexistentChildFile ("tollvane-settings-" + juce::String::toHexString (juce::Random().nextInt()), "", false);
    folder.createDirectory();
    // The root is saved first, so the destructor can restore it before deleting the folder.
    SettingsFiles::setRootForTesting (folder);
}

TempSettingsFolder::~TempSettingsFolder()
{
    SettingsFiles::setRootForTesting (previousRoot);
    folder.deleteRecursively();
}

void TempSettingsFolder::put (const juce::File& file, const juce::MemoryBlock& bytes)
{
    file.getParentDirectory().createDirectory();
    // Deleting first replaces any existing file outright.
    file.deleteFile();
    file.replaceWithData (bytes.getData(), bytes.getSize());
}

juce::MemoryBlock TempSettingsFolder::contentOf (const juce::File& file)
{
    // Read into a block of the file's size at once (a stream's growth copies
    // a large library again and again).
    return SettingsFiles::readFile (file, std::numeric_limits<size_t>::max()).bytes;
}

namespace
{
class FreshFolderForEachTest : public ::testing::EmptyTestEventListener
{
public:
    // Each test's folder is created with the run-wide folder as its previous root, and reset at
    // test end restores that root.
    void OnTestStart (const ::testing::TestInfo&) override { folder = std::make_unique<TempSettingsFolder>(); }
    void OnTestEnd (const ::testing::TestInfo&) override   { folder.reset(); }

private:
    std::unique_ptr<TempSettingsFolder> folder;
};
}

void TempSettingsFolder::installForEveryTest()
{
    ::testing::UnitTest::GetInstance()->listeners().Append (new FreshFolderForEachTest());
}
