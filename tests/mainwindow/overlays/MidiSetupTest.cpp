/*
 * Tests the MIDI setup page on its own, laid over the fixture's backdrop. The tests check which
 * clicks open the port menus, which codes and values the page reports to its change listener, how
 * the SysEx size menu and the globals page behave, and where layout puts each child. openPage
 * fills the page from the model's port controller in a set order: refresh the names, hand over the
 * lists, set the chosen items and open flags, then lay out and pump. Each report is captured as a
 * (changeCode, changeValue) point, and reported() waits for the latest one.
 */
#include "MidiPageFixture.h"

#include "MIDI_Setup.h"

using namespace WindowTest;

namespace
{
// Added as a second loopback input, it comes third in the input menu, after NONE and the synth's
// port, so it has id 3.
constexpr const char* secondInput = "Studio Hub Out";
}

// The MIDI setup page laid out over the main window's area, filled as the
// main window fills it from the port controller.
class MidiSetupTest : public MidiPageFixture
{
protected:
    // The page is read when the notification is handled, so each received point holds the code and
    // value the page held at that moment.
    MidiSetupTest()
    {
        reports.read = [this] { return juce::Point<int> { page->changeCode, page->changeValue }; };
    }

    // Destroys the page in the body, while reports and the fixture's backdrop still exist for it
    // to detach from.
    ~MidiSetupTest() override
    {
        page.reset();
    }

    MIDI_Setup& openPage()
    {
        auto& ports = *model().ports;
        ports.refreshInputNames();
        ports.refreshOutputNames();

        page = std::make_unique<MIDI_Setup> (model());
        backdrop.addChildComponent (*page);
        page->addChangeListener (&reports);
        page->setDeviceLists (ports.inputNames, ports.outputNames);
        // Item 0 of each list is NONE, so an open port at index 0 becomes chosen item 1 and a
        // closed port becomes 0.
        page->chosenInput = ports.isInputOpen() ? ports.inputIndex + 1 : 0;
        page->chosenOutput = ports.isOutputOpen() ? ports.outputIndex + 1 : 0;
        page->inputOpen = ports.isInputOpen();
        page->outputOpen = ports.isOutputOpen();
        page->setAlwaysOnTop (true);
        // Lays the page over the whole main area; LayoutPlacesTheChildrenAndShowsThePage expects
        // bounds (0, 0, mainWidth, mainHeight) and a visible page.
        page->layout (mainWidth, mainHeight);
        pump();
        return *page;
    }

    // Only the most recent report counts: an earlier report with the same code but an older value
    // does not satisfy the wait.
    bool reported (int code, int value)
    {
        return pumpUntil ([&] { return ! reports.received.empty() && reports.received.back() == juce::Point<int> { code, value }; });
    }

    static juce::Point<float> centreOf (const juce::Component& c)
    {
        return c.getBounds().getCentre().toFloat();
    }

    Reports reports;
    std::unique_ptr<MIDI_Setup> page;
};

TEST_F (MidiSetupTest, PressesOpenThePortMenusOnlyInsideTheLines)
{
    auto& p = openPage();

    struct Case { float x, y; const char* menuFirstDevice; };
    // Corners and centre of each line: the input line covers x 61 to 349, y 81 to 103, and the
    // output line y 131 to 153. A point one pixel past any edge, or in the gap between the lines,
    // must open no menu.
    const Case cases[] {
        { 61, 81, "Prophet 12 Out" }, { 349, 103, "Prophet 12 Out" }, { 200, 92, "Prophet 12 Out" },
        { 61, 131, "Prophet 12 In" }, { 349, 153, "Prophet 12 In" },
        { 60, 90, nullptr }, { 350, 90, nullptr }, { 200, 104, nullptr }, { 200, 117, nullptr },
        { 200, 130, nullptr }, { 60, 140, nullptr }, { 350, 140, nullptr }, { 200, 154, nullptr },
    };

    for (const auto& c : cases)
    {
        menus.clear();
        click (p, { c.x, c.y });

        if (c.menuFirstDevice == nullptr)
        {
            EXPECT_TRUE (menus.empty()) << c.x << ", " << c.y;
            continue;
        }

        ASSERT_EQ (menus.size(), 1u) << c.x << ", " << c.y;
        // Each list holds only the synth's port, so a menu has NONE plus one device, with ids 1
        // and 2 (the chosen index plus one).
        EXPECT_EQ (menus[0].texts, juce::StringArray ("NONE", c.menuFirstDevice));
        EXPECT_EQ (menus[0].ids, (std::vector<int> { 1, 2 }));
    }

    EXPECT_EQ (reports.count, 0);   // dismissed menus change nothing
}

