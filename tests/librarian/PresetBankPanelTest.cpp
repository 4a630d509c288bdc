// The preset-bank page's workflows through the real librarian window:
// selecting slots, loading host presets, preset banks, program-bank files and
// synth banks, saving host presets and banks, renaming, SET CURRENT with its
// naming dialog, and the bank's 99 slots.

#include "HostStateChunks.h"
#include "LibraryTestSupport.h"
#include "LibrarianTestSupport.h"
#include "ParDes.h"
#include "PresetBankWrapper.h"
#include "SafeFileWriter.h"

#include <pluginterfaces/vst/ivstunits.h>

using namespace LibrarianTestSupport;
using LibraryTestSupport::ScopedChooserAnswer;
using ScriptedAnswers::ScopedMenuAnswers;
using ScriptedAnswers::ScopedMessageBoxAnswers;

namespace
{
// A VST3 host's component handler as the plug-in sees it: it hears when its program list changed.
struct RecordingUnitHandler : public Steinberg::Vst::IUnitHandler
{
    // Answers IUnitHandler and FUnknown with itself, adding a reference for the caller to release
    // later. Any other interface gets a null pointer and kNoInterface.
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::Vst::IUnitHandler::iid)
             || Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
        {
            addRef();
            *object = this;
            return Steinberg::kResultOk;
        }

        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    // The count starts at 1 for the test's own object on the stack, and reaching zero deletes
    // nothing. The end of the test checks that every reference taken was given back.
    Steinberg::uint32 PLUGIN_API addRef() override { return (Steinberg::uint32) ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return (Steinberg::uint32) --references; }
    Steinberg::tresult PLUGIN_API notifyUnitSelection (Steinberg::Vst::UnitID) override { return Steinberg::kResultOk; }

    // Logs each program list change with its list ID and program, in the order the plug-in reports
    // them.
    Steinberg::tresult PLUGIN_API notifyProgramListChange (Steinberg::Vst::ProgramListID list, Steinberg::int32 program) override
    {
        changes.emplace_back (list, program);
        return Steinberg::kResultOk;
    }

    int references = 1;
    // One entry for each program list change reported, as (list ID, program).
    std::vector<std::pair<Steinberg::Vst::ProgramListID, Steinberg::int32>> changes;
};

// What the framework's change report tells a host.
struct ProgramChangeCounter : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    // Counts only the change reports that mark a program change, and ignores the rest.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override { programChanges += details.programChanged ? 1 : 0; }
    int programChanges = 0;
};

// Records the bank list's change and double-click reports in one vector, in the order they come.
struct PlugFileRecorder : public PlugFileListener
{
    void plugFileChanged (int code, int value) override { events.emplace_back (code, value); }
    void plugFileDoubleClicked (int a, int b) override { events.emplace_back (a, b); }
    std::vector<std::pair<int, int>> events;
};

class PresetBankPanel : public ::testing::Test
{
protected:
    // Opens the real librarian window and keeps its preset-bank page. The helpers below all act
    // through that page.
    void SetUp() override
    {
        screen.open();
        page = &screen.presetBankTab();
    }

    MidiCntrState& model() { return screen.model(); }
    Plugin_File& list() { return page->getList(); }
    // Clicks the button's centre and handles the click, so its action has run when press returns.
    void press (int id) { WindowTest::clickAndHandle (*page->getButton (id), buttonCentre()); }

    // Scripts the answer to the next menu, by item text or item ID, and presses the button.
    // Returns every menu that was shown, so the items offered can be checked.
    std::vector<std::vector<ScriptedAnswers::MenuItem>> choose (int buttonId, ScopedMenuAnswers::Answer item)
    {
        ScopedMenuAnswers menu { item };
        press (buttonId);
        return menu.menus;
    }

    // A copy of bank slot n's 1024 bytes, taken from the model.
    juce::MemoryBlock slot (int n) { return model().getProgramBankSlot (n); }

    // Writes the bytes to a file of this name in the test's settings root.
    juce::File fileWith (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        const auto file = screen.rig.settings.root().getChildFile (name);
        TempSettingsFolder::put (file, bytes);
        return file;
    }

