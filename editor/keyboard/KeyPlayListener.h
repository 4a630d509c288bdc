#pragma once

// Told of the mouse on a note label (KeyPlayClass), which doubles as a drag
// handle for its window or panel. Positions are in the label's parent's
// coordinates.
class KeyPlayListener
{
public:
    virtual ~KeyPlayListener() = default;
    virtual void keyPlayEvent() {}   // never called
    virtual void keyPlayPressed (int x, int y) = 0;
    virtual void keyPlayReleased (int x, int y) = 0;
    virtual void keyPlayDragged (int x, int y) = 0;
};
