// The write lock of a file guards the file a write really replaces: every way
// to one file (its own path, a link to it, a link to that link) shares one
// lock, and the locks of two different files never stand in each other's way.

#include "FileWriteLock.h"
#include "TempSettingsFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#if JUCE_LINUX || JUCE_MAC
TEST (FileWriteLock, EveryWayToOneFileSharesOneLockAndOtherFilesHaveTheirOwn)
{
    const TempSettingsFolder place;
    const auto synced = place.root().getChildFile ("Synced");
    ASSERT_TRUE (synced.createDirectory());
    const auto file = synced.getChildFile ("p12Lib.p12l");
    ASSERT_TRUE (file.replaceWithText ("library"));

    const auto link = place.root().getChildFile ("first").getChildFile ("p12Lib.p12l");
    const auto linkToLink = place.root().getChildFile ("second").getChildFile ("p12Lib.p12l");
    ASSERT_TRUE (link.getParentDirectory().createDirectory());
    ASSERT_TRUE (linkToLink.getParentDirectory().createDirectory());
    std::filesystem::create_symlink (file.getFullPathName().toStdString(), link.getFullPathName().toStdString());
    std::filesystem::create_symlink ("../first/p12Lib.p12l", linkToLink.getFullPathName().toStdString());

    const auto other = synced.getChildFile ("notices.txt");

    struct Case
    {
        const char* name;
        juce::File held, tried;
        bool shared;
    };

    const Case cases[] { { "the file, then a link to it", file, link, true },
                         { "a link, then a link to that link", link, linkToLink, true },
                         { "a link to a link, then the file", linkToLink, file, true },
                         { "one file, then another beside it", link, other, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (FileWriteLock::lockFileFor (c.held).getFullPathName(), synced.getChildFile ("p12Lib.p12l.lock").getFullPathName());
        EXPECT_EQ (FileWriteLock::lockFileFor (c.tried) == FileWriteLock::lockFileFor (c.held), c.shared);

        const FileWriteLock held (c.held, 0);
        ASSERT_TRUE (held.isHeld());

        const FileWriteLock tried (c.tried, 0);
        EXPECT_EQ (tried.getState(), c.shared ? FileWriteLock::State::busyHere : FileWriteLock::State::held);
    }

    // Let go, each can be had again.
    for (const auto& f : { file, link, linkToLink, other })
        EXPECT_TRUE (FileWriteLock (f, 0).isHeld()) << f.getFullPathName();

    EXPECT_FALSE (link.getSiblingFile ("p12Lib.p12l.lock").exists()) << "a lock beside the link guards nothing";
}
#endif
