/*
 * Checks the editor window as a host would drive it. Each test builds a fresh EditorRig and often
 * seeds the model or the settings folder first: a geometry file through saveGeometry, an
 * unreadable bank cache, or a kept notice. It then opens the editor and compares sizes, scales,
 * status text and notices with fixed expectations. Where a file must exist before the processor
 * reads it, the test rebuilds the processor after writing the file. Closing writes the geometry
 * and takes the notices away, so tests that close and open again check what carried over.
 */
#include "EditorRig.h"

#include "CorButton.h"
#include "FileWriteLock.h"
#include "LCD_Comp.h"
#include "ScriptedAnswers.h"
#include "SettingsFiles.h"

// The editor window as the host opens, sizes and closes it: the first start,
// the saved geometry, the on-line status and the window's lifecycle.
namespace
{
using Bytes = LoopbackMidi::Bytes;

// The exact bytes the editor is expected to send to ask for the globals; each sent message is
// compared with it as a whole.
const Bytes globalsRequest { 0xf0, 0x01, 0x2b, 0x0e, 0xf7 };

// Writes a geometry file as a closed editor leaves it.
void saveGeometry (MidiCntrState& model, juce::Rectangle<int> main, float editorScale, float keyboardScale,
                   int keyboardHeight = 172)
{
    // The editor area is always stored 710 tall with the keyboard right below it at y 710,
    // whatever the main bounds; only the main rectangle, the two scales and the keyboard height
    // vary between callers.
    model.mainBounds = main;
    model.editorBounds = { 0, 0, main.getWidth(), 710 };
    model.keyboardBounds = { 0, 710, main.getWidth(), keyboardHeight };
    model.editorScale = editorScale;
    model.keyboardScale = keyboardScale;
    // An ASSERT in a void helper ends only this helper; the calling test goes on after a failed
    // save.
    ASSERT_TRUE (model.saveWindowGeometry());
}
}

TEST (MainWindow, FirstStartOpensAt1200By730WithThePageAtScaleOne)
{
    EditorRig rig;
    auto& editor = rig.open();

    EXPECT_EQ (editor.getWidth(), 1200);
    EXPECT_EQ (editor.getHeight(), 730);
    EXPECT_EQ (rig.main().getBounds(), juce::Rectangle<int> (0, 0, 1200, 730));
    EXPECT_EQ (rig.page().getBounds(), juce::Rectangle<int> (0, 0, 1200, 710));
    EXPECT_FLOAT_EQ (rig.page().getScale(), 1.0f);
    EXPECT_EQ (rig.keyboard().getBounds(), juce::Rectangle<int> (0, 710, 1200, 172));
    EXPECT_EQ (rig.page().getCornerHandle().scalePercent, 100);
    EXPECT_TRUE (rig.page().isVisible());
    EXPECT_TRUE (rig.keyboard().isVisible());
}

TEST (MainWindow, OpeningAsksForTheGlobalsAndShowsOffLineUntilTheyCome)
{
    EditorRig rig;
    // With the synthesizer not answering, the status stays off-line, and forgetting earlier
    // traffic leaves only what opening sent.
    rig.synth.setAnswersRequests (false);
    rig.forgetSent();
    rig.open();
    rig.settleScreen();

    const auto sent = rig.sent();
    EXPECT_NE (std::find (sent.begin(), sent.end(), globalsRequest), sent.end());
    EXPECT_EQ (rig.keyboard().statusText, "OFF-LINE");

    // The device now sends its globals dump unasked; the status line changes only once the model
    // has handled it.
    rig.midi.sendFromDevice (rig.synth.fromSynth, SimulatedProphet12::makeGlobalsDump (0x2b, rig.synth.getGlobals()));
    rig.settle();
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.keyboard().statusText != "OFF-LINE"; }));
    EXPECT_EQ (rig.keyboard().statusText, "DSI:  PROPHET 12 MDL ON-LINE");
}

