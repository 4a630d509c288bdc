#pragma once

// Told when a parameter control asks its section to be zoomed (a right-click,
// or any click while the section is shown too small to edit).
class QmsContListener
{
public:
    virtual ~QmsContListener() = default;

    // The number carries nothing; receivers ignore it.
    virtual void qmsContClicked (int unused) = 0;
};
