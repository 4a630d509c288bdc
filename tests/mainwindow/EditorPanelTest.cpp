/*
 * Tests of the editor page in a real window opened through EditorRig: which slots count as shown
 * after scrollToSection at a given scale, how setScale reaches the sections and the model, and how
 * one section zooms over four dimmers with a placeholder and a short flash. The helpers only read
 * state or drive the message loop: shownSlots lists the shown slots of one layer, animationDone
 * pumps until the page stops animating, and VisibilityLog keeps every show or hide of a component
 * so an overlay that lasts a few frames is still seen. Each test opens its own rig.
 */
#include "EditorRig.h"

#include "AppBar.h"
#include "GroupImg.h"
#include "HorScrollClass.h"
#include "QmsBut.h"

// The editor page in the real window: which sections a scroll shows, the
// scale, and the zoom of one section over the dimmed page.
namespace
{
// A slot counts only when its section in the given layer is visible and its shown flag is set;
// either one alone leaves the slot out.
std::vector<int> shownSlots (EditorRig& rig, int layer = 0)
{
    std::vector<int> slots;

    for (int slot = 0; slot < EditorPanel::numPlacedSlots; ++slot)
    {
        auto& s = rig.section (slot, layer);

        if (s.isVisible() && s.shown)
            slots.push_back (slot);
    }

    std::sort (slots.begin(), slots.end());
    return slots;
}

// Takes its argument by value, so a brace list in any order can be compared with the sorted result
// of shownSlots.
std::vector<int> sorted (std::vector<int> v)
{
    std::sort (v.begin(), v.end());
    return v;
}

// Gives false when pumpUntil stops waiting before the animation ends, which is why the tests
// assert on it.
bool animationDone (EditorRig& rig)
{
    return WindowTest::pumpUntil ([&] { return ! rig.page().isAnimating(); });
}

// Every time a component was shown or hidden, with where it was then: a
// short-lived overlay is seen whatever the test's pace.
struct VisibilityLog : juce::ComponentListener
{
    // Adds itself as a listener here and removes itself in the destructor, so the log must not
    // outlive the component it watches.
    explicit VisibilityLog (juce::Component& c) : component (c) { component.addComponentListener (this); }
    ~VisibilityLog() override { component.removeComponentListener (this); }

    void componentVisibilityChanged (juce::Component& c) override
    {
        // Keeps the new visibility with the bounds at that moment: a show followed by a hide gives
        // two entries.
        changes.push_back ({ c.isVisible(), c.getBounds() });
    }

    juce::Component& component;
    std::vector<std::pair<bool, juce::Rectangle<int>>> changes;
};
}

TEST (EditorPage, ScrollingShowsTheSectionsWhoseLeftEdgeIsInView)
{
    EditorRig rig;
    rig.open();
    auto& page = rig.page();
    ASSERT_EQ (page.getWidth(), 1200);

    page.scrollToSection (1);
    EXPECT_EQ (shownSlots (rig), (std::vector<int> { 1, 2 }));
    EXPECT_EQ (shownSlots (rig, 1), (std::vector<int> { 1, 2 }));
    // At scale 1 on the 1200 px page, slot 2 is 246 wide and sits at x 954, so its right edge
    // meets the page's right edge. Layer B's copy has the same size, 320 px lower: 54 + 320 = 374.
    EXPECT_EQ (rig.section (2).getBounds(), juce::Rectangle<int> (954, 54, 246, 319));
    EXPECT_EQ (rig.section (2, 1).getBounds(), juce::Rectangle<int> (954, 374, 246, 319));

    page.setScale (0.5f);
    page.scrollToSection (1);
    // At half scale the left edges of more sections fall in view, eight slots in all.
    EXPECT_EQ (shownSlots (rig), sorted ({ 1, 2, 5, 3, 4, 12, 6, 7 }));

    // The sliders live in layer A only: at the page's end layer B shows no panel below them.
    page.setScale (1.0f);
    page.scrollToSection (11);
    EXPECT_EQ (shownSlots (rig), (std::vector<int> { 0, 14 }));
    EXPECT_EQ (shownSlots (rig, 1), (std::vector<int> { 14 }));

    // Ids outside 1..11 change nothing.
    page.scrollToSection (12);
    page.scrollToSection (0);
    EXPECT_EQ (shownSlots (rig), (std::vector<int> { 0, 14 }));
}

