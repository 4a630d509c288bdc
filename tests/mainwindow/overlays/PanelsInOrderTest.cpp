#include "../banks/BankRig.h"

#include "BareSpot.h"
#include "Global_Container.h"
#include "MIDI_Setup.h"
#include "MIDI_scan.h"

#include <functional>

// The panels of the MIDI page answer in the order they lie: the one on top
// takes Return and Escape, a page opened is never under another, and the
// connection help closes as its last line says, by a click outside its text.
namespace
{
struct MidiPageRig : BankRig
{
    MidiPageRig()
    {
        open();
        settleScreen();
        screen->peer().grabFocus();
        WindowTest::pumpUntil ([this] { return screen->peer().isFocused(); }, 2000);
        openMidiPage();
    }

    MIDI_Setup& midiPage() const { return *main().midiSetupPage; }

    void openGlobals()
    {
        click (midiPage().globalsButton);
        ASSERT_TRUE (WindowTest::pumpUntil ([this] { return midiPage().getGlobalsPage() != nullptr; }));
    }

    // The connection check's help, as its link shows it.
    MIDI_scan& showConnectionHelp()
    {
        main().showScanPanel (true);
        main().scanPanel->showHelp();
        WindowTest::pump (30);
        return *main().scanPanel;
    }
};
}

TEST (PanelsInOrder, ReturnOrEscapeWhileTheGlobalsPageShowsCloseItAloneWhoeverHasTheKeys)
{
    for (const auto key : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
    {
        for (const bool pageClickedLast : { false, true })
        {
            SCOPED_TRACE (juce::String (key == juce::KeyPress::returnKey ? "Return" : "Escape")
                          + (pageClickedLast ? ", the MIDI page clicked last" : ", the globals page just opened"));
            MidiPageRig rig;
            ASSERT_NO_FATAL_FAILURE (rig.openGlobals());

            auto& page = rig.midiPage();
            juce::Component* hasKeys = rig.main().midiSetupPage->getGlobalsPage();

            if (pageClickedLast)
            {
                WindowTest::click (page, bareSpotOf (page));
                hasKeys = &page;
            }

            ASSERT_TRUE (WindowTest::pumpUntil ([&] { return hasKeys->hasKeyboardFocus (true); }));
            EXPECT_TRUE (WindowTest::keyPress (*hasKeys, juce::KeyPress (key)));

            const auto globalsClosed = [&] { return rig.main().midiSetupPage == nullptr || ! rig.midiPage().isGlobalsPageShown(); };
            EXPECT_TRUE (WindowTest::pumpUntil (globalsClosed));
            WindowTest::pump (200);
            ASSERT_NE (rig.main().midiSetupPage, nullptr) << "the MIDI page stays";
            EXPECT_TRUE (rig.main().midiPageShown);
            EXPECT_EQ (rig.midiPage().getGlobalsPage(), nullptr);

            // The next one answers the MIDI page: OK.
            WindowTest::keyPress (rig.midiPage(), juce::KeyPress (key));
            EXPECT_TRUE (WindowTest::pumpUntil ([&] { return rig.main().midiSetupPage == nullptr; }));
        }
    }
}

TEST (PanelsInOrder, AClickOutsideTheConnectionHelpsTextClosesItGlobalsOpensAbove)
{
    const struct
    {
        const char* where;
        std::function<void (MidiPageRig&)> click;
        bool helpStays;
    } cases[] {
        { "on its text", [] (MidiPageRig& rig) {
              auto& text = rig.main().scanPanel->helpView;
              WindowTest::click (text, text.getLocalBounds().getCentre().toFloat());
          }, true },
        { "on its panel beside the text", [] (MidiPageRig& rig) {
              auto& panel = *rig.main().scanPanel;
              WindowTest::click (panel, { 5.0f, 5.0f });
          }, false },
        { "on the MIDI page", [] (MidiPageRig& rig) { WindowTest::click (rig.midiPage(), { 20.0f, 150.0f }); }, false },
        { "on GLOBALS", [] (MidiPageRig& rig) { rig.click (rig.midiPage().globalsButton); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        MidiPageRig rig;
        auto& help = rig.showConnectionHelp();
        ASSERT_TRUE (help.helpShown);
        ASSERT_TRUE (help.isShowing());

        c.click (rig);

        if (c.helpStays)
        {
            WindowTest::pump (100);
            EXPECT_NE (rig.main().scanPanel, nullptr);
        }
        else
        {
            EXPECT_TRUE (WindowTest::pumpUntil ([&] { return rig.main().scanPanel == nullptr; }));
        }
    }

    // GLOBALS both closed the help and opened its page: nothing lies over it.
    MidiPageRig rig;
    rig.showConnectionHelp();
    rig.click (rig.midiPage().globalsButton);
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.main().scanPanel == nullptr && rig.midiPage().isGlobalsPageShown(); }));
    WindowTest::saveSnapshot (*rig.editor, "midi-page-globals-after-connection-help");
}