TEST_F (MidiSetupTest, ALongPortNameEndsBeforeTheStateLight)
{
    rig.midi.addOutputDevice ("USB MIDI Interface with a Rather Long Device Name 2");
    auto& p = openPage();
    ASSERT_EQ (p.outputNames.size(), 3);

    const auto lineWith = [&p] (int chosen) {
        p.chosenOutput = chosen;
        return snapshot (p);
    };

    // Item 1 is the synth's own short-named port and item 2 the long name added above.
    const auto shortName = lineWith (1), longName = lineWith (2);
    const auto line = MIDI_Setup::outputLineZone();

    // From 4 px before the light to the line's end, both lines look the same;
    // before that the long name (with its ellipsis) is written.
    EXPECT_TRUE (samePixels (shortName, longName, line.withLeft (326)));
    EXPECT_FALSE (samePixels (shortName, longName, line.withLeft (290).withRight (326)));
}

TEST_F (MidiSetupTest, PickingTheSecondInputReports300WithValue2)
{
    rig.midi.addInputDevice (secondInput);
    auto& p = openPage();
    ASSERT_EQ (p.chosenInput, 1);

    // Id 3 picks secondInput; the page stores id minus one, so chosenInput becomes 2 and the
    // report carries value 2.
    answerMenus (3);
    click (p, { 200, 92 });

    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (menus[0].texts, juce::StringArray ("NONE", "Prophet 12 Out", secondInput));
    EXPECT_EQ (menus[0].ids, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ (p.chosenInput, 2);
    ASSERT_TRUE (reported (MIDI_Setup::inputPicked, 2));

    // The main window's answer: the port controller reopens the input on the
    // loopback device that was picked.
    model().selectInputPort (p.changeValue);
    EXPECT_TRUE (rig.midi.isInputOpen (secondInput));
    EXPECT_FALSE (rig.midi.isInputOpen (rig.synth.fromSynth));
    EXPECT_EQ (model().portNames[0], secondInput);
}

TEST_F (MidiSetupTest, OutputPickReports302AndNoneIsItemOne)
{
    auto& p = openPage();

    // Id 1 is NONE, so the output goes to item 0 and the report carries value 0.
    answerMenus (1);
    click (p, { 200, 142 });
    EXPECT_EQ (p.chosenOutput, 0);
    ASSERT_TRUE (reported (MIDI_Setup::outputPicked, 0));
}

TEST_F (MidiSetupTest, WithNoDeviceAClickShowsNoMenu)
{
    auto& p = openPage();
    // With both lists empty, neither line opens a menu and nothing is reported.
    p.setDeviceLists ({}, {});

    click (p, { 200, 92 });
    click (p, { 200, 142 });
    EXPECT_TRUE (menus.empty());
    EXPECT_EQ (reports.count, 0);
}

TEST_F (MidiSetupTest, ButtonsReportTheirCodes)
{
    auto& p = openPage();
    answerMenus (2);
    click (p, { 200, 142 });   // output 1: code 302 with value 1
    ASSERT_TRUE (reported (MIDI_Setup::outputPicked, 1));

    // OK and CHECK keep the value of the last report.
    click (p.okButton, { 37, 8 });
    ASSERT_TRUE (reported (MIDI_Setup::okClicked, 1));
    click (p.checkButton, { 37, 8 });
    ASSERT_TRUE (reported (MIDI_Setup::connectionCheckClicked, 1));

    // The program-change box stays hidden in this design; shown, it reports its state.
    EXPECT_FALSE (p.programChangeBox.isVisible());
    p.programChangeBox.setVisible (true);
    // Each click flips the box; the first reports 1 and the second 0.
    click (p.programChangeBox, { 8, 8 });
    ASSERT_TRUE (reported (MIDI_Setup::programChangeToggled, 1));
    click (p.programChangeBox, { 8, 8 });
    ASSERT_TRUE (reported (MIDI_Setup::programChangeToggled, 0));
}

TEST_F (MidiSetupTest, SysexSizeMenuSetsTheModeAndSendsNoCode)
{
    // Mode 5 is outside the menu's two items; the label still reads "SySex Size" before any pick.
    model().ports->SysexChunkMode = 5;
    auto& p = openPage();
    EXPECT_EQ (p.sysexSizeLabel.getText(), "SySex Size");

    struct Case { int answer; int mode; const char* text; };
    // Answer 1 sets mode 0 and "256", and answer 2 sets mode 1 and "SySex Size". Answer 0 is a
    // dismissed menu and leaves both the mode and the label as the step before set them.
    const Case cases[] { { 1, 0, "256" }, { 0, 0, "256" }, { 2, 1, "SySex Size" }, { 0, 1, "SySex Size" } };

    for (const auto& c : cases)
    {
        menus.clear();
        answerMenus (c.answer);
        click (p.sysexSizeLabel, { 50, 8 });
        // The menu may be recorded only after the click returns, so the test waits for it before
        // reading it.
        ASSERT_TRUE (pumpUntil ([&] { return ! menus.empty(); }));

        EXPECT_EQ (menus[0].texts, juce::StringArray ("256", "SySex Size"));
        EXPECT_EQ (menus[0].ids, (std::vector<int> { 1, 2 }));
        EXPECT_FALSE (menus[0].anyTicked);
        EXPECT_EQ (menus[0].target, &p.sysexSizeLabel);
        EXPECT_EQ (model().ports->SysexChunkMode, c.mode);
        EXPECT_EQ (p.sysexSizeLabel.getText(), c.text);
    }

    // One more pump, so a notification posted late would still show in reports.count.
    pump();
    EXPECT_EQ (reports.count, 0);
}

TEST_F (MidiSetupTest, GlobalsOpensAndClosesThePageWithOneRequest)
{
    auto& p = openPage();
    // Clears the record of sent messages so that only the requests made by opening the globals
    // page are counted.
    rig.forgetSent();

    click (p.globalsButton, { 37, 8 });
    ASSERT_TRUE (p.isGlobalsPageShown());
    auto* globals = p.getGlobalsPage();
    ASSERT_NE (globals, nullptr);
    // Fixed place relative to the page; the roomy window case in the wiring tests expects the same
    // rectangle.
    EXPECT_EQ (globals->getBounds(), juce::Rectangle<int> (38, 285, 750, 350));
    EXPECT_TRUE (globals->isAlwaysOnTop());
    EXPECT_EQ (globals->getNumListeners(), 1);
    // The manual-settings text sits under the globals page, so it is hidden while the page shows
    // and visible again once it closes.
    EXPECT_FALSE (p.glbLabel.isVisible());

    click (p.globalsButton, { 37, 8 });
    EXPECT_FALSE (p.isGlobalsPageShown());
    EXPECT_EQ (p.getGlobalsPage(), nullptr);
    EXPECT_TRUE (p.glbLabel.isVisible());

    rig.settle();
    // Opening asked for the globals once; closing asked for nothing more.
    EXPECT_EQ (rig.synth.getGlobalsRequests(), 1);
    EXPECT_EQ (reports.count, 0);
}

TEST_F (MidiSetupTest, TheCloseMarkClosesTheGlobalsPageFromTheTimer)
{
    auto& p = openPage();
    click (p.globalsButton, { 37, 8 });
    auto* globals = p.getGlobalsPage();
    ASSERT_NE (globals, nullptr);

    // The press only starts the timer: the page is still there when the
    // container's mouse handler returns.
    click (*globals, { (float) globals->getWidth() - 18.0f, 16.0f });
    EXPECT_EQ (p.getGlobalsPage(), globals);

    // The close happens on a later timer tick, so the test pumps until the page is gone.
    ASSERT_TRUE (pumpUntil ([&] { return ! p.isGlobalsPageShown(); }));
    EXPECT_EQ (p.getGlobalsPage(), nullptr);
    EXPECT_TRUE (p.glbLabel.isVisible());
}

TEST_F (MidiSetupTest, LayoutPlacesTheChildrenAndShowsThePage)
{
    auto& p = openPage();
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (0, 0, mainWidth, mainHeight));
    EXPECT_TRUE (p.isVisible());
    // The three buttons share the column at x 690, 40 px apart: CHECK at y 160, GLOBALS at 200, OK
    // at 240.
    EXPECT_EQ (p.okButton.getBounds(), juce::Rectangle<int> (690, 240, 74, 18));
    EXPECT_EQ (p.globalsButton.getBounds(), juce::Rectangle<int> (690, 200, 74, 18));
    EXPECT_EQ (p.checkButton.getBounds(), juce::Rectangle<int> (690, 160, 74, 18));
    EXPECT_EQ (p.statusLabel.getBounds(), juce::Rectangle<int> (40, 30, 400, 14));
    EXPECT_EQ (p.statusLabel.getText(), "------");
    EXPECT_EQ (p.sysexSizeLabel.getBounds(), juce::Rectangle<int> (180, 172, 100, 16));
    EXPECT_EQ (p.glbLabel.getBounds(), juce::Rectangle<int> (50, 310, 730, 160));
    EXPECT_TRUE (p.glbLabel.getText().startsWith ("Prophet 12 Global Settings should be set manually as follows:\n\nMIDI Channel: All\n"));
    EXPECT_EQ (p.inputNames, juce::StringArray ("NONE", "Prophet 12 Out"));
    EXPECT_EQ (p.outputNames, juce::StringArray ("NONE", "Prophet 12 In"));
    EXPECT_TRUE (p.inputOpen && p.outputOpen);
    EXPECT_EQ (p.chosenOutput, 1);
}
