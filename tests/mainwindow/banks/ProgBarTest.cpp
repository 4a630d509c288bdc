/*
 * Checks ProgBar, the progress overlay: its layout for a given window size, how setProgress turns
 * a value into a fill width and label text, and the static text naming a bank and program. It also
 * checks that its CANCEL button, id 999, reaches a listener once the bar is on screen.
 */
#include "ProgBar.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

namespace
{
struct CancelListener : public qmsbutChangeListener
{
    // Records the id of each button that is clicked, in order.
    void qmsbutClicked (QmsBut* sender) override { ids.push_back (sender->id); }
    std::vector<int> ids;
};
}

TEST (ProgBar, CentresItsBoxAndCoversTheWindow)
{
    // The bar covers the whole 1200 by 730 area; the first argument does not show in value, which
    // stays 0.
    ProgBar bar (12345, 1200, 730);

    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 0, 1200, 730));
    EXPECT_EQ (bar.track->getBounds(), juce::Rectangle<int> (400, 345, 384, 24));
    // The fill starts at the track's origin with zero width.
    EXPECT_EQ (bar.fill->getBounds(), juce::Rectangle<int> (400, 345, 0, 24));
    EXPECT_EQ (bar.label->getBounds(), juce::Rectangle<int> (400, 385, 88, 24));
    EXPECT_EQ (bar.cancelButton->getBounds(), juce::Rectangle<int> (719, 385, 60, 24));
    EXPECT_EQ (bar.cancelButton->id, 999);
    EXPECT_EQ (bar.cancelButton->getCaption(), "CANCEL");
    EXPECT_EQ (bar.label->getText(), "-");
    EXPECT_EQ (bar.value, 0);
}

TEST (ProgBar, TheFillGrowsThreePixelsPerProgramAndClampsToItsRange)
{
    ProgBar bar (0, 1200, 730);

    // The fill grows 3 pixels per value: 98 gives 294 and 127 gives 381, the most. 200 clamps to
    // 381 and -5 to 0, while the text is shown as passed.
    const std::tuple<int, const char*, int> cases[] {
        { 0, "U2:1", 0 }, { 98, "U2:99", 294 }, { 127, "F1:1", 381 }, { 200, "F1:2", 381 }, { -5, "F4:99", 0 },
    };

    for (const auto& [value, text, width] : cases)
    {
        bar.setProgress (value, text);
        EXPECT_EQ (bar.fill->getWidth(), width) << value;
        EXPECT_EQ (bar.fill->getHeight(), 24);
        EXPECT_EQ (bar.label->getText(), text);
        EXPECT_EQ (bar.text, text);
    }
}

TEST (ProgBar, ProgressTextsNameUserAndFactoryBanks)
{
    // Bank indexes 0 to 3 are U1 to U4 and 4 to 7 are F1 to F4; programs show one-based.
    EXPECT_EQ (ProgBar::transferProgressText (0, 0), "U1:1");
    EXPECT_EQ (ProgBar::transferProgressText (1, 98), "U2:99");
    EXPECT_EQ (ProgBar::transferProgressText (4, 0), "F1:1");
    EXPECT_EQ (ProgBar::transferProgressText (7, 98), "F4:99");
}

TEST (ProgBar, CancelReachesItsListener)
{
    juce::Component host;
    host.setSize (800, 400);
    ProgBar bar (0, 800, 400);
    host.addAndMakeVisible (bar);
    CancelListener listener;
    bar.cancelButton->addListener (&listener);
    WindowTest::OnScreen window (host);

    // The click lands inside the 60 by 24 button.
    WindowTest::click (*bar.cancelButton, { 30, 12 });
    EXPECT_EQ (listener.ids, (std::vector<int> { 999 }));
}
