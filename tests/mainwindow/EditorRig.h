#pragma once

#include "CorButton.h"
#include "EditorPanel.h"
#include "GroupImg.h"
#include "GroupClass.h"
#include "KeyBrd.h"
#include "LCD_Comp.h"
#include "MainComp.h"
#include "ProcessorRig.h"
#include "QmsCont.h"
#include "VarnixAudioProcessorEditor.h"
#include "WindowTest.h"

#include <memory>

// The desktop's display list replaced by `areas` (the first the main display,
// each with a task bar of 40 px at its bottom) while this lives. The windows
// stay on the test's one real screen; the plug-in sees these displays.
struct ScopedDisplays
{
    explicit ScopedDisplays (std::initializer_list<juce::Rectangle<int>> areas)
    {
        juce::Array<juce::Displays::Display> fake;

        for (auto area : areas)
        {
            juce::Displays::Display d {};
            d.isMain = fake.isEmpty();
            d.totalArea = area;
            d.userArea = area.withTrimmedBottom (taskBar);
            d.topLeftPhysical = area.getTopLeft();
            d.scale = 1.0;
            d.dpi = 96.0;
            fake.add (d);
        }

        saved = displays().displays;
        displays().displays = fake;
    }

    ~ScopedDisplays() { displays().displays = saved; }

    static juce::Displays& displays()
    {
        return const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    }

    static constexpr int taskBar = 40;
    juce::Array<juce::Displays::Display> saved;
};

// The plug-in's real editor window on a processor that talks to a simulated
// Prophet 12, opened on screen as a host opens it.
struct EditorRig : ProcessorRig
{
    ~EditorRig() { close(); }

    VarnixAudioProcessorEditor& open()
    {
        editor.reset (static_cast<VarnixAudioProcessorEditor*> (processor->createEditorIfNeeded()));
        screen = std::make_unique<WindowTest::OnScreen> (*editor);
        return *editor;
    }

    void close()
    {
        screen.reset();
        editor.reset();
    }

    // The MIDI that is on its way has arrived, and the screen took every code.
    void settleScreen()
    {
        settle();
        WindowTest::pump (60);
    }

    MainComp& main() const { return editor->getMainComp(); }
    EditorPanel& page() const { return *main().editorPage; }
    KeyBrd& keyboard() const { return *main().keyboardPanel; }
    GroupClass& section (int slot, int layer = 0) const { return page().getSection (slot, layer); }

    // The control of a program byte (layer B: 512 and above).
    QmsCont* control (int parameterIndex) const
    {
        const int layer = parameterIndex >= 512 ? 1 : 0;
        const int dataIndex = parameterIndex - 512 * layer;
        return section (model().parameterTable.getGroup (dataIndex), layer).findControl (dataIndex);
    }

    // Every program byte that has a control, with the control; but for the
    // marker of drainScreen.
    std::vector<std::pair<int, QmsCont*>> allControls() const
    {
        std::vector<std::pair<int, QmsCont*>> result;

        for (int index = 0; index < markerIndex(); ++index)
            if (auto* c = controlOf (index))
                result.push_back ({ index, c });

        return result;
    }

    // Drags the page's corner handle through the window, whose top-left stays
    // put while the handle moves down with the page's bottom edge.
    void dragCorner (int fromX, int distanceY)
    {
        auto& handle = page().getCornerHandle();
        const auto start = editor->getLocalPoint (&handle, juce::Point<float> ((float) fromX, 7.0f));
        WindowTest::drag (*editor, start, start.translated (0.0f, (float) distanceY), 10);
        WindowTest::pump (60);
    }

    // Posts a code after those posted so far and runs the message loop until
    // the window has shown it: every earlier code has been handled by then.
    // The code moves one control on screen, the marker: layer B's last.
    bool drainScreen()
    {
        auto* marker = controlOf (markerIndex());
        const int value = marker->shownValue == marker->minimum ? marker->minimum + 1 : marker->minimum;
        model().postCommand (makeParameterChanged (markerIndex(), value));
        return WindowTest::pumpUntil ([=] { return marker->shownValue == value; });
    }

    // The first control of the given style on screen, or null.
    QmsCont* firstShown (QmsContStyle style) const
    {
        for (auto [index, control] : allControls())
            if (control->style == style && control->isShowing())
                return control;

        return nullptr;
    }

    int markerIndex() const
    {
        for (int index = 1023;; --index)
            if (controlOf (index) != nullptr)
                return index;
    }

    // The control of a program byte with a section, or null.
    QmsCont* controlOf (int parameterIndex) const
    {
        const int group = model().parameterTable.getGroup (parameterIndex % 512);
        return group > 0 && group < EditorPanel::numSlots ? control (parameterIndex) : nullptr;
    }

    MidiCntrState& model() const { return processor->model; }

    std::unique_ptr<VarnixAudioProcessorEditor> editor;
    std::unique_ptr<WindowTest::OnScreen> screen;
};
