#include "BankComp.h"
#include "MidiTestRig.h"
#include "ProgBar.h"
#include "WindowTest.h"
#include "WriteSnd.h"

#include <gtest/gtest.h>

// Snapshots of the bank panel, the progress panel and the write dialog on
// their own, on the model's factory data, for a person to look at.
TEST (BankSnapshots, PanelProgressAndWriteDialogOnTheirOwn)
{
    MidiTestRig rig { false };
    juce::Component host;
    host.setSize (1200, 730);
    WindowTest::OnScreen window (host);

    {
        BankComp panel (rig.model.get());
        host.addAndMakeVisible (panel);
        panel.layout (0, 1200, 656);
        panel.grid->setSelectedRow (2);
        WindowTest::saveSnapshot (panel, "bank_panel_user_standalone");

        panel.grid->fillRows (0, 5);
        WindowTest::saveSnapshot (panel, "bank_panel_factory_standalone");

        panel.grid->fillRows (1, 3);
        WindowTest::saveSnapshot (panel, "bank_panel_category_standalone");
    }

    {
        ProgBar bar (0, 1200, 730);
        host.addAndMakeVisible (bar);
        bar.setProgress (41, ProgBar::transferProgressText (1, 41));
        WindowTest::saveSnapshot (bar, "bank_progress_standalone");
    }

    {
        WriteSnd dialog (rig.model.get(), 0, 2, "Basic Program   ", 0);
        host.addAndMakeVisible (dialog);
        dialog.grid->setSelectedRow (2);
        dialog.layout (0, 1200, 676);
        WindowTest::saveSnapshot (dialog, "bank_write_dialog_standalone");
    }
}
