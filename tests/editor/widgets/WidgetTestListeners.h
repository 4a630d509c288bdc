#pragma once

#include "GridListener.h"
#include "QmsBut.h"
#include "QmsGrid.h"
#include "WinMovCan.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// What the kit's widgets told their listeners, in order. Each recorder
// writes "<its name>:<code or id>" into a shared log, so a test sees both
// which listener heard what and in which order.
namespace WidgetTestListeners
{
using Log = std::vector<juce::String>;

struct ButtonListener : public qmsbutChangeListener
{
    ButtonListener (Log& l, juce::String n) : log (l), name (std::move (n)) {}
    void qmsbutClicked (QmsBut* sender) override { log.push_back (name + ":" + juce::String (sender->id)); }
    Log& log;
    juce::String name;
};

// Also keeps the grid's fields at each notification.
struct GridRecorder : public GridListener
{
    struct Report { int code, program, bank; };

    void gridChanged (QmsGrid* sender) override
    {
        reports.push_back ({ sender->changeCode, sender->selectedProgram, sender->selectedBank });
    }

    std::vector<int> codes() const
    {
        std::vector<int> result;
        for (const auto& report : reports)
            result.push_back (report.code);
        return result;
    }

    std::vector<Report> reports;
};

struct ToolListener : public winToolListener
{
    void winToolClicked (WinMovCan*, int code) override { codes.push_back (code); }
    std::vector<int> codes;
};

// Counts change messages; the test delivers pending ones at once with
// broadcaster.dispatchPendingMessages(), so nothing waits on a timer.
struct ChangeCounter : public juce::ChangeListener
{
    explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
    ~ChangeCounter() override { broadcaster.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    // Delivers what is pending and returns the count so far.
    int delivered()
    {
        broadcaster.dispatchPendingMessages();
        return count;
    }

    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};
}
