/*
 * Drives a real editor through a few states and saves an image of each. Each test opens an
 * EditorRig and waits for the screen to settle, then moves the window into a state by scroll bar,
 * mouse or corner handle. It waits until that state is reached and only then saves, and the
 * helpers keep that wait-then-save order.
 */
#include "EditorRig.h"

#include "HorScrollClass.h"

// Snapshots of the whole window for a person to look at, in
// build/test-artifacts/: the first start, a zoomed section, a scrolled page,
// the smallest and the largest editor scale this display allows, and the
// about panel.
namespace
{
void dragCornerTo (EditorRig& rig, int pageHeight)
{
    // Drags the corner handle by the difference between the wanted and the current page height,
    // e.g. 100 - 710 = -610 from a first start, then waits for the editor to take the main
    // component's new height.
    rig.dragCorner (45, pageHeight - rig.page().getHeight());
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.editor->getHeight() == rig.main().getHeight(); }));
    WindowTest::pump (100);
}

void save (EditorRig& rig, const char* name)
{
    // Runs the message loop first so the snapshot holds the state just reached.
    WindowTest::pump (80);
    const auto file = WindowTest::saveSnapshot (*rig.editor, name);
    EXPECT_TRUE (file.existsAsFile()) << name;
}
}

TEST (MainWindowSnapshot, WholeWindow)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();
    ASSERT_EQ (rig.editor->getWidth(), 1200);
    ASSERT_EQ (rig.editor->getHeight(), 730);
    save (rig, "main-window-first-start");

    rig.page().getScrollBar().setPosition (6);
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.section (7).isVisible() && rig.section (7).getX() == 0; }));
    save (rig, "main-window-scrolled");

    rig.page().getScrollBar().setPosition (2);
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.section (3).isVisible() && rig.section (3).getX() == 0; }));
    WindowTest::rightClick (rig.section (3), { 300.0f, 8.0f });
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.page().zoomed && ! rig.page().isAnimating(); }));
    WindowTest::pump (300);   // the flash has gone
    save (rig, "main-window-zoomed-section");
    // A click on the first dimmer leaves the zoom, so the about panel is shot over an unzoomed
    // page.
    WindowTest::click (rig.page().getDimmer (0), { 3.0f, 3.0f });
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return ! rig.page().zoomed; }));

    rig.main().showAbout (true);
    save (rig, "main-window-about");
    rig.main().showAbout (false);
}

TEST (MainWindowSnapshot, SmallestAndLargestEditorScale)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();

    dragCornerTo (rig, 100);
    EXPECT_EQ (rig.page().getHeight(), 200);
    save (rig, "main-window-smallest-scale");

    dragCornerTo (rig, 2000);
    // The expected largest page height depends on the display's user area: up to 1000 px gives
    // 710, up to 1200 px gives 838, anything taller 1030.
    const int largest = rig.model().displayArea.getHeight() <= 1000 ? 710
                      : rig.model().displayArea.getHeight() <= 1200 ? 838 : 1030;
    EXPECT_EQ (rig.page().getHeight(), largest);
    save (rig, "main-window-largest-scale");
}
