#include "EditorRig.h"

#include "AboutPanel.h"

// The corner handle resizes the page and the window by a drag; the about
// panel shows the version until it is clicked.

TEST (CornerHandle, DraggingItDownGrowsThePageAndShowsTheNewPercent)
{
    ScopedDisplays displays { { 0, 0, 1920, 1080 } };   // above 1000 px: up to scale 1.2
    EditorRig rig;
    rig.open();
    ASSERT_EQ (rig.page().getHeight(), 710);

    rig.dragCorner (45, 100);

    EXPECT_EQ (rig.page().getHeight(), 810);
    EXPECT_EQ (rig.page().getCornerHandle().scalePercent, 115);
    EXPECT_NEAR (rig.page().getScale(), 740.0f / 640.0f, 1.0e-4f);
    // The window grows to hold the page and the whole keyboard panel.
    EXPECT_EQ (rig.main().getHeight(), 810 + rig.keyboard().getHeight());
    EXPECT_TRUE (WindowTest::pumpUntil ([&] { return rig.editor->getHeight() == rig.main().getHeight(); }));
    // The page is back at its first section.
    EXPECT_TRUE (rig.section (1).isVisible());
    EXPECT_EQ (rig.section (1).getX(), 0);
}

TEST (CornerHandle, APressOnThePercentTextChangesNothing)
{
    EditorRig rig;
    rig.open();
    rig.dragCorner (20, 100);

    EXPECT_EQ (rig.page().getHeight(), 710);
    EXPECT_EQ (rig.page().getCornerHandle().scalePercent, 100);
    EXPECT_EQ (rig.main().getHeight(), 730);
}

TEST (CornerHandle, ADragStartEndsAZoom)
{
    EditorRig rig;
    rig.open();
    rig.page().zoomGroup (rig.section (1));
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return ! rig.page().isAnimating(); }));

    auto& handle = rig.page().getCornerHandle();
    handle.changeCode = CorButton::dragStarted;
    rig.main().handleCornerDrag (710);
    EXPECT_FALSE (rig.page().zoomed);
}

TEST (AboutPanel, ShowsTheVersionCentredAndGoesOnAClick)
{
    EditorRig rig;
    rig.open();
    rig.main().handleAppBarCommand (968);

    ASSERT_NE (rig.main().aboutPanel, nullptr);
    auto& about = *rig.main().aboutPanel;
    EXPECT_TRUE (rig.main().aboutShown);
    EXPECT_EQ (about.getBounds(), rig.main().getLocalBounds());
    EXPECT_EQ (about.getBox().getPosition(), juce::Point<int> (370, 150));
    EXPECT_EQ (AboutPanel::versionText(), "Version 2.7.0");
    EXPECT_TRUE (about.isCurrentlyModal());

    rig.editor->setSize (900, 600);
    WindowTest::pump();
    EXPECT_EQ (about.getBox().getPosition(), juce::Point<int> (220, 113));
    EXPECT_EQ (about.getBounds(), juce::Rectangle<int> (0, 0, 900, 600));

    WindowTest::click (about, { 10.0f, 10.0f });
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.main().aboutPanel == nullptr; }));
    EXPECT_FALSE (rig.main().aboutShown);
}

TEST (AboutPanel, StaysWhileTheWriteDialogIsShown)
{
    EditorRig rig;
    rig.open();
    rig.main().showAbout (true);
    rig.main().writeDialogShown = true;

    WindowTest::click (*rig.main().aboutPanel, { 10.0f, 10.0f });
    WindowTest::pump (60);
    EXPECT_NE (rig.main().aboutPanel, nullptr);

    // The ABOUT command does nothing either while the dialog is up.
    rig.main().handleAppBarCommand (968);
    EXPECT_NE (rig.main().aboutPanel, nullptr);

    rig.main().writeDialogShown = false;
    rig.main().handleAppBarCommand (968);
    EXPECT_EQ (rig.main().aboutPanel, nullptr);
}
