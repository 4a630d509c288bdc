#pragma once

// Told by the preset-bank list (Plugin_File) what happened in it.
class PlugFileListener
{
public:
    virtual ~PlugFileListener() = default;

    // A PlugFileCode with its value (always 0).
    virtual void plugFileChanged (int code, int value) = 0;

    // A row area was double-clicked; always (0, 0).
    virtual void plugFileDoubleClicked (int, int) = 0;
};
