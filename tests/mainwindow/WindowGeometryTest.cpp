#include "EditorRig.h"
#include "GeometryFileBytes.h"

// The window on the displays it is shown on, the scales its corner handle
// reaches, and the geometry file it leaves behind.
namespace
{
using namespace GeometryFileBytes;
using WindowTest::pump;
using WindowTest::pumpUntil;

const juce::Rectangle<int> fullHd { 0, 0, 1920, 1080 };
const juce::Rectangle<int> smallBeside { 1920, 0, 1024, 768 };
}

//==============================================================================
TEST (WindowOnDisplays, WithASmallerDisplayListedLastTheFirstStartIsOnTheMainOneAndTheCornerWorks)
{
    ScopedDisplays displays { fullHd, smallBeside };
    EditorRig rig;
    auto& editor = rig.open();

    EXPECT_EQ (editor.getWidth(), 1200);
    EXPECT_EQ (editor.getHeight(), 730);
    EXPECT_EQ (rig.model().displayArea, fullHd.withTrimmedBottom (ScopedDisplays::taskBar));

    rig.dragCorner (45, 100);
    EXPECT_EQ (rig.page().getHeight(), 810);
    EXPECT_EQ (rig.page().getCornerHandle().scalePercent, 115);
    EXPECT_TRUE (pumpUntil ([&] { return editor.getHeight() == 810 + rig.keyboard().getHeight(); }));
}

TEST (WindowOnDisplays, AWindowMovedToAnotherDisplayTakesItsLimits)
{
    ScopedDisplays displays { fullHd, smallBeside };
    EditorRig rig;
    auto& editor = rig.open();
    rig.dragCorner (45, 100);
    ASSERT_EQ (rig.page().getHeight(), 810);

    editor.setTopLeftPosition (smallBeside.getX() + 20, 10);
    EXPECT_TRUE (pumpUntil ([&] { return rig.model().displayArea == smallBeside.withTrimmedBottom (ScopedDisplays::taskBar); }));

    // 728 px: scale 1.0 at most.
    rig.dragCorner (45, 100);
    EXPECT_EQ (rig.page().getHeight(), 710);

    editor.setTopLeftPosition (40, 40);
    EXPECT_TRUE (pumpUntil ([&] { return rig.model().displayArea == fullHd.withTrimmedBottom (ScopedDisplays::taskBar); }));
}

// Every scale the corner handle reaches leaves the page and the whole
// keyboard panel inside the window's largest height: nothing is cut when the
// host next applies the window's limits.
TEST (WindowOnDisplays, EveryScaleTheCornerReachesFitsTheWindowWithTheWholeKeyboard)
{
    struct Case { int displayHeight, drag, page; };
    const Case cases[] {
        { 900, 800, 710 },     // a user area up to 1000 px: 1.0
        { 1040, 800, 710 },
        { 1041, 800, 838 },    // up to 1200 px: 1.2
        { 1080, 800, 838 },
        { 1440, 800, 910 },    // larger: the largest scale the window holds (131 %)
        { 2160, 240, 910 },    // a drag that asks for less than the largest page
        { 2160, 100, 810 },
        { 1440, -900, 200 },
    };

    for (const auto& c : cases)
    {
        ScopedDisplays displays { { 0, 0, 3840, c.displayHeight } };
        EditorRig rig;
        auto& editor = rig.open();
        const int kept = juce::jmin (c.page, 910);
        rig.dragCorner (45, c.drag);

        SCOPED_TRACE (juce::String (c.displayHeight) + " " + juce::String (c.drag));
        EXPECT_EQ (rig.page().getHeight(), kept);
        EXPECT_EQ (rig.main().getHeight(), kept + rig.keyboard().getHeight());
        EXPECT_LE (rig.main().getHeight(), VarnixAudioProcessorEditor::maximumHeight);
        ASSERT_TRUE (pumpUntil ([&] { return editor.getHeight() == rig.main().getHeight(); }));

        // The host's resize corner applies the limits: the keyboard stays whole.
        auto bounds = editor.getBounds();
        editor.getSizeLimits().checkBounds (bounds, editor.getBounds(), {}, false, false, true, true);
        EXPECT_EQ (bounds, editor.getBounds());
        editor.setSize (bounds.getWidth(), bounds.getHeight());
        pump();
        EXPECT_EQ (rig.keyboard().getY(), rig.page().getBottom());
        EXPECT_LE (rig.keyboard().getBottom(), rig.main().getHeight());
    }
}

