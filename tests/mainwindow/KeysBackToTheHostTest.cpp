#include "EditorRig.h"

#include "BareSpot.h"
#include "KeyOverlay.h"
#include "KeyPlayClass.h"
#include "PianoKey.h"
#include "PianoPad.h"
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