    // A bank chunk of `size` bytes: user bank 2's programs named "Filed n" in
    // slot n, the sound being edited (slot 7's program) and `hostProgram`.
    juce::MemoryBlock bankFileContent (size_t size, int hostProgram)
    {
        // Layout: the bank header, the version, the 99 programs, the sound and one host-program
        // byte. The header and version take 29 bytes, so the full chunk is 29 + 101376 + 1024 + 1
        // = 102430 bytes.
        juce::MemoryBlock chunk;
        chunk.append (HostStateChunks::bankHeader, std::strlen (HostStateChunks::bankHeader));
        chunk.append (HostStateChunks::version, std::strlen (HostStateChunks::version));
        juce::MemoryBlock sound;

        for (int n = 0; n < 99; ++n)
        {
            // User bank 2 has index 1. Its programs are renamed so each slot of a loaded bank can
            // be recognised.
            auto program = model().getSynthBankProgram (1, n);
            writeProgramName (program, (size_t) ProgramLayout::nameOffset, "Filed " + juce::String (n));
            chunk.append (program.getData(), program.getSize());

            if (n == 7)
                sound = program;
        }

        chunk.append (sound.getData(), sound.getSize());
        const auto programByte = (juce::uint8) hostProgram;
        chunk.append (&programByte, 1);
        // Cuts the chunk to the size asked for. With bankSlotsEnd, for example, the sound and the
        // host-program byte are dropped.
        chunk.setSize (size);
        return chunk;
    }

    // Copies `length` bytes from `start`, so part of a file can be compared with part of a chunk.
    static juce::MemoryBlock sliceOf (const juce::MemoryBlock& block, size_t start, size_t length)
    {
        return juce::MemoryBlock (static_cast<const char*> (block.getData()) + start, length);
    }

    void renameSlot (int n, const juce::String& name)
    {
        // Renames under the model's lock, as the other changes to the model in this file are made.
        const juce::ScopedLock sl (model().lock);
        model().programBank->renameProgram (n, name);
    }

    LibrarianOnScreen screen;
    Plugin_Bank* page = nullptr;
};
}

TEST_F (PresetBankPanel, LaysOutItsButtonsAndNeverShowsApply)
{
    // Each button is 100 by 34 and sits at x 880. The y values count up from the top or back from
    // the page's height of 528.
    const std::pair<int, int> places[] { { libButLoadPreset, 10 }, { libButSave, 50 }, { libButRename, 528 - 130 },
                                         { libButSetCurrent, 528 - 170 }, { libButOk, 528 - 40 } };

    for (auto [id, y] : places)
        EXPECT_EQ (page->getButton (id)->getBounds(), juce::Rectangle<int> (880, y, 100, 34)) << id;

    // Apply is kept out of sight at x -880 and is hidden.
    EXPECT_EQ (page->getButton (libButApply)->getPosition(), juce::Point<int> (-880, 528 - 90));
    EXPECT_FALSE (page->getButton (libButApply)->isVisible());
    EXPECT_EQ (list().getBounds(), juce::Rectangle<int> (20, 10, 334, 510));
    // The list has the library panel's bounds and two columns, 50 and 180 wide.
    EXPECT_EQ (list().columnWidths, (juce::Array<int> { 50, 180 }));
    EXPECT_TRUE (page->getButton (libButSave)->isVisible());
    EXPECT_TRUE (page->getButton (libButRename)->isVisible()) << "the window selected the current host program";
}

TEST_F (PresetBankPanel, OffersTheBanksNinetyNineSlotsAndNoRowBeyond)
{
    EXPECT_EQ (list().getNumRows(), 99);

    // Scrolling far past the end stops with the last 15 rows shown, from row 84.
    list().scrollTo (1000);
    EXPECT_EQ (list().getFirstShownRow(), 99 - 15);

    // The 15th row shown is slot 84 + 14 = 98, the bank's last slot. Clicking it also makes it the
    // current host program.
    WindowTest::click (list(), rowPoint (14));
    EXPECT_EQ (list().getSelectedSlot(), 98);
    EXPECT_EQ (model().currentHostProgram, 98);

    // Answers naming a slot past the bank (as the dialogs once offered) change nothing.
    const auto bankBefore = model().programBank->data;
    // Slots 120 and 110 lie past the bank's 99, so the bank and the host program stay as they
    // were.
    page->setCurrentOk (120);
    page->textMsgOk (textMsgRenameSlot, 110);
    EXPECT_EQ (model().programBank->data, bankBefore);
    EXPECT_EQ (model().currentHostProgram, 98);
}

TEST_F (PresetBankPanel, APressMakesTheSlotTheCurrentHostProgramAndARightPressReportsTwice)
{
    PlugFileRecorder recorder;
    list().addListener (&recorder);
    // Clears what the rig recorded as sent and the commands it holds, so only what the clicks
    // below cause is checked.
    screen.rig.forgetSent();
    screen.rig.takeCommands();

    // Selecting slot 5 makes it the host program and copies its bytes into the edit buffer. The
    // rig receives an EditBufferChanged command.
    WindowTest::click (list(), rowPoint (5));
    EXPECT_EQ (model().currentHostProgram, 5);
    EXPECT_EQ (model().getEditBuffer(), slot (5));
    EXPECT_TRUE (screen.rig.takeCommands().contains (makeCommand (CommandFamily::EditBufferChanged)));

    // Two right-presses on rows 6 and 7, at different x positions. The second leaves slot 7 as the
    // host program.
    WindowTest::rightClick (list(), rowPoint (6, 100.0f));
    WindowTest::rightClick (list(), rowPoint (7, 200.0f));
    EXPECT_EQ (model().currentHostProgram, 7);
    // The full run of reports from the click and the two right-presses, compared as a whole and in
    // order.
    EXPECT_EQ (recorder.events, (std::vector<std::pair<int, int>> { { 65, 0 }, { 65, 0 }, { 90, 0 }, { 65, 0 }, { 88, 0 } }));
    EXPECT_TRUE (screen.rig.sent().empty()) << "nothing goes to the synthesizer";

    // A double-click selects slot 2 and hides the window.
    WindowTest::doubleClick (list(), rowPoint (2));
    EXPECT_EQ (model().currentHostProgram, 2);
    EXPECT_FALSE (screen.window->isVisible());
}

