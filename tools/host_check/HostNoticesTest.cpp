// What the plug-in has to tell about its files reaches the user through the
// built bundle in JUCE's own hosting, whatever instances the host makes: a
// host first makes one to read the plug-in's description (its scan), drops
// it, and then makes the one it uses. A notice is shown on the editor's
// status line, or kept for the next start when no editor opens, and told
// once.

#include "Vst3Host.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "ScreenCapture.h"   // last: X11's macros (None, Bool) would break the headers above

using namespace Vst3Host;

namespace
{
// One run of a host: its scan of the bundle, then the instance it uses.
struct HostRun
{
    HostRun()
    {
        formats.addDefaultFormats();

        for (auto* format : formats.getFormats())
            if (format->getName() == "VST3")
                format->findAllTypesForFile (types, P12_VST3_BUNDLE);
    }

    std::unique_ptr<juce::AudioPluginInstance> createInstance()
    {
        if (types.isEmpty())
            return {};

        juce::String error;
        auto plugin = formats.createPluginInstance (*types.getFirst(), Vst3Bundle::sampleRate, Vst3Bundle::blockSize, error);

        if (plugin != nullptr)
        {
            plugin->enableAllBuses();
            plugin->prepareToPlay (Vst3Bundle::sampleRate, Vst3Bundle::blockSize);
        }

        return plugin;
    }

    juce::AudioPluginFormatManager formats;
    juce::OwnedArray<juce::PluginDescription> types;
};

// The status line writes notices in amber; nothing else in the window is.
int amberPixels (const juce::Image& image)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);

            if (std::abs (c.getRed() - 0xf2) < 24 && std::abs (c.getGreen() - 0xb8) < 24 && std::abs (c.getBlue() - 0x4b) < 40)
                ++count;
        }
    }

    return count;
}

constexpr int shownNoticePixels = 20;
}

class HostNotices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh settings folder: the bundle builds its paths on HOME each time.
        if (const char* home = std::getenv ("HOME"))
            oldHome = home;

        home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tollvane-notices-home", {}, false);
        ASSERT_TRUE (settingsFolder().createDirectory());
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        if (oldHome.isNotEmpty())
            ::setenv ("HOME", oldHome.toRawUTF8(), 1);

        home.deleteRecursively();
    }

    juce::File settingsFolder() const { return home.getChildFile (".config").getChildFile ("VarnixSettings"); }
    juce::File noticesFile() const { return settingsFolder().getChildFile ("notices.txt"); }

    void putDamagedBanksCache()
    {
        juce::MemoryBlock bytes (777);
        juce::Random random (777);

        for (size_t i = 0; i < bytes.getSize(); ++i)
            bytes[i] = (char) random.nextInt (256);

        ASSERT_TRUE (settingsFolder().getChildFile ("Ph12_data.dat").replaceWithData (bytes.getData(), bytes.getSize()));
    }

    bool banksCacheSetAside() const
    {
        return settingsFolder().findChildFiles (juce::File::findFiles, false, "Ph12_data.unreadable-*.dat").size() == 1;
    }

    // Runs a host that opens the editor: how many amber pixels its window
    // shows (waiting for them up to a bound, or a while when none come).
    int runWithEditor()
    {
        HostRun run;
        auto plugin = run.createInstance();

        if (plugin == nullptr)
            return -1;

        int shown = 0;
        {
            AttachedEditor window (*plugin);

            if (window.editor == nullptr)
                return -1;

            const auto end = juce::Time::getMillisecondCounter() + 4000;

            while (shown < shownNoticePixels && juce::Time::getMillisecondCounter() < end)
            {
                settle (*plugin, 2);
                shown = amberPixels (captureFromScreen (*window.editor));
            }
        }

        plugin->releaseResources();
        plugin.reset();
        return shown;
    }

    void runWithoutEditor()
    {
        HostRun run;
        auto plugin = run.createInstance();
        ASSERT_NE (plugin, nullptr);
        settle (*plugin, 2);
        plugin->releaseResources();
    }

    juce::File home;
    juce::String oldHome;
};

