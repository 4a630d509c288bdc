/*
 * Tests how MidiCntrState reads and writes its synth-bank cache file in the settings folder, with
 * each test starting from a clean folder supplied by SettingsFolderTest. A cache image is a
 * 13-byte head mark, then eight banks of Bank_Program::bankBytes each, then a 13-byte end mark,
 * 811034 bytes in all. Construction reads the cache and falls back to factory banks when it is
 * missing or unusable; an unusable file is first renamed aside. Destruction writes the image back
 * only when something changed.
 */
#include "MidiCntrState.h"
#include "BankFolder.h"
#include "TempSettingsFolder.h"

#include <gtest/gtest.h>

namespace
{
// Builds the expected factory bank by loading factory bank n into a fresh Bank_Program; the tests
// compare against it byte for byte.
juce::MemoryBlock factoryBank (int n)
{
    Bank_Program bank ("factory");
    BankFolder::loadFactoryBank (bank, n);
    return bank.data;
}

// Same seed gives the same bytes, so a bank written in one model can be compared with what a later
// model reads.
juce::MemoryBlock randomBank (int seed)
{
    juce::Random random (seed);
    juce::MemoryBlock data (Bank_Program::bankBytes);
    for (size_t i = 0; i < data.getSize(); ++i)
        data[i] = (char) random.nextInt (256);
    return data;
}

// The expected factory bank for slot b is bank b % 4, so slot 5 holds factory bank 1 (see the
// offset check below).
void expectFactoryBanks (const MidiCntrState& model)
{
    for (int bank = 0; bank < MidiCntrState::numSynthBanks; ++bank)
        EXPECT_TRUE (model.synthBanks[bank]->data == factoryBank (bank % 4)) << "bank " << bank;
}

// An unusable cache is expected to be renamed to this pattern in the same folder, never deleted.
juce::Array<juce::File> keptAside (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFiles, false, "Ph12_data.unreadable-*.dat");
}

class BanksCache : public SettingsFolderTest
{
protected:
    juce::File file() const { return settings.settingsFile ("Ph12_data.dat"); }

    // A cache image as the plug-in writes it, holding the given banks.
    static juce::MemoryBlock imageOf (const std::vector<juce::MemoryBlock>& banks)
    {
        // Head and tail marks are 13 bytes each; with eight banks that makes 13 + 8 × bankBytes +
        // 13 = 811034, so bankBytes is 101376.
        juce::MemoryBlock image ("Proph12 Data>", 13);
        for (const auto& bank : banks)
            image.append (bank.getData(), bank.getSize());
        image.append ("<Proph12 Data", 13);
        return image;
    }

    // Seeds seed through seed + 7, so batches from seeds 10, 20, 30, 40 and 50 never share a bank.
    static std::vector<juce::MemoryBlock> randomBanks (int seed)
    {
        std::vector<juce::MemoryBlock> banks;
        for (int n = 0; n < 8; ++n)
            banks.push_back (randomBank (seed + n));
        return banks;
    }
};
}

TEST_F (BanksCache, WithoutACacheEveryBankIsItsFactoryBankAndShutdownWritesTheImageOnceChanged)
{
    auto model = std::make_unique<MidiCntrState>();
    expectFactoryBanks (*model);
    EXPECT_TRUE (model->keptAsideBanksCache == juce::File());
    EXPECT_EQ (model->programBank->data, factoryBank (0));
    model.reset();
    // The first shutdown left all banks unchanged, so no file may appear.
    EXPECT_FALSE (file().exists()) << "the factory banks, unchanged, were written";

    model = std::make_unique<MidiCntrState>();
    model->synthBanks[0]->renameProgram (0, "Changed");
    model.reset();

    const auto image = TempSettingsFolder::contentOf (file());
    ASSERT_EQ (image.getSize(), 811034u);
    EXPECT_EQ (juce::MemoryBlock (image.getData(), 13), juce::MemoryBlock ("Proph12 Data>", 13));
    EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (image.getData()) + 811021, 13), juce::MemoryBlock ("<Proph12 Data", 13));
    // Bank 5 starts at 13 + 5 × 101376 = 506893 and should hold factory bank 5 % 4 = 1.
    EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (image.getData()) + 13 + 5 * Bank_Program::bankBytes, Bank_Program::bankBytes),
               factoryBank (1));
}

TEST_F (BanksCache, WrittenCacheReadsBackToTheSameEightBanks)
{
    const auto banks = randomBanks (10);
    {
        MidiCntrState model;
        for (int n = 0; n < 8; ++n)
            model.synthBanks[n]->data = banks[(size_t) n];
        // Only synthBanks are imaged; the next model must get factory bank 0 here despite this
        // change.
        model.programBank->data = randomBank (99);   // not part of the cache
    }

    ASSERT_EQ (file().getSize(), 811034);

    MidiCntrState model;
    for (int n = 0; n < 8; ++n)
        EXPECT_TRUE (model.synthBanks[n]->data == banks[(size_t) n]) << n;
    EXPECT_EQ (model.programBank->data, factoryBank (0));
    EXPECT_TRUE (keptAside (settings.settingsFolder()).isEmpty());
}

TEST_F (BanksCache, CacheOfTheLeastUsableLengthIsRead)
{
    const auto banks = randomBanks (20);
    auto image = imageOf (banks);
    // 13 + 8 × 101376 = 811021, so all banks are whole and only the end mark is missing; the case
    // below shows one byte less is rejected.
    image.setSize (811021);   // the banks without the end mark
    TempSettingsFolder::put (file(), image);

    MidiCntrState model;
    EXPECT_TRUE (model.synthBanks[7]->data == banks[7]);
}