TEST_F (PresetBankPanel, TheLoadMenuLoadsASynthBankIntoTheBankAloneAndOffersEveryBank)
{
    // Selects slot 3 and keeps its edit buffer, to show that loading a synth bank changes neither
    // of them.
    WindowTest::click (list(), rowPoint (3));
    const auto editBuffer = model().getEditBuffer();

    const auto menus = choose (libButLoadPreset, "Load From User Bank 2");

    std::vector<juce::String> texts;

    // Separators have ID 0 and are written as "--". Every other item is written as its ID and
    // text.
    for (const auto& item : menus[0])
        texts.push_back (item.id == 0 ? juce::String ("--") : juce::String (item.id) + " " + item.text);

    EXPECT_EQ (texts, (std::vector<juce::String> {
        "11 Load Single Preset File", "10 Load Preset Bank File", "--", "14 Load Program Bank From File", "--",
        "100 Load From User Bank 1", "101 Load From User Bank 2", "102 Load From User Bank 3", "103 Load From User Bank 4", "--",
        "104 Load From Factory Bank 1", "105 Load From Factory Bank 2", "106 Load From Factory Bank 3", "107 Load From Factory Bank 4" }));

    // Slot n is compared with program n of user bank 2. The message names the first slot that
    // differs.
    for (int n = 0; n < 99; ++n)
        ASSERT_EQ (slot (n), model().getSynthBankProgram (1, n)) << n;

    EXPECT_EQ (model().programBank->data.getSize(), Bank_Program::bankBytes);
    EXPECT_EQ (model().getEditBuffer(), editBuffer);
    EXPECT_EQ (model().currentHostProgram, 3);
}

TEST_F (PresetBankPanel, AProgramBankFileFillsItsSlotsAndNeverMoreThanNinetyNine)
{
    // Builds a file of `count` dumps of category 4, named "Dump k". Seed 500 + k makes each dump
    // different, and each dump's slot byte is k modulo 99.
    const auto dumps = [] (int count)
    {
        juce::MemoryBlock file;

        for (int k = 0; k < count; ++k)
        {
            const auto dump = LibraryTestSupport::programDumpOf (LibraryTestSupport::makeRecord ("Dump " + juce::String (k), 4, 500 + k), k % 99);
            file.append (dump.getData(), dump.getSize());
        }

        return file;
    };

    const auto before = model().programBank->data;
    {
        ScopedChooserAnswer chooser (fileWith ("Three.p12b", dumps (3)));
        // In the load menu, ID 14 is "Load Program Bank From File".
        choose (libButLoadPreset, 14);
    }

    for (int n = 0; n < 3; ++n)
        EXPECT_EQ (model().programBank->getProgramName (n), "Dump " + juce::String (n));

    // Only slots 0 to 2 are filled. The remaining 96 slots, from byte 3 * 1024 on, stay byte for
    // byte as they were.
    EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (model().programBank->data.getData()) + 3 * 1024, 96 * 1024),
               juce::MemoryBlock (static_cast<const char*> (before.getData()) + 3 * 1024, 96 * 1024));

    {
        ScopedChooserAnswer chooser (fileWith ("Many.p12b", dumps (120)));
        choose (libButLoadPreset, 14);
    }

    // With 120 dumps, slot 98 holds dump 98, and the bank keeps its size of 99 slots.
    EXPECT_EQ (model().programBank->getProgramName (98), "Dump 98");
    EXPECT_EQ (model().programBank->data.getSize(), Bank_Program::bankBytes);
}