TEST_F (HostNotices, TheScanAndTheInstanceInUseTellADamagedBanksCacheOnceInTheEditor)
{
    putDamagedBanksCache();

    EXPECT_GE (runWithEditor(), shownNoticePixels) << "the notice is not on the status line";
    EXPECT_TRUE (banksCacheSetAside());
    EXPECT_FALSE (noticesFile().exists()) << "a notice shown is kept as well";

    // Told once: the next start has nothing to tell.
    EXPECT_LT (runWithEditor(), shownNoticePixels);
}

TEST_F (HostNotices, WithoutAnEditorTheNoticeWaitsForTheNextRunWithOne)
{
    putDamagedBanksCache();

    runWithoutEditor();
    EXPECT_TRUE (banksCacheSetAside());
    EXPECT_TRUE (noticesFile().loadFileAsString().contains ("Ph12_data.dat")) << "the notice is lost";

    EXPECT_GE (runWithEditor(), shownNoticePixels) << "the kept notice is not on the status line";
    EXPECT_FALSE (noticesFile().exists());
    EXPECT_LT (runWithEditor(), shownNoticePixels);
}

// A host built on JUCE's hosting that asks whether the plug-in has an editor
// makes one and drops it at once, never on the screen: the notice waits for
// a start whose window shows it.
TEST_F (HostNotices, AHostThatOnlyAsksWhetherThereIsAnEditorKeepsTheNoticeForTheNextStart)
{
    putDamagedBanksCache();

    {
        HostRun run;
        auto plugin = run.createInstance();
        ASSERT_NE (plugin, nullptr);
        EXPECT_TRUE (plugin->hasEditor());
        settle (*plugin, 2);
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
        plugin->releaseResources();
    }

    EXPECT_TRUE (banksCacheSetAside());
    EXPECT_TRUE (noticesFile().loadFileAsString().contains ("Ph12_data.dat")) << "the notice is lost";

    EXPECT_GE (runWithEditor(), shownNoticePixels) << "the kept notice is not on the status line";
    EXPECT_FALSE (noticesFile().exists());
}

TEST_F (HostNotices, ANoticeKeptByAnEarlierRunIsShownOnce)
{
    ASSERT_TRUE (noticesFile().replaceWithText ("Something happened to a file when the plug-in last closed.\n"));

    runWithoutEditor();
    EXPECT_TRUE (noticesFile().loadFileAsString().contains ("Something happened")) << "the kept notice is lost";

    EXPECT_GE (runWithEditor(), shownNoticePixels);
    EXPECT_FALSE (noticesFile().exists());
    EXPECT_LT (runWithEditor(), shownNoticePixels);
}

// A host that ends without dropping its instances (it crashed, or was
// killed): what they had to tell is kept all the same.
TEST_F (HostNotices, AHostThatEndsWithoutDroppingItsInstanceLosesNoNotice)
{
    putDamagedBanksCache();
    ASSERT_TRUE (noticesFile().replaceWithText ("Something happened to a file when the plug-in last closed.\n"));

    ::setenv ("P12_NOTICES_CHILD", "1", 1);
    juce::ChildProcess host;
    const auto started = host.start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                         "--gtest_filter=HostNoticesChild.*" });
    ::unsetenv ("P12_NOTICES_CHILD");
    ASSERT_TRUE (started);
    ASSERT_TRUE (host.waitForProcessToFinish (120000));
    EXPECT_EQ (host.getExitCode(), 0u);

    EXPECT_TRUE (banksCacheSetAside());
    const auto kept = noticesFile().loadFileAsString();
    EXPECT_TRUE (kept.contains ("Ph12_data.dat")) << kept;
    EXPECT_TRUE (kept.contains ("Something happened")) << kept;

    EXPECT_GE (runWithEditor(), shownNoticePixels);
    EXPECT_FALSE (noticesFile().exists());
}

// The host of the test above, run as its child: it scans, makes the
// instance it uses, and ends without dropping either.
TEST (HostNoticesChild, AHostThatEndsAtOnce)
{
    if (std::getenv ("P12_NOTICES_CHILD") == nullptr)
        GTEST_SKIP() << "the host that HostNotices.AHostThatEndsWithoutDroppingItsInstanceLosesNoNotice runs";

    HostRun run;
    auto plugin = run.createInstance();
    std::fflush (nullptr);
    std::_Exit (plugin != nullptr ? 0 : 1);
}
