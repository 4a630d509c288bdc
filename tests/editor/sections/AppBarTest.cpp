/*
 * Exercises the app bar inside a top strip assembled the way the editor page builds it, on a
 * ProcessorRig's processor and shown in a real window. ClickRecorder collects the ids of clicked
 * buttons and ChangeCounter counts change broadcasts, which arrive through the message loop, so
 * most checks poll with pumpUntil. The fixture builds the rig, then the strip from the rig's
 * processor, then opens the window on the strip. The tests cover the ids buttons report, where the
 * rows sit, the background drag broadcast, the channel label, the menu button, and two reference
 * snapshots of the whole strip.
 */
#include "AppBar.h"
#include "AppSetBarBut.h"
#include "GroupClass.h"
#include "LCD_Comp.h"
#include "ParDes.h"
#include "ProcessorRig.h"
#include "QmsBut.h"
#include "QmsLabel.h"
#include "SectionTable.h"
#include "WinMovCan.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

using namespace WindowTest;

namespace
{
struct ClickRecorder : public qmsbutChangeListener
{
    // Appends ids in click order, so one recorder on both listener lists shows every section id
    // followed by every action id.
    void qmsbutClicked (QmsBut* sender) override { ids.push_back (sender->id); }
    std::vector<int> ids;
};

struct ChangeCounter : public juce::ChangeListener
{
    // Registers on construction and removes itself in the destructor, so a counter on a test's
    // stack never stays registered after the test.
    explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
    ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
    // Counts deliveries, not sends: several messages sent before one delivery count once.
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};

// The editor page's top strip as the page builds it: its dark fill, the menu
// button at (6, 4), the program display at (44, 2), the app bar from x 267
// and the "AB MODE" section's small form over the bar at (667, 2).
struct TopStrip : public juce::Component
{
    explicit TopStrip (VarnixAudioProcessor& processor)
        : menuButton (&processor.model), bar (&processor.model), abMode (&processor, SectionTable::abMode, 0)
    {
        setOpaque (true);
        setSize (1291, SectionTable::appBarHeight);
        addAndMakeVisible (bar);
        // The bar spans from x 267 to the strip's right edge, 1291 - 267 = 1024 px, the same width
        // a freshly built AppBar reports.
        bar.setBounds (267, 0, getWidth() - 267, SectionTable::appBarHeight);
        // Shows the model's channel, which starts at 1, giving the label "Chan: 1" that a test
        // below expects.
        bar.showChannel (processor.model.midiChannel);
        addAndMakeVisible (menuButton);
        menuButton.setTopLeftPosition (6, 4);
        addAndMakeVisible (display);
        display.setTopLeftPosition (44, 2);

        // Scale 1 and the small form, as the page shows it; the section test expects this form at
        // (667, 2), 260 by 18 px.
        abMode.setScale (1.0f);
        abMode.setAbModeExpanded (false);
        abMode.shown = true;
        addAndMakeVisible (abMode);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff141414)); }

    AppSetBarBut menuButton;
    AppBar bar;
    LCD_Comp display;
    GroupClass abMode;
};
}

class AppBarTest : public ::testing::Test
{
protected:
    AppBarTest()
    {
        // Opened in the body, so the window appears only after rig and strip exist; members
        // initialise in declaration order, which lets strip take rig.processor.
        screen = std::make_unique<OnScreen> (strip);
    }

    static juce::Point<float> centreOf (const juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); }
    static juce::Point<float> at (float x, float y) { return { x, y }; }

    ProcessorRig rig;
    TopStrip strip { *rig.processor };
    AppBar& bar = strip.bar;
    std::unique_ptr<OnScreen> screen;
};

TEST_F (AppBarTest, SectionButtonsReportTheirSectionAndActionButtonsTheirCommand)
{
    ClickRecorder everything, sectionsOnly;
    bar.addSectionButtonListener (&everything);
    bar.addActionButtonListener (&everything);
    bar.addSectionButtonListener (&sectionsOnly);

    for (int i = 0; i < bar.getNumSectionButtons(); ++i)
        click (*bar.getSectionButton (i), centreOf (*bar.getSectionButton (i)));

    for (int i = 0; i < bar.getNumActionButtons(); ++i)
        click (*bar.getActionButton (i), centreOf (*bar.getActionButton (i)));

    // Twelve section buttons in bar order; the fourth and fifth both report 3.
    const std::vector<int> sections { 1, 2, 3, 4, 3, 5, 6, 7, 8, 9, 10, 11 };   // "LPF" and "VCA" both 3
    auto all = sections;
    // The seven action buttons report these ids after all sections because they are clicked after
    // them.
    all.insert (all.end(), { 99, 75, 73, 77, 701, 71, 969 });
    EXPECT_EQ (everything.ids, all);
    EXPECT_EQ (sectionsOnly.ids, sections);

    EXPECT_EQ (bar.getSectionButton (4)->getCaption(), "VCA");
    EXPECT_TRUE (bar.isActionButton (bar.getActionButton (6)));
    EXPECT_FALSE (bar.isActionButton (bar.getSectionButton (0)));
    EXPECT_TRUE (bar.isSectionButton (bar.getSectionButton (11)));
}