TEST_F (PresetBankPanel, SavesTheCurrentPresetAndTheBankAndAnotherInstanceLoadsThemIdentically)
{
    renameSlot (2, "Lead");
    WindowTest::click (list(), rowPoint (2));

    const auto folder = screen.rig.settings.root();
    juce::File presetFile, bankFile;
    {
        ScopedChooserAnswer chooser (folder.getChildFile ("Lead"));
        // In the save menu, ID 21 saves the current preset and ID 20 saves the bank. The first
        // item names the selected program.
        const auto menus = choose (libButSave, 21);
        ASSERT_EQ (menus[0].size(), 2u);
        EXPECT_EQ (menus[0][0].text, "Save Lead Preset as");
        EXPECT_EQ (menus[0][1].text, "Save Preset Bank as");
        ASSERT_EQ (chooser.requests.size(), 1u);
        EXPECT_EQ (chooser.requests[0].initialLocation.getFileName(), "Lead");
        // The chooser was answered with "Lead", and the preset is written as Lead.fxp.
        presetFile = folder.getChildFile ("Lead.fxp");
    }
    {
        ScopedChooserAnswer chooser (folder.getChildFile ("Whole Bank"));
        choose (libButSave, 20);
        EXPECT_EQ (chooser.requests[0].initialLocation.getFileName(), "Prophet 12 Preset Bank");
        bankFile = folder.getChildFile ("Whole Bank.fxb");
    }

    // A preset file is programChunkSize, 1057 bytes. A bank file is the full bank chunk of 102430
    // bytes.
    ASSERT_EQ (presetFile.getSize(), 1057);
    ASSERT_EQ (bankFile.getSize(), 102430);

    // Another instance with a page of its own.
    VarnixAudioProcessor other;
    // A second processor with its own page, window and model. It starts on program 9, so it is
    // clear that the bank sets the current program.
    Plugin_Bank otherPage (&other);
    otherPage.setBounds (0, 0, 1000, 528);
    WindowTest::OnScreen otherWindow (otherPage, { 60, 60 });
    other.setCurrentProgram (9);

    {
        ScopedChooserAnswer chooser (bankFile);
        ScopedMenuAnswers menu { "Load Preset Bank File" };
        WindowTest::clickAndHandle (*otherPage.getButton (libButLoadPreset), buttonCentre());
    }
    // Loading the bank file gives the other instance the same 99 slots.
    EXPECT_EQ (other.model.programBank->data, model().programBank->data);
    // The bank brings its sound being edited and its host program along.
    EXPECT_EQ (other.getCurrentProgram(), 2);
    EXPECT_EQ (other.model.getEditBuffer(), model().getEditBuffer());

    // Goes back to program 9 before loading the single preset file.
    other.setCurrentProgram (9);
    {
        ScopedChooserAnswer chooser (presetFile);
        ScopedMenuAnswers menu { "Load Single Preset File" };
        WindowTest::clickAndHandle (*otherPage.getButton (libButLoadPreset), buttonCentre());
    }
    EXPECT_EQ (other.model.getEditBuffer(), model().getEditBuffer());
    // The preset goes into the other instance's current slot, 9, as well as its edit buffer, and
    // takes the name "Lead" with it.
    EXPECT_EQ (other.model.getProgramBankSlot (9), slot (2));
    EXPECT_EQ (other.getProgramName (9), "Lead");
}

TEST_F (PresetBankPanel, ShortMissingOrForeignPresetFilesChangeNothingAndSayWhy)
{
    // Program 4 is current. The bank and edit buffer noted below must survive every refused file.
    screen.rig.processor->setCurrentProgram (4);
    const auto bank = model().programBank->data;
    const auto editBuffer = model().getEditBuffer();
    const auto root = screen.rig.settings.root();

    // Each file is filled with 0x55 bytes of the given size. The two short files are one byte less
    // than needed, and Foreign.fxp has the full size but the wrong start. Size 0 writes nothing,
    // so the settings root itself is offered as a folder and Gone.fxp does not exist.
    const struct { juce::File file; size_t size; const char* item; const char* reason; } cases[] {
        { root.getChildFile ("Short.fxp"), HostStateChunks::programChunkSize - 1, "Load Single Preset File",
          "Short.fxp is too short for what it should hold: 1056 bytes, where 1057 are needed." },
        { root.getChildFile ("Short.fxb"), HostStateChunks::bankSlotsEnd - 1, "Load Preset Bank File",
          "Short.fxb is too short for what it should hold: 101404 bytes, where 101405 are needed." },
        { root.getChildFile ("Foreign.fxp"), HostStateChunks::programChunkSize, "Load Single Preset File",
          "Foreign.fxp is no preset of this plug-in: it does not begin with \"Vurazer12VarnixSettings\"." },
        { root, 0, "Load Single Preset File", " could not be read: it is a folder." },
        { root.getChildFile ("Gone.fxp"), 0, "Load Single Preset File", "Gone.fxp could not be read: it is not there." },
        { root.getChildFile ("Empty.p12b"), 3000, "Load Program Bank From File", "Empty.p12b holds no program of the Prophet 12" },
    };

    for (const auto& c : cases)
    {
        if (c.size > 0)
        {
            juce::MemoryBlock bytes (c.size);
            bytes.fillWith (0x55);
            TempSettingsFolder::put (c.file, bytes);
        }

        ScopedChooserAnswer chooser (c.file);
        ScopedMessageBoxAnswers boxes;
        choose (libButLoadPreset, c.item);
        // The message box appears asynchronously, so the test pumps messages until one is shown.
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return ! boxes.boxes.empty(); })) << c.reason;

        EXPECT_EQ (boxes.boxes[0].title, "Nothing loaded");
        EXPECT_TRUE (boxes.boxes[0].message.contains (c.reason)) << boxes.boxes[0].message;
        EXPECT_EQ (model().programBank->data, bank) << c.reason;
        EXPECT_EQ (model().getEditBuffer(), editBuffer) << c.reason;
    }

    // A cancelled dialog says nothing.
    ScopedChooserAnswer cancel (std::nullopt);
    ScopedMessageBoxAnswers boxes;
    choose (libButLoadPreset, "Load Single Preset File");
    // Gives the message loop time to show a box, so an empty list means none was shown.
    WindowTest::pump (50);
    EXPECT_TRUE (boxes.boxes.empty());
}