TEST (WindowOnDisplays, ASavedScaleOrSizeBeyondTheWindowsLimitsIsTakenAtThem)
{
    ScopedDisplays displays { { 0, 0, 3840, 2160 } };
    EditorRig rig;
    TempSettingsFolder::put (geometryFile(), geometryBytes ({ 0, 0, 1300, 1202 }, { 0, 0, 1300, 1030 },
                                                           { 0, 1030, 1300, 172 }, 1500, 1000));
    auto& editor = rig.open();

    EXPECT_EQ (editor.getHeight(), VarnixAudioProcessorEditor::maximumHeight);
    EXPECT_EQ (rig.page().getHeight(), 910);
    EXPECT_EQ (rig.page().getCornerHandle().scalePercent, 131);
    EXPECT_EQ (rig.keyboard().getBottom(), editor.getHeight());
}

// A press, a move and a release of the corner handle handled in one go of
// the event loop: each counts, and the drag is not lost.
TEST (CornerHandle, APressMoveAndReleaseInOneGoEachCount)
{
    ScopedDisplays displays { fullHd };
    EditorRig rig;
    auto& editor = rig.open();
    auto& handle = rig.page().getCornerHandle();
    const auto start = editor.getLocalPoint (&handle, juce::Point<float> (45.0f, 7.0f));

    WindowTest::mouseDown (editor, start);
    WindowTest::mouseDrag (editor, start.translated (0.0f, 100.0f));
    WindowTest::mouseUp (editor, start.translated (0.0f, 100.0f));
    pump (60);

    EXPECT_EQ (rig.page().getHeight(), 810);
    EXPECT_EQ (handle.changeCode, CorButton::released);
    EXPECT_EQ (handle.scalePercent, 115);
    EXPECT_TRUE (pumpUntil ([&] { return editor.getHeight() == 810 + rig.keyboard().getHeight(); }));
}

//==============================================================================
// The geometry file is written only when the window's geometry changed.
TEST (WindowGeometryFile, AFirstStartClosedUnchangedWritesNoFile)
{
    EditorRig rig;
    rig.open();
    pump (60);
    rig.close();
    EXPECT_FALSE (geometryFile().exists());
}

TEST (WindowGeometryFile, ASavedGeometryOpenedAndClosedUnchangedStaysAsItWasByteForByte)
{
    struct Case { juce::Rectangle<int> main; int pageHeight, editorPermille, keyboardPermille; };
    const Case cases[] {
        { { 0, 0, 1300, 1082 }, 902, 1300, 1000 },   // 1300 / 1000 is a float just below 1.3
        { { 0, 0, 1000, 980 }, 810, 1156, 1000 },    // a page height the corner left
        { { 0, 0, 900, 600 }, 550, 750, 800 },
        { { 0, 0, 1200, 730 }, 710, 1000, 600 },
    };

    for (const auto& c : cases)
    {
        ScopedDisplays displays { { 0, 0, 3840, 2160 } };
        EditorRig rig;
        const auto saved = geometryBytes (c.main, { 0, 0, c.main.getWidth(), c.pageHeight },
                                          { 0, c.pageHeight, c.main.getWidth(), 172 }, c.editorPermille, c.keyboardPermille);
        TempSettingsFolder::put (geometryFile(), saved);
        backdate (geometryFile());

        rig.open();
        SCOPED_TRACE (c.editorPermille);
        EXPECT_EQ (rig.page().getHeight(), c.pageHeight);
        pump (60);
        rig.close();

        EXPECT_TRUE (untouchedSinceBackdated (geometryFile()));
        EXPECT_EQ (TempSettingsFolder::contentOf (geometryFile()), saved);

        // A change is written, and what it wrote comes back unchanged again.
        rig.open().setSize (c.main.getWidth() - 100, c.main.getHeight() - 50);
        pump();
        rig.close();
        const auto changed = TempSettingsFolder::contentOf (geometryFile());
        EXPECT_NE (changed, saved);
        EXPECT_EQ (changed.getSize(), 100u);
        EXPECT_EQ (juce::MemoryBlock (changed.begin() + 24, 2), juce::MemoryBlock (saved.begin() + 24, 2))
            << "the editor scale stays";
        EXPECT_EQ (juce::MemoryBlock (changed.begin() + 28, 72), juce::MemoryBlock (saved.begin() + 28, 72))
            << "bytes that are not the window's stay";

        backdate (geometryFile());
        rig.open();
        pump (60);
        rig.close();
        EXPECT_TRUE (untouchedSinceBackdated (geometryFile()));
    }
}