TEST (EditorPage, ScrollBarAndSectionButtonsScrollByTheBarsButtons)
{
    EditorRig rig;
    rig.open();
    auto& page = rig.page();
    auto& bar = page.getScrollBar();

    // Position 4 is "VCA", which leads where "LPF" (position 2) does.
    for (int position : { 4, 2 })
    {
        bar.setPosition (position);
        // Waits with pumpUntil because the move after setPosition is not there at once; both
        // positions must bring slot 3 to the front.
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return shownSlots (rig).front() == 3; }));
        EXPECT_EQ (rig.section (3).getX(), 0);
        EXPECT_EQ (rig.section (5).getX(), 0);
        bar.setPosition (0);
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.section (1).getX() == 0 && shownSlots (rig).front() == 1; }));
    }

    // A click on "DELAY" scrolls to the delays.
    auto* delay = page.getAppBar().getSectionButton (6);
    ASSERT_NE (delay, nullptr);
    WindowTest::click (*delay, delay->getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.section (7).isVisible() && rig.section (7).getX() == 0; }));
    EXPECT_FALSE (rig.section (1).isVisible());
}

TEST (EditorPage, SetScaleScalesEverySectionButAbModeAndKeepsIt)
{
    EditorRig rig;
    rig.open();
    auto& page = rig.page();

    page.setScale (0.75f);
    EXPECT_FLOAT_EQ (rig.model().editorScale, 0.75f);

    for (int slot = 0; slot <= EditorPanel::lastScaledSlot; ++slot)
        if (slot != EditorPanel::abModeSlot)
            for (int layer = 0; layer < 2; ++layer)
                EXPECT_FLOAT_EQ (rig.section (slot, layer).getScale(), 0.75f) << slot << " " << layer;

    auto& abMode = rig.section (EditorPanel::abModeSlot);
    EXPECT_FLOAT_EQ (abMode.getScale(), 1.0f);
    // abMode keeps scale 1 and its fixed place, 260 x 18 at (667, 2), whatever scale the page has.
    EXPECT_EQ (abMode.getBounds(), juce::Rectangle<int> (667, 2, 260, 18));
    EXPECT_TRUE (abMode.isVisible());
}