// A preset bank of the 99 programs alone (or naming no host program) keeps
// the current host program and makes its loaded slot the program being
// edited: saving the bank over the same file keeps the file's programs.
TEST_F (PresetBankPanel, ABankOfTheProgramsAloneMakesTheCurrentSlotTheSoundAndSavingItOverItsFileKeepsTheFile)
{
    // The first case stops the file after the 99 programs, so the host-program byte is not read.
    // The second holds the full chunk with host program 99, which lies past slot 98.
    const struct { const char* name; size_t size; int hostProgram; } cases[] {
        { "the 99 programs alone", HostStateChunks::bankSlotsEnd, 0 },
        { "no host program (99)", HostStateChunks::bankChunkSize, 99 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        WindowTest::click (list(), rowPoint (5));

        // The program being edited differs from its slot.
        {
            // Renames the edit buffer so it no longer matches slot 5. The check below then shows
            // that the loaded slot replaced it.
            const juce::ScopedLock sl (model().lock);
            auto edit = model().getEditBuffer();
            writeProgramName (edit, (size_t) ProgramLayout::nameOffset, "Edited before");
            model().programBank->setCurrentProgram (edit);
        }

        const auto content = bankFileContent (c.size, c.hostProgram);
        const auto file = fileWith ("Programs.fxb", content);
        screen.rig.forgetSent();
        {
            ScopedChooserAnswer chooser (file);
            choose (libButLoadPreset, "Load Preset Bank File");
        }

        // The host program stays 5. Slot 5 now holds the file's program, and the edit buffer is a
        // copy of that slot.
        EXPECT_EQ (model().currentHostProgram, 5);
        EXPECT_EQ (model().programBank->getProgramName (5), "Filed 5");
        EXPECT_EQ (model().getEditBuffer(), slot (5));

        {
            ScopedChooserAnswer chooser (file);
            choose (libButSave, Plugin_Bank::savePresetBankFile);
        }

        juce::MemoryBlock saved;
        ASSERT_TRUE (file.loadFileAsData (saved));
        // The save writes the full chunk even when the file loaded was shorter.
        ASSERT_EQ (saved.getSize(), HostStateChunks::bankChunkSize);
        // The 99 programs after the header, bankBytes long, are compared between the saved file
        // and the file loaded before.
        EXPECT_EQ (sliceOf (saved, HostStateChunks::bankHeaderSize, Bank_Program::bankBytes),
                   sliceOf (content, HostStateChunks::bankHeaderSize, Bank_Program::bankBytes));
        EXPECT_TRUE (screen.rig.sent().empty()) << "nothing goes to the synthesizer";
    }
}

// A ".fxb" in the standard preset-bank file wrapper (as older hosts and
// versions saved it) loads through the wrapper, names and all; any other
// content that holds no bank of this plug-in is refused, says why and
// changes nothing.
TEST_F (PresetBankPanel, ABankInThePresetBankFileWrapperLoadsThroughItAndOtherContentIsRefused)
{
    WindowTest::click (list(), rowPoint (4));
    // A full chunk naming host program 7, put inside the preset-bank wrapper.
    const auto content = bankFileContent (HostStateChunks::bankChunkSize, 7);
    {
        ScopedChooserAnswer chooser (fileWith ("Older.fxb", PresetBankWrapper::wrap (content)));
        ScopedMessageBoxAnswers boxes;
        choose (libButLoadPreset, "Load Preset Bank File");
        WindowTest::pump (50);
        // A wrapped bank loads without showing any message box.
        EXPECT_TRUE (boxes.boxes.empty());
    }

    for (int n = 0; n < 99; ++n)
        ASSERT_EQ (model().programBank->getProgramName (n), "Filed " + juce::String (n)) << n;

    EXPECT_EQ (model().currentHostProgram, 7);
    // The edit buffer is the chunk's sound, the 1024 bytes after the 99 programs.
    EXPECT_EQ (model().getEditBuffer(), sliceOf (content, HostStateChunks::bankSlotsEnd, 1024));

    const auto bank = model().programBank->data;
    const auto editBuffer = model().getEditBuffer();
    // Full-chunk-sized data filled with 0x55, as raw bytes and wrapped.
    juce::MemoryBlock foreign (HostStateChunks::bankChunkSize);
    foreign.fillWith (0x55);

    // Cut.fxb announces 102431 bytes but holds 102430 after its header. Values.fxb has the wrong
    // kind in its header. Header.fxb stops at 100 bytes, inside the 160-byte header. Small.fxb
    // wraps only 1000 bytes of data.
    const struct { const char* name; juce::MemoryBlock bytes; const char* reason; } cases[] {
        { "Cut.fxb", PresetBankWrapper::wrap (content, "FBCh", (juce::int64) content.getSize() + 1),
          "Cut.fxb is cut short: its header announces 102431 bytes of data, where the file holds 102430 bytes after the header." },
        { "Values.fxb", PresetBankWrapper::wrap (content, "FxBk"),
          "Values.fxb holds no bank of this plug-in's data: its preset-bank header names another kind of content." },
        { "Header.fxb", sliceOf (PresetBankWrapper::wrap (content), 0, 100),
          "Header.fxb is cut short: its preset-bank header alone takes 160 bytes, where the file holds 100 bytes." },
        { "Small.fxb", PresetBankWrapper::wrap (content.getData(), 1000),
          "Small.fxb is too short for what it should hold: 1000 bytes, where 101405 are needed." },
        { "Foreign.fxb", PresetBankWrapper::wrap (foreign), "Foreign.fxb is no preset bank of this plug-in" },
        { "Raw.fxb", foreign, "Raw.fxb is no preset bank of this plug-in" },
    };

    for (const auto& c : cases)
    {
        ScopedChooserAnswer chooser (fileWith (c.name, c.bytes));
        ScopedMessageBoxAnswers boxes;
        choose (libButLoadPreset, "Load Preset Bank File");
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return ! boxes.boxes.empty(); })) << c.reason;

        EXPECT_EQ (boxes.boxes[0].title, "Nothing loaded");
        EXPECT_TRUE (boxes.boxes[0].message.contains (c.reason)) << boxes.boxes[0].message;
        EXPECT_EQ (model().programBank->data, bank) << c.reason;
        EXPECT_EQ (model().getEditBuffer(), editBuffer) << c.reason;
        // The host program 7 set by the wrapped bank above also survives each refusal.
        EXPECT_EQ (model().currentHostProgram, 7) << c.reason;
    }
}

