/*
 * Content of the librarian window. Two tab buttons switch between a preset-bank page and a library
 * page. Each page is created the first time it is shown, and when the other tab is chosen it is
 * parked off-screen and hidden, so it keeps its state. Presses in the title strip or on the note
 * player drag the window by the mouse's offset from the press point. DONE on either page asks to
 * close through the close strip's listeners. The help label shows the help text of the button
 * under the mouse.
 */
#include "Lib_Manager_Comp.h"
#include "ArialFont.h"
#include "Lib_Manager_Win.h"
#include "VarnixAudioProcessor.h"

namespace
{
const juce::Colour backgroundColour { 0xff373535 };
const juce::Colour titleStripColour { 0xff0a0a0a };
const juce::Colour titleTextColour { 0xffede9e9 };
const juce::String presetBankTab ("PRESET BANK"), libraryTab ("LIBRARY");
}

Lib_Manager_Comp::Lib_Manager_Comp (VarnixAudioProcessor* p) : processor (p)
{
    // Tab 0 is the preset bank and tab 1 the library; the first-show click and resized rely on
    // this order.
    for (auto [caption, id] : { std::pair { presetBankTab, libButPresetBankTab }, std::pair { libraryTab, libButLibraryTab } })
    {
        auto* tab = tabButtons.add (new LibBut (caption, id, 12.0f));
        addAndMakeVisible (tab);
        tab->addListener (this);
    }

    addAndMakeVisible (closeStrip);
    setSize (500, 620);

    // The first opening shows the preset bank; the library file is read when its tab is first shown.
    tabButtons[0]->notifyClicked();

    // Presses and drags on the note player arrive as keyPlayPressed and keyPlayDragged. These arm
    // the drag wherever the press lands, so the whole player acts as a handle for moving the
    // window.
    notePlayer = std::make_unique<KeyPlayClass> (&processor->model, KeyPlayClass::librarianMode);
    addAndMakeVisible (*notePlayer);
    notePlayer->addListener (this);
    notePlayer->setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    notePlayer->backgroundColour = juce::Colour (0x000a0a0a);   // transparent: the title strip shows through
    notePlayer->textColour = juce::Colour (0xffffffff);
    notePlayer->setBounds (100, 4, 200, 20);

    LibrarianPage::styleHelpLabel (helpLabel);
    addAndMakeVisible (helpLabel);
}

Lib_Manager_Comp::~Lib_Manager_Comp()
{
    // The tabs first, then the pages: deleting the library page writes the library file.
    tabButtons.clear();
    notePlayer.reset();
    presetBankPanel.reset();
    libraryPanel.reset();
}

//==============================================================================
void Lib_Manager_Comp::park (juce::Component* panel)
{
    if (panel != nullptr)
    {
        // resized lays out only visible panels, so a parked page keeps these bounds until it is
        // shown again.
        panel->setBounds (-1000, -1000, 20, 20);
        panel->setVisible (false);
    }
}

void Lib_Manager_Comp::showPresetBank()
{
    park (libraryPanel.get());
    tabName = presetBankTab;

    if (presetBankPanel == nullptr)
    {
        presetBankPanel = std::make_unique<Plugin_Bank> (processor);
        addAndMakeVisible (*presetBankPanel);
        presetBankPanel->getDoneButton().addListener (this);
    }

    int current = 0;
    {
        auto& model = processor->model;
        const juce::ScopedLock sl (model.lock);
        // The current host program is fetched under the model lock. The lock is released before
        // the list scrolls to that slot.
        current = model.ensureCurrentHostProgram();
    }

    presetBankPanel->getList().showSlot (current);
    presetBankPanel->setVisible (true);
    resized();
    repaint();
}

void Lib_Manager_Comp::showLibrary()
{
    park (presetBankPanel.get());
    tabName = libraryTab;

    if (libraryPanel == nullptr)
    {
        libraryPanel = std::make_unique<LibClass> (processor);
        addAndMakeVisible (*libraryPanel);
        libraryPanel->getDoneButton().addListener (this);
        // Runs only when the page is created, so the default library file is read once per window.
        libraryPanel->loadDefaultLibrary();
    }

    libraryPanel->setVisible (true);
    resized();
    repaint();
}

//==============================================================================
void Lib_Manager_Comp::resized()
{
    const auto w = getWidth(), h = getHeight();

    closeStrip.setBounds (w - 20, 6, 18, 22);

    // The visible page fills the width from y 50 down to 42 above the bottom. At 500 x 620 that is
    // 0, 50, 500, 528.
    for (auto* panel : { static_cast<juce::Component*> (libraryPanel.get()), static_cast<juce::Component*> (presetBankPanel.get()) })
        if (panel != nullptr && panel->isVisible())
            panel->setBounds (0, 50, w, h - 92);

    // The guard skips placing the tabs once the destructor has cleared them.
    if (tabButtons.size() == 2)
    {
        tabButtons[0]->setPosition (20, 22);
        tabButtons[1]->setPosition (130, 22);
    }

    // The help label takes the rightmost 400 pixels, so at width 500 it starts at x 100.
    helpLabel.setBounds (w - 400, h - 30, 400, 24);
}

void Lib_Manager_Comp::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    const juce::Rectangle<int> strip (0, 4, getWidth(), titleStripHeight);
    g.setColour (titleStripColour);
    g.fillRect (strip);

    // Only the title tells the tab: both tab buttons look the same.
    g.setColour (titleTextColour);
    g.setFont (arialFont (15.0f, juce::Font::plain));
    g.drawText ("PROPHET 12 : " + tabName, strip, juce::Justification::centred, true);
}

//==============================================================================
void Lib_Manager_Comp::libButClicked (LibBut*, int id)
{
    if (id == libButOk)
        closeStrip.notifyListeners (winToolClose);
    else if (id == libButLibraryTab)
        showLibrary();
    else if (id == libButPresetBankTab)
        showPresetBank();
}

void Lib_Manager_Comp::libButEntered (LibBut* sender, int)
{
    helpLabel.setText (sender->helpText, juce::dontSendNotification);
}

void Lib_Manager_Comp::libButExited (LibBut*, int)
{
    helpLabel.setText ({}, juce::dontSendNotification);
}

//==============================================================================
void Lib_Manager_Comp::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (e.y < titleStripHeight ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void Lib_Manager_Comp::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.getPosition());
    // A press below the title strip still sets pressPoint but leaves the drag disarmed.
    dragArmed = e.y < titleStripHeight;
}

void Lib_Manager_Comp::mouseDrag (const juce::MouseEvent& e)
{
    if (dragArmed)
        dragTo (e.getPosition());
}

// Unlike mouseDown, this arms the drag whatever the y position is.
void Lib_Manager_Comp::keyPlayPressed (int x, int y)
{
    pressAt ({ x, y });
    dragArmed = true;
}

void Lib_Manager_Comp::keyPlayDragged (int x, int y)
{
    dragTo ({ x, y });
}

void Lib_Manager_Comp::pressAt (juce::Point<int> point)
{
    pressPoint = point;
}

void Lib_Manager_Comp::dragTo (juce::Point<int> point)
{
    currentDragPoint = point;
    moveWindow();
}

void Lib_Manager_Comp::moveWindow()
{
    // The window moves by the drag's offset from the press point. A press at (50, 10) and a drag
    // to (60, 15) move it by (10, 5); without a window nothing moves.
    if (window != nullptr)
        window->setTopLeftPosition (window->getPosition() + currentDragPoint - pressPoint);
}