TEST (EditorPage, ARightClickZoomsASectionOverTheDimmedPageAndADimmerEndsIt)
{
    EditorRig rig;
    rig.open();
    auto& page = rig.page();
    auto& section = rig.section (2);   // character, 246 x 319 at scale 1
    const auto placeBefore = section.getBounds();
    VisibilityLog flashLog (page.getFlash());

    WindowTest::rightClick (section, { 100.0f, 200.0f });
    // page.zoomed turns true once the zoom has begun, before its animation ends, so the
    // placeholder is checked while the section may still be moving.
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return page.zoomed; }));

    // The placeholder keeps the section's place on the page while it is zoomed.
    EXPECT_TRUE (page.getPlaceholder().isVisible());
    EXPECT_EQ (page.getPlaceholder().getBounds(), placeBefore);
    ASSERT_TRUE (animationDone (rig));

    // The expected zoom depends on the stored display width: below 1600 px it is 1.0, up to 2000
    // px 1.3, wider 1.5. With a 2560 px display, 246 x 319 becomes 369 x 478.
    const float zoom = rig.model().displayArea.getWidth() < 1600 ? 1.0f
                     : rig.model().displayArea.getWidth() <= 2000 ? 1.3f : 1.5f;
    const int c = (int) (246 * zoom), d = (int) (319 * zoom);
    // e and f are the left and top margins that centre the zoomed section; integer division drops
    // any odd pixel.
    const int e = (page.getWidth() - c) / 2, f = (page.getHeight() - d) / 2;
    EXPECT_FLOAT_EQ (section.getScale(), zoom);
    EXPECT_EQ (section.getBounds(), juce::Rectangle<int> (e, f, c, d));

    // The four dimmers cover the page outside the section: full-height strips to its left and
    // right, and strips above and below it as wide as the section.
    const juce::Rectangle<int> dimmers[] { { 0, 0, e, page.getHeight() },
                                           { c + e, 0, page.getWidth() - c - e, page.getHeight() },
                                           { e, 0, c, f },
                                           { e, d + f, c, page.getHeight() - d - f } };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (page.getDimmer (i).isVisible());
        EXPECT_EQ (page.getDimmer (i).getBounds(), dimmers[i]) << i;
    }

    // The flash came up where the section lands and goes by itself.
    ASSERT_FALSE (flashLog.changes.empty());
    EXPECT_EQ (flashLog.changes.front(), std::make_pair (true, juce::Rectangle<int> (e, f, c, d)));
    EXPECT_TRUE (WindowTest::pumpUntil ([&] { return ! page.getFlash().isVisible(); }));
    // Exactly two entries: shown at the landing bounds, then hidden again.
    EXPECT_EQ (flashLog.changes.size(), 2u);
    EXPECT_TRUE (page.getPlaceholder().isVisible());

    // A second request while zoomed is ignored.
    WindowTest::rightClick (section, { 10.0f, 100.0f });
    WindowTest::pump (40);
    EXPECT_EQ (section.getBounds(), juce::Rectangle<int> (e, f, c, d));

    // A click on any dimmer ends the zoom; the left one is used here.
    WindowTest::click (page.getDimmer (0), { 5.0f, 5.0f });
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return ! page.zoomed; }));
    EXPECT_FLOAT_EQ (section.getScale(), 1.0f);
    EXPECT_EQ (section.getBounds(), juce::Rectangle<int> (954, 54, 246, 319));
    EXPECT_EQ (section.getBounds(), placeBefore);
    EXPECT_FALSE (page.getPlaceholder().isVisible());

    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE (page.getDimmer (i).isVisible());
}

TEST (EditorPage, AbModeZoomsToItsLargeForm)
{
    EditorRig rig;
    rig.open();
    auto& page = rig.page();
    auto& abMode = rig.section (EditorPanel::abModeSlot);

    page.zoomGroup (abMode);
    ASSERT_TRUE (animationDone (rig));
    EXPECT_EQ (abMode.getWidth(), 600);
    EXPECT_EQ (abMode.getHeight(), 100);
    // The large form is 600 x 100, centred on the page with the same integer division as the
    // zoomed section.
    EXPECT_EQ (abMode.getPosition(), juce::Point<int> ((page.getWidth() - 600) / 2, (page.getHeight() - 100) / 2));

    page.unzoomGroup();
    // Checked with no wait for an animation, so the unzoom must restore abMode's place at once.
    EXPECT_EQ (abMode.getBounds(), juce::Rectangle<int> (667, 2, 260, 18));
}

TEST (EditorPage, UnzoomingWithAStoredScaleOutOfRangeComesBackAt1Point5)
{
    EditorRig rig;
    rig.open();
    auto& page = rig.page();

    page.zoomGroup (rig.section (6));
    ASSERT_TRUE (animationDone (rig));
    // A stored scale out of range is set while zoomed; unzoomGroup must bring it down to 1.5 in
    // both the section and the model.
    rig.model().editorScale = 2.0f;
    page.unzoomGroup();

    EXPECT_FALSE (page.zoomed);
    EXPECT_FLOAT_EQ (rig.section (6).getScale(), 1.5f);
    EXPECT_FLOAT_EQ (rig.model().editorScale, 1.5f);
}