TEST_F (PresetBankPanel, ASaveReplacesAnExistingFileWholeAndAFailedOneIsToldAndWritesNothing)
{
    // A 5000-byte file is already there. The bank save must replace it with exactly 102430 bytes.
    const auto existing = fileWith ("Old.fxb", juce::MemoryBlock (5000, true));
    {
        ScopedChooserAnswer chooser (existing);
        choose (libButSave, 20);
    }
    EXPECT_EQ (existing.getSize(), 102430);

    const auto blocked = screen.rig.settings.root().getChildFile ("Blocked.fxp");
    // A folder is created under the name of the preset file, so the preset save cannot write
    // there.
    ASSERT_TRUE (blocked.createDirectory());
    ScopedMessageBoxAnswers boxes;
    {
        ScopedChooserAnswer chooser (blocked);
        choose (libButSave, 21);
    }
    ASSERT_EQ (boxes.boxes.size(), 1u);
    EXPECT_EQ (boxes.boxes[0].title, "Preset not saved");
    // The failed save is reported once, and the folder is left in place.
    EXPECT_TRUE (blocked.isDirectory());
}

// A save into a folder of the musician's own removes what an earlier preset
// save into it left behind (its temporary file, when a crash or a kill cut
// the write short), and nothing else.
TEST_F (PresetBankPanel, ASaveRemovesWhatAnEarlierPresetSaveIntoItsFolderLeftBehind)
{
    const auto folder = screen.rig.settings.root().getChildFile ("My Presets");
    // The temporary file SafeFileWriter would use for Old Bank.fxb in this folder. The .notes file
    // next to it is a file of the musician's own that must stay.
    const auto leftover = SafeFileWriter::temporaryFileFor (folder.getChildFile ("Old Bank.fxb"));
    const auto own = folder.getChildFile ("Old Bank.fxb.notes");
    TempSettingsFolder::put (leftover, juce::MemoryBlock (4000, true));
    TempSettingsFolder::put (own, juce::MemoryBlock (10, true));

    ScopedChooserAnswer chooser (folder.getChildFile ("Lead"));
    choose (libButSave, Plugin_Bank::savePresetFile);

    // The preset is written at its full programChunkSize.
    EXPECT_EQ (folder.getChildFile ("Lead.fxp").getSize(), (juce::int64) HostStateChunks::programChunkSize);
    EXPECT_FALSE (leftover.exists());
    EXPECT_TRUE (own.existsAsFile());
}