TEST (MainWindow, SavedGeometryIsTakenWithinItsLimits)
{
    struct Case
    {
        juce::Rectangle<int> savedMain;
        float savedEditorScale, savedKeyboardScale;
        juce::Point<int> expectedSize;
        int expectedPageHeight;
        float expectedKeyboardScale;
    };

    const Case cases[] {
        { { 0, 0, 50, 50 }, 1.0f, 1.0f, { 1200, 730 }, 710, 1.0f },      // too small: a first start
        { { 0, 0, 900, 600 }, 0.05f, 0.1f, { 900, 600 }, 710, 1.0f },    // scales too small: 1.0
        { { 0, 0, 1000, 700 }, 2.0f, 0.5f, { 1000, 700 }, 910, 0.5f },   // editor scale above the largest (131 %): the largest
        { { 0, 0, 800, 500 }, 0.75f, 0.8f, { 800, 500 }, 550, 0.8f },
    };

    // A display on which the largest scale fits.
    ScopedDisplays displays { { 0, 0, 3840, 2160 } };

    for (const auto& c : cases)
    {
        EditorRig rig;
        // Each case gets its own rig, so one case's saved geometry cannot reach the next.
        saveGeometry (rig.model(), c.savedMain, c.savedEditorScale, c.savedKeyboardScale);
        auto& editor = rig.open();

        EXPECT_EQ (editor.getWidth(), c.expectedSize.x) << c.savedMain.toString();
        EXPECT_EQ (editor.getHeight(), c.expectedSize.y) << c.savedMain.toString();
        EXPECT_EQ (rig.page().getHeight(), c.expectedPageHeight) << c.savedEditorScale;
        EXPECT_FLOAT_EQ (rig.keyboard().scale, c.expectedKeyboardScale) << c.savedKeyboardScale;
        // The handle's percentage follows the page height: (710 - 70) / 6.4 = 100, (910 - 70) /
        // 6.4 = 131.25 cut to 131, (550 - 70) / 6.4 = 75.
        EXPECT_EQ (rig.page().getCornerHandle().scalePercent, (int) ((float) (c.expectedPageHeight - 70) / 6.4f));
    }
}

TEST (MainWindow, AWindowLargerThanTheDisplayIsCutToIt)
{
    EditorRig rig;
    saveGeometry (rig.model(), { 0, 0, 3900, 1080 }, 1.0f, 1.0f);
    auto& editor = rig.open();

    const auto area = rig.model().displayArea;
    ASSERT_GT (area.getWidth(), 0);
    // A saved width beyond the display is cut to 10 px under the display's width; the height is
    // cut the same way only when the display is shorter than the saved 1080.
    EXPECT_EQ (editor.getWidth(), area.getWidth() - 10);
    EXPECT_EQ (editor.getHeight(), area.getHeight() < 1080 ? area.getHeight() - 10 : 1080);
}

TEST (MainWindow, ClosingSavesTheGeometryAndTheNextEditorComesBackAtIt)
{
    EditorRig rig;
    rig.open().setSize (1000, 650);
    // Pumping lets the resize reach the model before it is read.
    WindowTest::pump();

    EXPECT_EQ (rig.model().mainBounds.getWidth(), 1000);
    EXPECT_EQ (rig.keyboard().getWidth(), 1000);
    EXPECT_EQ (rig.keyboard().getY(), rig.page().getBottom());
    rig.close();

    // A fresh model reads what the closed window wrote.
    rig.model().mainBounds = {};
    // Clearing mainBounds first shows that these values come from the file that closing wrote, not
    // from what stayed in memory.
    rig.model().loadWindowGeometry();
    EXPECT_EQ (rig.model().mainBounds.getWidth(), 1000);
    EXPECT_EQ (rig.model().mainBounds.getHeight(), 650);

    auto& again = rig.open();
    EXPECT_EQ (again.getWidth(), 1000);
    EXPECT_EQ (again.getHeight(), 650);
}

TEST (MainWindow, AResizeLaysThePanelsOutAndTheKeyboardAtScaleOne)
{
    EditorRig rig;
    saveGeometry (rig.model(), { 0, 0, 1200, 730 }, 1.0f, 0.6f);
    auto& editor = rig.open();
    ASSERT_FLOAT_EQ (rig.keyboard().scale, 0.6f);

    // A resize puts the keyboard back at scale 1.0, both in the panel and in the model, and the
    // model's three bounds then mirror the components.
    editor.setSize (1100, 800);
    WindowTest::pump();

    EXPECT_EQ (rig.main().getWidth(), 1100);
    EXPECT_EQ (rig.main().getHeight(), 800);
    EXPECT_EQ (rig.page().getWidth(), 1100);
    EXPECT_FLOAT_EQ (rig.keyboard().scale, 1.0f);
    EXPECT_FLOAT_EQ (rig.model().keyboardScale, 1.0f);
    EXPECT_EQ (rig.model().mainBounds, rig.main().getBounds());
    EXPECT_EQ (rig.model().editorBounds, rig.page().getBounds());
    EXPECT_EQ (rig.model().keyboardBounds, rig.keyboard().getBounds());
}

