#pragma once

// Told by the library list (QmsFile) what happened in it.
class QmsFileListener
{
public:
    virtual ~QmsFileListener() = default;

    // A QmsFileCode with its value: 201 a row was selected (value: its record
    // index), 202 the category counts were recomputed (value: 100).
    virtual void qmsFileChanged (int code, int value) = 0;

    // A row area was double-clicked; always (0, 0).
    virtual void qmsFileDoubleClicked (int, int) = 0;
};