TEST_F (PresetBankPanel, RenameNamesTheSlotAndSetsItsCategoryEvenWithAnEmptyName)
{
    WindowTest::click (list(), rowPoint (6));
    renameSlot (6, "Bells");
    press (libButRename);

    // The rename dialog opens on the selected slot, showing its name in both the message and the
    // editor.
    auto& dialog = *page->getDialog();
    ASSERT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.getMessage(), "Rename Bells:");
    EXPECT_EQ (dialog.getText(), "Bells");
    EXPECT_EQ (dialog.getContext(), 1203);
    EXPECT_EQ (dialog.getKind(), 6);

    // The new name is typed. The category is then picked from the menu, whose item IDs are one
    // more than the category, as the comments below show.
    dialog.getEditor().setText ("Tubular", false);
    {
        ScopedMenuAnswers menu { 21 };   // category 20
        WindowTest::click (dialog, dialog.getCategoryBox().getCentre().toFloat());
    }
    WindowTest::clickAndHandle (dialog.getOkButton(), buttonCentre());
    EXPECT_FALSE (dialog.isVisible());
    // The hidden dialog is moved to a 50 by 50 area off the page.
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (-100, -100, 50, 50));
    EXPECT_EQ (model().programBank->getProgramName (6), "Tubular");
    EXPECT_EQ (model().programBank->getProgramCategory (6), 20);

    press (libButRename);
    // The name is cleared. The slot keeps its old name, but the newly picked category is still
    // stored.
    dialog.getEditor().setText ({}, false);
    {
        ScopedMenuAnswers menu { 3 };   // category 2
        WindowTest::click (dialog, dialog.getCategoryBox().getCentre().toFloat());
    }
    WindowTest::clickAndHandle (dialog.getOkButton(), buttonCentre());
    EXPECT_EQ (model().programBank->getProgramName (6), "Tubular");
    EXPECT_EQ (model().programBank->getProgramCategory (6), 2);
}

TEST_F (PresetBankPanel, SetCurrentStoresTheEditedProgramUnderTheNewNameInTheChosenSlot)
{
    // Slot 0 becomes current and is named Strings. Its edit buffer is kept as the program SET
    // CURRENT is expected to store.
    screen.rig.processor->setCurrentProgram (0);
    renameSlot (0, "Strings");
    const auto edited = model().getEditBuffer();
    screen.rig.forgetSent();

    press (libButSetCurrent);
    auto& dialog = *page->getSetCurrentDialog();
    ASSERT_TRUE (dialog.isVisible());
    // The slot box shows the slot as a number from 1, followed by its name.
    EXPECT_EQ (dialog.getBoxText(), "1    Strings");
    EXPECT_EQ (dialog.getSlotBox(), juce::Rectangle<int> (360, 140, 280, 30));
    EXPECT_EQ (dialog.getOkButton().getBounds(), juce::Rectangle<int> (390, 256, 100, 34));
    EXPECT_EQ (dialog.getCancelButton().getBounds(), juce::Rectangle<int> (510, 256, 100, 34));

    {
        ScopedMenuAnswers menu { 1004 };
        // A click at x 360 falls on the slot box's left edge, so no menu opens.
        WindowTest::click (dialog, { 360.0f, 155.0f });   // the border: no menu
        EXPECT_TRUE (menu.menus.empty());
        WindowTest::click (dialog, { 500.0f, 155.0f });
        ASSERT_EQ (menu.menus.size(), 1u);
        // Menu ID 1004 picks slot 4, which is shown as number 5. The menu offers exactly the
        // bank's 99 slots.
        EXPECT_EQ (menu.menus[0].size(), 99u) << "the bank's slots and none beyond";
        EXPECT_EQ (menu.menus[0][0].text, "1    Strings");
    }
    EXPECT_EQ (dialog.getSlot(), 4);
    EXPECT_EQ (dialog.getBoxText(), "5    " + model().programBank->getProgramName (4));

    dialog.getEditor().setText ("Pad", false);
    WindowTest::clickAndHandle (dialog.getOkButton(), buttonCentre());

    EXPECT_FALSE (dialog.isVisible());
    auto expected = edited;
    writeProgramName (expected, (size_t) ProgramLayout::nameOffset, "Pad");
    // Slot 4 now holds the edited program with the new name, and nothing else changed.
    EXPECT_EQ (slot (4), expected);
    // The stored name is padded with spaces to 16 characters.
    EXPECT_EQ (model().programBank->getProgramNameUntrimmed (4), "Pad             ");
    EXPECT_EQ (model().currentHostProgram, 4);
    // The chosen slot becomes the host program and the list's selection. The edit buffer holds the
    // stored program, and nothing is sent to the synthesizer.
    EXPECT_EQ (model().getEditBuffer(), expected);
    EXPECT_EQ (list().getSelectedSlot(), 4);
    EXPECT_TRUE (screen.rig.sent().empty());
}

