/*
 * Checks where several small label, switch and button widgets take clicks, when they broadcast,
 * and when they ask for repaints. OnHost places each widget on a 400 × 200 host, and the window is
 * opened only once the widget has been placed. ChangeCounter counts the broadcasts that are
 * actually delivered.
 */
#include "Check_But.h"
#include "QmBut.h"
#include "QmsLabel.h"
#include "RepaintRecorder.h"
#include "SimpleLabel.h"
#include "SwitchLED.h"
#include "WidgetTestListeners.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

using WidgetTestListeners::ChangeCounter;

namespace
{
// One widget at (20, 20) on a host shown in a window, so releases outside it land on the host.
template <typename Widget>
struct OnHost
{
    // The arguments go to the widget's constructor, so bounds checked before place are the ones
    // the widget gave itself.
    template <typename... Args>
    explicit OnHost (Args&&... args) : widget (std::forward<Args> (args)...)
    {
        host.setSize (400, 200);
        host.addAndMakeVisible (widget);
    }

    void place (int width, int height) { widget.setBounds (20, 20, width, height); }

    juce::Component host;
    Widget widget;
    // The window is held by pointer so that show can come after place; it is declared last, so it
    // is destroyed before the widget and the host.
    std::unique_ptr<WindowTest::OnScreen> window;

    void show() { window = std::make_unique<WindowTest::OnScreen> (host); }
};
}

TEST (SwitchLED, TogglesAtX19ButNotAtX20)
{
    OnHost<SwitchLED> s ("Use Loaded Data", 13.0f);
    // The constructor's own bounds, checked before place moves the widget to (20, 20).
    EXPECT_EQ (s.widget.getBounds(), juce::Rectangle<int> (54, 21, 100, 15));
    s.place (150, 15);
    s.show();
    ChangeCounter changes (s.widget);

    // x 20 neither toggles nor broadcasts.
    WindowTest::click (s.widget, { 20, 7 });
    EXPECT_FALSE (s.widget.on);
    EXPECT_EQ (changes.delivered(), 0);

    WindowTest::click (s.widget, { 19, 7 });
    EXPECT_TRUE (s.widget.on);
    EXPECT_EQ (changes.delivered(), 1);

    // A click at x 0 toggles back off and delivers the second broadcast.
    WindowTest::click (s.widget, { 0, 7 });
    EXPECT_FALSE (s.widget.on);
    EXPECT_EQ (changes.delivered(), 2);
}

TEST (QmsLabel, AClickInsideBroadcastsButNotOnItsFirstColumn)
{
    OnHost<QmsLabel> l;
    l.widget.setup ("Chan: ", "Arial", 13.0f);
    l.place (60, 18);
    l.show();
    ChangeCounter changes (l.widget);

    // x 0 broadcasts nothing, while x 1 inside the same label does.
    WindowTest::click (l.widget, { 0, 9 });
    EXPECT_EQ (changes.delivered(), 0);

    WindowTest::click (l.widget, { 1, 9 });
    EXPECT_EQ (changes.delivered(), 1);
}

TEST (QmsLabel, SettingTheShownTextCausesNoRepaint)
{
    QmsLabel label;
    label.setup ("ON LINE", "Arial", 13.0f);
    label.setBounds (0, 0, 80, 18);
    label.setVisible (true);
    // The recorder is installed after setup and layout, so only repaints asked for from here on
    // are recorded.
    auto& repaints = RepaintRecorder::install (label);

    // Setting the text the label already shows records no area; a different text records exactly
    // one.
    label.setText ("ON LINE");
    EXPECT_TRUE (repaints.areas.isEmpty());

    label.setText ("OFF LINE");
    EXPECT_EQ (repaints.areas.size(), 1);
    EXPECT_EQ (label.getText(), "OFF LINE");
}

TEST (SimpleLabel, CountsBelowOneShowNothing)
{
    SimpleLabel label (13.0f, juce::Colour (0xff202020), juce::Font::plain, juce::Justification::centredLeft);
    // Bounds the constructor gives, with no setBounds call.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 0, 100, 20));

    // Zero and negative counts both give an empty text.
    const std::pair<int, const char*> cases[] { { 0, "" }, { -3, "" }, { 1, "1" }, { 12, "12" } };

    for (const auto& [count, text] : cases)
    {
        label.setCount (count);
        EXPECT_EQ (label.getText(), text) << count;
    }
}

TEST (Check_But, EveryPressTogglesAndBroadcastsTheReleaseNever)
{
    OnHost<Check_But> c;
    c.widget.setup ("Send program changes", 14.0f);
    // The bounds setup gives, before place moves the widget.
    EXPECT_EQ (c.widget.getBounds(), juce::Rectangle<int> (20, 195, 300, 15));
    c.place (300, 15);
    c.show();
    ChangeCounter changes (c.widget);

    // The press alone toggles the tick and broadcasts.
    WindowTest::mouseDown (c.widget, { 10, 7 });
    EXPECT_TRUE (c.widget.ticked);
    EXPECT_TRUE (c.widget.isPressed());
    EXPECT_EQ (changes.delivered(), 1);

    // The release clears the pressed state but adds no broadcast.
    WindowTest::mouseUp (c.widget, { 10, 7 });
    EXPECT_FALSE (c.widget.isPressed());
    EXPECT_EQ (changes.delivered(), 1);

    WindowTest::click (c.widget, { 10, 7 });
    EXPECT_FALSE (c.widget.ticked);
    EXPECT_EQ (changes.delivered(), 2);

    // Ticking by code changes the state silently.
    c.widget.setTicked (true);
    EXPECT_TRUE (c.widget.ticked);
    EXPECT_EQ (changes.delivered(), 2) << "setTicked broadcasts nothing";
}

TEST (QmBut, BroadcastsOnlyForAReleaseInside)
{
    OnHost<QmBut> b ("Bass", 3);
    b.widget.applyStyle();
    EXPECT_EQ (b.widget.getBounds(), juce::Rectangle<int> (0, 0, 100, 18));
    // applyStyle sets a 12 px font and a 100 × 18 size.
    EXPECT_EQ (b.widget.fontHeight, 12.0f);
    b.place (100, 18);
    b.show();
    ChangeCounter changes (b.widget);

    WindowTest::mouseDown (b.widget, { 50, 9 });
    EXPECT_TRUE (b.widget.isPressed());
    // y 40 is below the 18 px button: the pressed state still clears, but nothing is broadcast.
    WindowTest::mouseUp (b.widget, { 50, 40 });
    EXPECT_FALSE (b.widget.isPressed());
    EXPECT_EQ (changes.delivered(), 0);

    // (99, 17) is the bottom-right pixel inside 100 × 18, so it still counts as inside.
    WindowTest::click (b.widget, { 99, 17 });
    EXPECT_EQ (changes.delivered(), 1);
    EXPECT_EQ (b.widget.id, 3);
}

TEST (QmBut, HoverFollowsTheMouse)
{
    OnHost<QmBut> b ("Lead", 4);
    b.widget.applyStyle();
    b.place (100, 18);
    b.show();

    WindowTest::mouseMove (b.widget, { 50, 9 });
    EXPECT_TRUE (b.widget.isHovering());
    // y 60 is outside the button, so hovering ends.
    WindowTest::mouseMove (b.widget, { 50, 60 });
    EXPECT_FALSE (b.widget.isHovering());
}