TEST (MainWindow, SizeLimitsAre454By298UpTo4000By1082)
{
    EditorRig rig;
    auto& limits = rig.open().getSizeLimits();
    EXPECT_EQ (limits.getMinimumWidth(), 454);
    EXPECT_EQ (limits.getMinimumHeight(), 298);
    EXPECT_EQ (limits.getMaximumWidth(), 4000);
    EXPECT_EQ (limits.getMaximumHeight(), 1082);
}

TEST (MainWindow, ProgramDisplayShowsTheEditBufferWhenOpened)
{
    EditorRig rig;
    rig.open();
    auto& display = rig.page().getProgramDisplay();
    const auto flat = rig.model().getCurrentFlatProgram();

    // The slot text splits the flat program number by 99: flat 200 gives makeSlotText (2, 2).
    EXPECT_EQ (display.slotText, LCD_Comp::makeSlotText (flat / 99, flat % 99));
    EXPECT_EQ (display.name, rig.model().programBank->getCurrentProgramName());
}

// What happened to a file the user must know about (here a bank cache that
// could not be read and went aside) is told on the status line, once; a click
// on it shows it whole.
TEST (MainWindow, WhatHappenedToAFileIsToldOnceOnTheStatusLine)
{
    EditorRig rig;
    // The processor reads the bank cache when it is built, so it is taken down (its listener
    // first) and rebuilt after the cache is replaced with 1000 zero bytes.
    rig.processor->removeListener (&rig.host);
    rig.processor.reset();
    TempSettingsFolder::put (SettingsFiles::getBanksCacheFile(), juce::MemoryBlock (1000, true));
    rig.processor = std::make_unique<VarnixAudioProcessor>();
    rig.processor->addListener (&rig.host);

    rig.open();
    rig.settleScreen();
    const auto notice = rig.keyboard().getNoticeText();
    EXPECT_TRUE (notice.contains ("The synth banks' cache (Ph12_data.dat) could not be read")) << notice;
    EXPECT_TRUE (notice.contains ("set aside as Ph12_data.unreadable-")) << notice;
    // The notice takes more than 400 px of the status line.
    EXPECT_GT (rig.keyboard().getNoticeArea().getWidth(), 400);
    WindowTest::saveSnapshot (*rig.editor, "main-window-notice");

    // A close and a reopen must show nothing, because a notice is told in one window only.
    rig.close();
    rig.open();
    rig.settleScreen();
    EXPECT_TRUE (rig.keyboard().getNoticeText().isEmpty()) << "told once";

    // One that comes while the window is open shows at once.
    const juce::String failed ("The library (p12Lib.p12l) could not be saved (the disk is full): the file holds what it held before.");
    rig.model().notices.post (failed);
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.keyboard().getNoticeText() == failed; }));

    // Message boxes are recorded instead of shown, so the click's single box and its text can be
    // checked; the click also clears the notice.
    ScriptedAnswers::ScopedMessageBoxAnswers boxes;
    WindowTest::click (rig.keyboard(), rig.keyboard().getNoticeArea().getCentre().toFloat());
    ASSERT_EQ (boxes.boxes.size(), 1u);
    EXPECT_EQ (boxes.boxes[0].message, failed);
    EXPECT_TRUE (rig.keyboard().getNoticeText().isEmpty());
}

// A notice an earlier run kept, while another writer holds the notices' file
// as the window comes onto the screen: the window does not wait for the
// file, and shows the notice once the file is free, taking it out.
TEST (MainWindow, ANoticeInAFileAnotherWriterHoldsIsShownOnceTheFileIsFree)
{
    const juce::String kept ("The library's changes could not be saved when the plug-in closed: another program kept "
                             "p12Lib.p12l busy. It holds what it held before.");
    EditorRig rig;
    rig.processor->removeListener (&rig.host);
    rig.processor.reset();
    const auto text = kept + "\n";
    // The kept notice is written with a trailing newline before the processor is rebuilt, so the
    // new processor finds it.
    TempSettingsFolder::put (SettingsFiles::getNoticesFile(), juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    rig.processor = std::make_unique<VarnixAudioProcessor>();
    rig.processor->addListener (&rig.host);

    {
        // Another writer holds the notices file for the whole block: the window must open without
        // waiting, show nothing and leave the file in place.
        const FileWriteLock otherWriter (SettingsFiles::getNoticesFile(), 0);
        ASSERT_TRUE (otherWriter.isHeld());
        rig.open();
        rig.settleScreen();
        EXPECT_TRUE (rig.keyboard().getNoticeText().isEmpty());
        EXPECT_TRUE (SettingsFiles::getNoticesFile().exists());
    }

    // Once the block ends the lock is released; the notice then shows and the file is removed.
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.keyboard().getNoticeText() == kept; }));
    EXPECT_FALSE (SettingsFiles::getNoticesFile().exists());
}
