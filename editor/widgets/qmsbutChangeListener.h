#pragma once

class QmsBut;

// Told of every click of a QmsBut it registered with; the receiver tells its
// buttons apart by their ids.
class qmsbutChangeListener
{
public:
    virtual ~qmsbutChangeListener() = default;
    virtual void qmsbutClicked (QmsBut* sender) = 0;
};
