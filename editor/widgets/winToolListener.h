#pragma once

class WinMovCan;

// What a click on a window-control strip asks for.
enum WinToolCode
{
    winToolMinimise = 120,
    winToolFullScreen = 121,
    winToolClose = 122
};

// Told of a click on a zone of a WinMovCan strip, with its WinToolCode.
class winToolListener
{
public:
    virtual ~winToolListener() = default;
    virtual void winToolClicked (WinMovCan* sender, int code) = 0;
};
