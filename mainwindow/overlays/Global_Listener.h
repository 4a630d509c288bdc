#pragma once

// Told of the global settings page's events. The only one is its close mark
// being clicked (GlobalContainerCode 2222, value 0); the MIDI setup page
// answers it by closing the page a moment later, outside the page's own
// mouse handler.
class Global_Listener
{
public:
    enum GlobalContainerCode { closeMarkClicked = 2222 };

    virtual ~Global_Listener() = default;
    virtual void globalContainerEvent (int code, int value) = 0;
};