TEST_F (BanksCache, UnusableCacheGivesTheFactoryBanksAndIsKeptAsideWhole)
{
    auto badHead = imageOf (randomBanks (30));
    badHead.copyFrom ("Garbage Data>", 0, 13);
    auto badTail = imageOf (randomBanks (40));
    // Unlike a missing end mark, a present but wrong one makes the file unusable even at full
    // size.
    badTail.copyFrom ("<Garbage Data", 811021, 13);
    auto truncated = imageOf (randomBanks (50));
    truncated.setSize (811020);

    const juce::MemoryBlock cases[] = { juce::MemoryBlock (1000, true), truncated, badHead, badTail };

    for (const auto& content : cases)
    {
        // A fresh folder each round, so exactly one kept-aside file can be expected per case.
        const TempSettingsFolder folder;
        const auto cache = folder.settingsFile ("Ph12_data.dat");
        TempSettingsFolder::put (cache, content);

        auto model = std::make_unique<MidiCntrState>();
        expectFactoryBanks (*model);

        const auto aside = keptAside (folder.settingsFolder());
        ASSERT_EQ (aside.size(), 1) << content.getSize();
        EXPECT_EQ (model->keptAsideBanksCache, aside[0]);
        EXPECT_EQ (TempSettingsFolder::contentOf (aside[0]), content);

        model->synthBanks[0]->renameProgram (0, "Changed");
        // Renaming aside freed the cache name, so the shutdown write creates a new full-size
        // cache.
        model.reset();   // the shutdown write goes to the cache, not over what was kept
        EXPECT_EQ (TempSettingsFolder::contentOf (aside[0]), content);
        EXPECT_EQ (cache.getSize(), 811034);
    }
}

TEST_F (BanksCache, EmptyCacheFileIsNotKeptAside)
{
    // Zero bytes is treated as no cache: factory banks, and nothing renamed aside.
    TempSettingsFolder::put (file(), {});
    MidiCntrState model;
    expectFactoryBanks (model);
    EXPECT_TRUE (keptAside (settings.settingsFolder()).isEmpty());
}

TEST_F (BanksCache, ImageKeepsItsSizeWhateverTheBanksHold)
{
    MidiCntrState model;
    // Slot 120 lies past the 99 slots, growing bank 2, yet the image still gives each bank exactly
    // bankBytes.
    model.synthBanks[2]->setProgramBytes (120, juce::MemoryBlock (1024, true));   // grown past 99 slots
    model.synthBanks[3]->data.setSize (5000);                                        // shrunk
    const auto image = model.buildBanksCacheImage();
    ASSERT_EQ (image.getSize(), 811034u);
    EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (image.getData()) + 811021, 13), juce::MemoryBlock ("<Proph12 Data", 13));

    // What the shutdown compares with what was read, without making the image.
    EXPECT_EQ (model.banksCacheFingerprint(), SettingsFiles::fingerprint (image));
}

// Two instances in one host share the files: each write is whole, and of
// two instances that both changed something, the one closed last decides
// what the next start reads.
TEST_F (BanksCache, TwoInstancesThatBothChangedSomethingEachWriteWholeFilesAndTheLastClosedWins)
{
    auto first = std::make_unique<MidiCntrState>();
    auto second = std::make_unique<MidiCntrState>();
    first->synthBanks[0]->renameProgram (0, "From First");
    second->synthBanks[0]->renameProgram (0, "From Second");
    // The test expects appSettings[6] to come back as midiChannel in the next instance.
    first->appSettings[6] = 3;
    second->appSettings[6] = 4;

    // Closing second before first makes first's write the one that stays on disk.
    second.reset();
    first.reset();

    ASSERT_EQ (file().getSize(), 811034);
    MidiCntrState next;
    EXPECT_EQ (next.synthBanks[0]->getProgramName (0), "From First");
    EXPECT_EQ (next.midiChannel.load(), 3);
}

// An instance that changed nothing writes nothing: a host's plug-in scan
// rewrites no file, and it never wipes the banks another instance received.
TEST_F (BanksCache, AnInstanceThatChangedNothingWritesNothing)
{
    {
        MidiCntrState earlierSession;   // the files as an earlier session left them
        earlierSession.appSettings[6] = 2;
        earlierSession.synthBanks[0]->renameProgram (0, "Saved");
    }

    auto receiving = std::make_unique<MidiCntrState>();
    auto idle = std::make_unique<MidiCntrState>();
    const auto received = randomBank (77);
    receiving->synthBanks[2]->data = received;

    receiving.reset();
    // The timestamps are moved back after the receiving instance wrote, so any later write by idle
    // would change them.
    const juce::Time longAgo (2001, 0, 1, 0, 0);
    ASSERT_TRUE (file().setLastModificationTime (longAgo));
    ASSERT_TRUE (settings.settingsFile ("ph12plugstV2.dat").setLastModificationTime (longAgo));
    idle.reset();

    EXPECT_EQ (file().getLastModificationTime(), longAgo) << "the idle instance wrote the bank cache";
    EXPECT_EQ (settings.settingsFile ("ph12plugstV2.dat").getLastModificationTime(), longAgo)
        << "the idle instance wrote the settings";

    MidiCntrState next;
    // The bank received by the other instance survives because idle wrote nothing over it.
    EXPECT_TRUE (next.synthBanks[2]->data == received);
}
