#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// A host's plug-in window, as a DAW on Linux shows one: a window of another
// X client (a connection of its own, as a host's toolkit has), managed by the
// window manager (its frame, its title bar), with a bar of the host's own
// above the editor and, below it, the window the editor is embedded in: the
// editor's window is an X child of it, made as JUCE's VST3 wrapper makes it
// (a wrapper component added to the desktop with the host's window as its
// parent). It follows the editor's size as a host does when the plug-in asks
// to be resized, and it logs the keys the X server sends to it.
//
// Linux only (elsewhere never available). Waits are bounded, never fixed:
// they run the message loop until the server shows what is asked.
// Message thread only.
class HostWindow
{
public:
    static constexpr int hostBarHeight = 24;

    // Asks for the window's frame at `topLeft` on the screen (the window
    // manager places it there) with room for an editor of `size`.
    explicit HostWindow (juce::Point<int> topLeft, juce::Point<int> size = { 600, 400 });
    ~HostWindow();   // lets the editor go first, then the window goes at once

    bool isAvailable() const noexcept;

    // The window is mapped, framed and placed where it was asked to be.
    bool waitUntilPlaced();

    // Embeds the editor and shows it, as a host attaches a plug-in's view.
    void embed (juce::Component& editor);

    // Takes the editor out of the window, as a host removes the view.
    void release();

    // Moves the window's frame to `topLeft`, as a musician dragging the title
    // bar does; true once the window is there.
    bool moveTo (juce::Point<int> topLeft);

    // The window manager's frame around the window, and the window the
    // editor is embedded in, on the screen as the server has them now.
    juce::Rectangle<int> frameOnScreen() const;
    juce::Rectangle<int> embeddingWindowOnScreen() const;

    // The server has given the host's window the input focus.
    bool hasFocus() const;

    // The input focus is on the window the editor is embedded in or inside it.
    bool focusIsInTheEmbeddedWindow() const;

    // The keysyms of the key presses the host's window received so far.
    const std::vector<unsigned long>& keysHeard();
    void forgetKeys();

    // The window of the host's bar, a spot of the host's own to click.
    juce::Point<int> barSpotOnScreen() const;

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
    std::unique_ptr<juce::Component> wrapper;
    juce::Point<int> askedTopLeft;
};
