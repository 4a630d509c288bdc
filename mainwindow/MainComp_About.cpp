/*
 * Shows and hides the About overlay. Showing builds it once, covering the whole window, always on
 * top and modal, with this component listening for its change message. Hiding also closes the
 * connection check if one is shown.
 */
#include "MainComp.h"

#include "AboutPanel.h"
#include "VarnixAudioProcessor.h"

void MainComp::showAbout (bool show)
{
    aboutShown = show;

    if (! show && model().connectionCheckShown)
    {
        model().connectionCheckShown = false;
        showScanPanel (false);
    }

    if (show)
    {
        // A second show keeps the panel that is already built.
        if (aboutPanel != nullptr)
            return;

        aboutPanel = std::make_unique<AboutPanel> (getWidth());
        aboutPanel->setBounds (getLocalBounds());
        addAndMakeVisible (*aboutPanel);
        aboutPanel->setAlwaysOnTop (true);
        aboutPanel->toFront (false);
        aboutPanel->addChangeListener (this);
        aboutPanel->enterModalState (true);
    }
    else if (aboutPanel != nullptr)
    {
        aboutPanel->setVisible (false);
        aboutPanel->exitModalState (0);
        aboutPanel.reset();
    }
}
