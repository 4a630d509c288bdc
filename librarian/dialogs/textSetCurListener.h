#pragma once

// Told of the answer of the preset naming dialog (TextSetCurCont): OK with the
// chosen program-bank slot (0 based), or Cancel. The listener reads the name
// from the dialog and closes it.
class textSetCurListener
{
public:
    virtual ~textSetCurListener() = default;

    virtual void setCurrentOk (int slot) = 0;
    virtual void setCurrentCancel() = 0;
};