TEST_F (AppBarTest, RowsSitWhereTheMainComponentAndThePageExpectThem)
{
    // The channel label starts at x 330, 8 px right of the 322 px action row.
    EXPECT_EQ (bar.actionRowWidth, 322);
    EXPECT_EQ (bar.getChannelLabel().getBounds(), juce::Rectangle<int> (330, 4, 56, 15));
    EXPECT_EQ (bar.getActionButton (6)->getBounds(), juce::Rectangle<int> (276, 3, 46, 16));
    EXPECT_EQ (bar.getSectionButton (11)->getBounds(), juce::Rectangle<int> (649, 32, 59, 16));
    EXPECT_EQ (bar.getActionButton (bar.sendPosition)->getCaption(), "SEND");
    EXPECT_EQ (bar.getActionButton (bar.filePosition)->getCaption(), "FILE");
    EXPECT_EQ (bar.getActionButton (bar.editPosition)->getCaption(), "EDIT");

    // The window-control strip is built but nothing shows it.
    EXPECT_FALSE (bar.getWindowStrip().isVisible());
    // The window strip ends 6 px short of the bar's right edge: 60 - 54 = 6.
    EXPECT_EQ (bar.getWindowStrip().getBounds(), juce::Rectangle<int> (bar.getWidth() - 60, 4, 54, 22));

    AppBar fresh (&rig.model());
    EXPECT_EQ (fresh.getBounds().getWidth(), 1024);
    EXPECT_EQ (fresh.getBounds().getHeight(), 54);
    EXPECT_EQ (fresh.getWindowStrip().getX(), 1024 - 60);
}

TEST_F (AppBarTest, DraggingOverTheBackgroundBroadcastsCode123OnEveryStepAndChangesNothingOnScreen)
{
    ChangeCounter counter (bar);
    // The mouse is moved there and the loop pumped before the first snapshot, so a hover change
    // cannot differ between the two pictures.
    mouseMove (bar, at (800.0f, 10.0f));   // no button is hovered from here on
    pump (40);
    const auto before = snapshot (strip);

    drag (bar, at (800.0f, 10.0f), at (950.0f, 20.0f), 5);
    pump (40);

    // One broadcast per drag step: five steps, five callbacks, each with code 123, while the press
    // and drag positions record the drag's first and last points.
    EXPECT_EQ (counter.count, 5);
    EXPECT_EQ (bar.changeCode, 123);
    EXPECT_EQ (bar.getPressPosition(), juce::Point<int> (800, 10));
    EXPECT_EQ (bar.getDragPosition(), juce::Point<int> (950, 20));

    const auto after = snapshot (strip);
    // Every pixel must match: the drag may broadcast but must leave nothing changed on screen.
    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
            ASSERT_EQ (after.getPixelAt (x, y), before.getPixelAt (x, y)) << x << ", " << y;
}

TEST_F (AppBarTest, TheChannelLabelShowsTheChannelAndBroadcastsItsClicks)
{
    EXPECT_EQ (bar.getChannelLabel().getText(), "Chan: 1");
    bar.showChannel (12);
    EXPECT_EQ (bar.getChannelLabel().getText(), "Chan: 12");

    ChangeCounter counter (bar.getChannelLabel());
    click (bar.getChannelLabel(), centreOf (bar.getChannelLabel()));
    // pumpUntil lets the message loop deliver the label's broadcast before counting.
    EXPECT_TRUE (pumpUntil ([&] { return counter.count == 1; }));
}

TEST_F (AppBarTest, TheMenuButtonBroadcastsCode128OnEveryReleaseOverIt)
{
    auto& button = strip.menuButton;
    ChangeCounter counter (button);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (6, 4, 36, 36));

    click (button, centreOf (button));
    EXPECT_TRUE (pumpUntil ([&] { return counter.count == 1; }));
    EXPECT_EQ (button.changeCode, 128);

    // A right click also counts as a release over the button.
    rightClick (button, centreOf (button));
    EXPECT_TRUE (pumpUntil ([&] { return counter.count == 2; }));

    // Let go away from it: no release over it.
    mouseDown (button, centreOf (button));
    // (200, 20) lies outside the 36 px button, so this release does not broadcast.
    mouseUp (button, at (200.0f, 20.0f));
    pump (60);
    EXPECT_EQ (counter.count, 2);
}

TEST_F (AppBarTest, SnapshotOfTheTopStrip)
{
    // Selects program index 4 * 99 + 2; the display below is given the matching pair 4 and 2.
    rig.model().selectProgram (4 * 99 + 2, false, false);
    const auto program = rig.model().getEditBuffer();
    const auto* bytes = static_cast<const juce::uint8*> (program.getData());
    // The program name is read from 16 bytes at offset 402 of the edit buffer; byte 426 gives the
    // category and byte 424 the split value.
    const auto name = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 402), 16);

    strip.display.showProgram (4, 2, bytes[426], name, ParDes::categoryName (bytes[426]), "NOR", {});
    auto& split = *strip.abMode.getControls()[0];
    strip.abMode.showParameterValue (split, bytes[424]);
    bar.showChannel (1);

    // Saves the same strip at scale 1 and at double scale.
    saveSnapshot (strip, "app_bar");
    saveSnapshot (strip, "app_bar_x2", 2.0f);
}
