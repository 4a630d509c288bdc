#pragma once

#include <memory>

// A window of another X client, as a file dialog of another process (the
// desktop's own chooser) is: it has the input focus while it lives, and the
// plug-in's windows hear of that only as the window system tells them (they
// lose the focus; when it is gone, the window manager gives the focus back to
// one of them). Linux only: elsewhere it is never there.
class ForeignWindow
{
public:
    ForeignWindow();
    ~ForeignWindow();   // destroyed at once

    // The window is on the display.
    bool isThere() const noexcept;

    // Asks for the input focus (again); true once the window has it.
    bool takeFocus();

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};
