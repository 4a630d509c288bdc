#pragma once

class LibBut;

// Told of a librarian button being pressed (one message after the mouse went
// down, not on release), entered or left by the mouse, with the button and its LibButId.
class LibButListener
{
public:
    virtual ~LibButListener() = default;

    virtual void libButClicked (LibBut* sender, int id) = 0;
    virtual void libButEntered (LibBut* sender, int id) = 0;
    virtual void libButExited (LibBut* sender, int id) = 0;
};
