#pragma once

#include "LibButListener.h"
#include "WidgetListenerArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What each librarian button stands for (the id it reports).
enum LibButId
{
    libButNo = 1200,            // NO of the text-input dialog
    libButOk = 1201,            // OK or YES of a dialog; DONE of both panels
    libButCancel = 1202,
    libButRename = 1203,
    libButDelete = 1204,
    libButClearAll = 1205,
    libButApply = 1206,         // the preset-bank panel's, never shown
    libButAddCurrent = 1207,
    libButSave = 1209,
    libButLoadPreset = 1211,
    libButLibraryTab = 1217,
    libButPresetBankTab = 1218,
    libButSetCurrent = 1316,
    libButLoadLibrary = 1319
};

// The librarian's push button: a caption on a pre-cut face, reporting a press
// (one message after the mouse went down, whether or not it has been let go),
// enter and exit to its listeners, last added first. It has
// no hover, pressed or disabled look; the owner sets its help text.
class LibBut : public juce::Component
{
public:
    static constexpr int width = 100, height = 34;

    LibBut (const juce::String& caption, int id, float fontHeight);
    ~LibBut() override;

    // Under the button's lock; a listener already present is not added again.
    void addListener (LibButListener* listener);

    // Calls libButClicked on every listener, as a press does.
    void notifyClicked();

    // At (x, y), 100 x 34, repainted.
    void setPosition (int x, int y);

    const juce::String& getCaption() const noexcept { return caption; }
    void setCaption (const juce::String& newCaption);
    int getId() const noexcept { return id; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

    juce::String helpText;

private:
    WidgetListenerArray<LibButListener> listeners;
    juce::String caption;
    int id;
    float fontHeight;
    juce::Image body, edge;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibBut)
};
