#pragma once

// What a question of a librarian panel was about; handed back with its answer.
enum TextMsgContext
{
    textMsgInformation = 0,     // a message with one button
    textMsgImport = 256,        // "Append Programs?" and its "Save the Current Library?"
    textMsgClear = 768,         // "Save Current Library?" before CLEAR ALL
    textMsgDelete = 1024,
    textMsgRename = 1280,
    textMsgAddCurrent = 1536,
    textMsgRenameSlot = 1203    // the preset bank's rename; the kind is the slot
};

// The kinds of the library's questions (a plain question or text is kind 0).
enum TextMsgKind
{
    textMsgPlain = 0,
    textMsgAskAppend = 5,
    textMsgAskSave = 6
};

// Told which button of the text-input dialog was pressed, with the context
// and kind the question was shown with. The dialog neither hides itself nor
// changes anything: the listener decides.
class textmsgListener
{
public:
    virtual ~textmsgListener() = default;

    virtual void textMsgOk (int context, int kind) = 0;       // OK or YES (1201)
    virtual void textMsgNo (int context, int kind) = 0;       // NO (1200)
    virtual void textMsgCancel (int context, int kind) = 0;   // the Cancel place (1202)
};