TEST (WindowGeometryFile, ACornerDragOrAKeyboardDragIsWritten)
{
    ScopedDisplays displays { fullHd };

    {
        EditorRig rig;
        rig.open();
        rig.dragCorner (45, 100);
        rig.close();

        rig.model().loadWindowGeometry();
        EXPECT_EQ (rig.model().editorBounds.getHeight(), 810);
        EXPECT_NEAR (rig.model().startupEditorScale, 740.0f / 640.0f, 0.0005f);
    }

    EditorRig rig;
    rig.open();
    auto& keyboard = rig.keyboard();
    const auto from = rig.editor->getLocalPoint (&keyboard, juce::Point<float> (300.0f, 8.0f));
    WindowTest::drag (*rig.editor, from, from.translated (0.0f, -300.0f));
    pump (60);
    ASSERT_LT (keyboard.getY(), rig.page().getBottom());
    rig.close();

    ASSERT_TRUE (geometryFile().existsAsFile());   // an unchanged first start writes none
    rig.model().loadWindowGeometry();
    EXPECT_LT (rig.model().keyboardBounds.getY(), 710);
}

// The window opens at the size and scale of the display it is shown on: a
// saved size or scale that does not fit it (taller than its user area, or a
// scale above what its corner handle reaches) is brought within it, and the
// file keeps what was saved while the musician changes nothing.
TEST (WindowOnDisplays, OpenedOnASmallerDisplayItFitsItAndTheFileStaysAsSaved)
{
    const juce::Rectangle<int> main { 0, 0, 2560, 1440 }, beside { 2560, 0, 1280, 800 };

    struct Case
    {
        const char* what;
        juce::Rectangle<int> display;
        int savedHeight, savedPage, savedPermille;
        int height, page;
    };

    const Case cases[] {
        { "130 % on the smaller display", beside, 1074, 902, 1300, 750, 710 },
        { "100 % with the whole keyboard on the smaller display", beside, 882, 710, 1000, 750, 710 },
        { "130 % on the main display, as saved", main, 1074, 902, 1300, 1074, 902 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ScopedDisplays displays { main, beside };
        EditorRig rig;
        const auto saved = geometryBytes ({ 0, 0, 1200, c.savedHeight }, { 0, 0, 1200, c.savedPage },
                                          { 0, c.savedPage, 1200, 172 }, c.savedPermille, 1000);
        TempSettingsFolder::put (geometryFile(), saved);
        backdate (geometryFile());

        // The host shows the window on the display it is on.
        rig.editor.reset (static_cast<VarnixAudioProcessorEditor*> (rig.processor->createEditorIfNeeded()));
        rig.screen = std::make_unique<WindowTest::OnScreen> (*rig.editor, c.display.getTopLeft().translated (40, 5));
        auto& editor = *rig.editor;
        const auto userArea = c.display.withTrimmedBottom (ScopedDisplays::taskBar);

        EXPECT_TRUE (pumpUntil ([&] { return rig.model().displayArea == userArea; }));
        EXPECT_TRUE (pumpUntil ([&] { return editor.getHeight() == c.height; })) << editor.getHeight();
        EXPECT_EQ (editor.getWidth(), 1200);
        EXPECT_TRUE (userArea.contains (editor.getScreenBounds())) << editor.getScreenBounds().toString();
        EXPECT_EQ (rig.main().getHeight(), c.height);
        EXPECT_EQ (rig.page().getHeight(), c.page);
        EXPECT_EQ (rig.page().getCornerHandle().scalePercent, (int) ((float) (c.page - 70) / 6.4f));
        EXPECT_EQ (rig.keyboard().getY(), c.page);
        EXPECT_LT (rig.keyboard().getY(), editor.getHeight()) << "the keyboard panel's strip is in reach";

        if (&c == cases)
            WindowTest::saveSnapshot (editor, "main-window-opened-on-a-smaller-display");

        pump (60);
        rig.close();
        EXPECT_TRUE (untouchedSinceBackdated (geometryFile()));
        EXPECT_EQ (TempSettingsFolder::contentOf (geometryFile()), saved);
    }
}