TEST_F (PresetBankPanel, TheNamingDialogProposesTheEditedProgramsNameOrUntitled)
{
    // "---Init---" and an all-zero name both propose "Untitled". A name of 16 spaces proposes an
    // empty name, and any other name is proposed as it stands.
    const struct { const char* name; const char* proposed; } cases[] {
        { "---Init---", "Untitled" },
        { "", "Untitled" },
        { "                ", "" },
        { "Warm Pad", "Warm Pad" },
    };

    for (const auto& c : cases)
    {
        {
            const juce::ScopedLock sl (model().lock);
            auto edit = model().getEditBuffer();

            // An empty case zeroes the name bytes instead of writing a name.
            if (juce::String (c.name).isEmpty())
                juce::zeromem (static_cast<char*> (edit.getData()) + ProgramLayout::nameOffset, ProgramLayout::nameLength);
            else
                writeProgramName (edit, (size_t) ProgramLayout::nameOffset, c.name);

            model().programBank->setCurrentProgram (edit);
        }

        press (libButSetCurrent);
        EXPECT_EQ (page->getSetCurrentDialog()->getText(), c.proposed) << c.name;
        // Each dialog is cancelled and checked hidden before the next case opens it again.
        WindowTest::clickAndHandle (page->getSetCurrentDialog()->getCancelButton(), buttonCentre());
        EXPECT_FALSE (page->getSetCurrentDialog()->isVisible());
    }
}

TEST_F (PresetBankPanel, Snapshots)
{
    WindowTest::click (list(), rowPoint (2));
    // Selects slot 2 and moves the mouse over SET CURRENT, so the snapshot shows the page in that
    // state.
    WindowTest::mouseMove (*page->getButton (libButSetCurrent), buttonCentre());
    WindowTest::saveSnapshot (*page, "librarian-preset-bank-panel");

    press (libButSetCurrent);
    WindowTest::saveSnapshot (*page, "librarian-naming-dialog");
}

// A host lists its programs by name: renaming or loading slots here tells it
// to read the names again (a VST3 host through its component handler).
TEST_F (PresetBankPanel, TheHostHearsThatItsProgramNamesChanged)
{
    auto& processor = *screen.rig.processor;
    RecordingUnitHandler handler;
    ProgramChangeCounter counter;
    // The handler and the counter hear every change below, and both are detached at the end.
    processor.setIComponentHandler (&handler);
    processor.addListener (&counter);
    const auto told = [&] { return (int) handler.changes.size(); };

    WindowTest::click (list(), rowPoint (6));
    // A baseline taken after the selection, so only the changes below are counted.
    const auto afterSelection = told();

    press (libButRename);
    page->getDialog()->getEditor().setText ("Tubular", false);
    WindowTest::clickAndHandle (page->getDialog()->getOkButton(), buttonCentre());

    // A rename brings exactly one more notification, for list 0x70727374 with program -1.
    ASSERT_EQ (told(), afterSelection + 1);
    EXPECT_EQ (handler.changes.back(), std::make_pair ((Steinberg::Vst::ProgramListID) 0x70727374, (Steinberg::int32) -1));
    EXPECT_EQ (processor.getProgramName (6), "Tubular");

    {
        ScopedMenuAnswers menu { "Load From User Bank 2" };
        press (libButLoadPreset);
    }
    // Loading a synth bank into the bank adds one notification, and SET CURRENT adds one more.
    EXPECT_EQ (told(), afterSelection + 2);

    press (libButSetCurrent);
    WindowTest::clickAndHandle (page->getSetCurrentDialog()->getOkButton(), buttonCentre());
    EXPECT_EQ (told(), afterSelection + 3);

    // A preset bank (once, by its restore).
    {
        ScopedChooserAnswer chooser (fileWith ("Bank.fxb", bankFileContent (HostStateChunks::bankChunkSize, 7)));
        ScopedMenuAnswers menu { "Load Preset Bank File" };
        press (libButLoadPreset);
    }
    EXPECT_EQ (told(), afterSelection + 4);
    // Slot 6 now holds the bank file's program, whose name replaced "Tubular".
    EXPECT_EQ (processor.getProgramName (6), "Filed 6");

    // The framework's own report follows each of them as well.
    EXPECT_TRUE (WindowTest::pumpUntil ([&] { return counter.programChanges >= 4; }));

    processor.removeListener (&counter);
    processor.setIComponentHandler (nullptr);
    // Once the handler is detached, its reference count is back at 1: every reference the
    // processor took was released.
    EXPECT_EQ (handler.references, 1) << "the handler is given back";
}
