#pragma once

class QmsGrid;

// Told when a QmsGrid's row is chosen or a menu is asked for; the receiver
// reads the grid's change code, selected program and selected bank.
class GridListener
{
public:
    virtual ~GridListener() = default;
    virtual void gridChanged (QmsGrid* sender) = 0;
};
