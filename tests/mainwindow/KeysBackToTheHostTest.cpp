#include "EditorRig.h"

#include "BareSpot.h"
#include "KeyOverlay.h"
#include "KeyPlayClass.h"
#include "PianoKey.h"
#include "PianoPad.h"
#include "RealInput.h"
#include "WheelCnt.h"

#include <functional>

// Once the note label has had the computer keyboard, a click on any other
// component of the plug-in gives the keys back to the host (Space reaches its
// transport again, letters play nothing); a click on the label or on the
// keyboard panel's piano keeps them with the label.

TEST (KeysBackToTheHost, AClickElsewhereTakesTheKeysFromTheNoteLabelThePianoLeavesThem)
{
    EditorRig rig;
    auto& editor = rig.open();
    editor.setSize (1200, 710 + 172);   // the whole keyboard panel in view
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.keyboard().getBottom() <= rig.main().getHeight(); }));
    rig.settleScreen();
    rig.screen->peer().grabFocus();
    WindowTest::pumpUntil ([&] { return rig.screen->peer().isFocused(); }, 2000);

    auto& label = *rig.keyboard().noteLabel;
    label.isKeyDown = [] (int) { return false; };

    const struct
    {
        const char* what;
        std::function<void()> click;
        bool labelKeepsTheKeys;
    } clicks[] {
        { "a knob", [&] {
              auto* knob = rig.firstShown (QmsContStyle::knob);
              ASSERT_NE (knob, nullptr) << "no knob on screen";
              WindowTest::click (*knob, { 20.0f, 20.0f });
          }, false },
        { "the page around the sections", [&] { WindowTest::click (rig.page(), bareSpotOf (rig.page())); }, false },
        { "a section", [&] { auto& s = rig.section (1); WindowTest::click (s, bareSpotOf (s)); }, false },
        { "the modulation wheel", [&] { auto& w = *rig.keyboard().modWheel; WindowTest::click (w, w.getLocalBounds().getCentre().toFloat()); }, false },
        { "a piano key", [&] {
              auto& key = *rig.keyboard().piano->keys[0];
              WindowTest::click (*rig.keyboard().piano->overlay,
                                 { (float) key.getBounds().getCentreX(), (float) key.getHeight() * 0.8f });
          }, true },
        { "the note label again", [&] { WindowTest::click (label, { 20.0f, 5.0f }); }, true },
    };

    for (const auto& c : clicks)
    {
        SCOPED_TRACE (c.what);
        WindowTest::click (label, { 20.0f, 5.0f });
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return label.hasKeyboardFocus (false); }));

        c.click();
        WindowTest::pump (30);
        rig.forgetSent();

        EXPECT_EQ (label.hasKeyboardFocus (false), c.labelKeepsTheKeys);
        EXPECT_EQ (rig.screen->peer().handleKeyPress (juce::KeyPress (' ')), c.labelKeepsTheKeys)
            << "Space reaches the host unless the label kept the keys";

        if (! c.labelKeepsTheKeys)
        {
            EXPECT_FALSE (rig.screen->peer().handleKeyPress (juce::KeyPress ('z'))) << "so do letters";
            EXPECT_TRUE (rig.sent().empty()) << "and nothing plays";
            EXPECT_FALSE (label.getWantsKeyboardFocus()) << "the window's next activation does not hand them back";
        }
    }
}

namespace
{
// The keys that reach the window's top level with no component of the
// plug-in having used them: what the host gets.
struct KeysForTheHost : juce::KeyListener
{
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        heard.add (key.getTextCharacter());
        return false;
    }

    juce::Array<juce::juce_wchar> heard;
};
}

// The same through the display's own mouse and keyboard: clicks and keys as
// a user makes them, which the X server sends to the window.
TEST (KeysBackToTheHost, WithTheDisplaysOwnMouseAndKeysSpaceReachesTheHostAfterAKnobTheLabelAfterThePiano)
{
    RealInput input;

    if (! input.isAvailable())
        GTEST_SKIP() << "no X display with the XTest extension";

    KeysForTheHost host;   // outlives the window
    EditorRig rig;
    auto& editor = rig.open();
    editor.setSize (1200, 710 + 172);   // the whole keyboard panel in view
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.keyboard().getBottom() <= rig.main().getHeight(); }));
    rig.settleScreen();
    input.giveFocusTo (editor);
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.screen->peer().isFocused(); }));

    editor.addKeyListener (&host);
    auto& label = *rig.keyboard().noteLabel;

    const struct
    {
        const char* what;
        std::function<std::pair<juce::Component*, juce::Point<float>>()> spot;
        bool labelKeepsTheKeys;
    } clicks[] {
        { "a knob", [&] { return std::pair (static_cast<juce::Component*> (rig.firstShown (QmsContStyle::knob)),
                                            juce::Point<float> (20.0f, 20.0f)); }, false },
        { "a piano key", [&] {
              auto& key = *rig.keyboard().piano->keys[0];
              return std::pair (static_cast<juce::Component*> (rig.keyboard().piano->overlay.get()),
                                juce::Point<float> ((float) key.getBounds().getCentreX(), (float) key.getHeight() * 0.8f));
          }, true },
    };

    for (const auto& c : clicks)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (input.click (label, { 20.0f, 5.0f }));
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return label.hasKeyboardFocus (false); }));

        const auto [component, at] = c.spot();
        ASSERT_NE (component, nullptr) << "not on screen";
        ASSERT_TRUE (input.click (*component, at));
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return input.handled(); }));
        rig.forgetSent();
        host.heard.clear();
        EXPECT_EQ (label.hasKeyboardFocus (false), c.labelKeepsTheKeys);

        // Each key has been let go, and has reached the host or the label, before the next is pressed.
        for (const auto key : { ' ', 'z' })
        {
            SCOPED_TRACE (juce::String::charToString (key));
            input.typeKey ((unsigned long) key);
            ASSERT_TRUE (WindowTest::pumpUntil ([&] {
                return (host.heard.contains (key) || ! rig.sent().empty()) && ! juce::KeyPress::isKeyCurrentlyDown (key);
            }));
            EXPECT_EQ (host.heard.contains (key), ! c.labelKeepsTheKeys) << "the key reaches the host unless the label kept it";
            EXPECT_EQ (rig.sent().empty(), ! c.labelKeepsTheKeys) << "the label plays; the host's keys play nothing";
            rig.forgetSent();
        }
    }
}
