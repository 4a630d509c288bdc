#pragma once

#include "EditorRig.h"
#include "HostWindow.h"

// The editor in a host's window (another X client's, under the window
// manager), as a DAW on Linux shows it: opened as a host opens it, taken out
// and closed as a host closes it.
struct HostedEditor
{
    HostedEditor (EditorRig& r, juce::Point<int> hostTopLeft) : rig (r), host (hostTopLeft) {}

    ~HostedEditor() { close(); }

    // The host shows its window (the window manager places it), then attaches the editor.
    bool open()
    {
        if (! host.waitUntilPlaced())
        {
            ADD_FAILURE() << "the host's window is not where it asked to be: its frame is at " << host.frameOnScreen().toString();
            return false;
        }

        rig.editor.reset (static_cast<VarnixAudioProcessorEditor*> (rig.processor->createEditorIfNeeded()));
        host.embed (*rig.editor);
        return WindowTest::pumpUntil ([this] { return rig.editor->isShowing(); });
    }

    void close()
    {
        host.release();
        rig.editor.reset();
    }

    // The editor's window on the screen, as the server has it.
    juce::Rectangle<int> editorOnScreen() const
    {
        return host.embeddingWindowOnScreen().withSize (rig.editor->getWidth(), rig.editor->getHeight());
    }

    // What the host's window puts above the editor: its title bar and its own bar.
    int heightAboveEditor() const { return host.embeddingWindowOnScreen().getY() - host.frameOnScreen().getY(); }

    EditorRig& rig;
    HostWindow host;
};
