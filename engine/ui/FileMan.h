#pragma once

#include "DSI_Program.h"
#include "SettingsFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

// The file service of the windows: the title and patterns of every load and
// save dialog by a numeric code, the native file chooser and the path the
// user picked, whole-file reads, and the readers of single-program and
// program-bank SysEx files. A data holder that is never shown; it remembers
// no folders: load dialogs open at the platform's default folder, save
// dialogs in the settings folder with a proposed name. Its caller is the
// component the dialogs are opened for: when the window closed under a
// dialog and took the caller (or this service) with it, the dialog counts
// as cancelled (see ModalLoop). Message thread only.
class FileMan : public juce::Component
{
public:
    enum ChooserMode
    {
        loadMode = 98,
        saveMode = 99
    };

    static constexpr int minimumSysexFileSize = 10;

    // Without a caller the service is its own: its owner keeps it as a member.
    explicit FileMan (juce::Component* caller = nullptr);
    ~FileMan() override;

    // Title and patterns of a dialog code (1..11 load, 101..111 save); an
    // unknown code empties the patterns and keeps the title.
    void getDialogSpec (int code);

    // Runs the chooser; true with the chosen path kept when the user confirmed.
    bool chooseFile (int mode, int code, const juce::String& proposedName = {});

    // The component the dialogs are opened for; a message about the file goes over it too.
    juce::Component& getCaller() const noexcept { return caller; }

    // The whole file when it is a regular file of at most `maxBytes` (16 MiB,
    // SettingsFiles::ReadLimit::sysexFile, unless the caller reads larger
    // files), else nothing, with the reason in lastReadProblem.
    const juce::MemoryBlock& readFile (const juce::String& path, size_t maxBytes = SettingsFiles::ReadLimit::sysexFile);

    // ProgramDumps of exactly 1178 bytes (F0 .. F7) anywhere in the file;
    // afterwards fileBytes and lastProgram->data hold them back to back and
    // lastProgram->dumpCount their number.
    bool readSysexBank (const juce::String& path);

    // The first F0 .. F7 message of the file as one program.
    bool readSysexProgram (const juce::String& path);

    // Why the chosen file gave nothing, in a sentence for the user: the
    // problem of its last read, or else that it `lacks` what was looked for
    // ("holds no program dump").
    juce::String describeRefusal (const juce::String& lacks) const;
    static constexpr const char* lacksProgramDumps = "holds no program of the Prophet 12 (no program dump of 1178 bytes was found in it).";

    bool loadSysexBankFile();      // dialog 3, then readSysexBank
    bool loadSysexProgramFile();   // dialog 1, then readSysexProgram

    // A save path gets the dialog's first extension when it has none of its
    // own (an extension, dot included, of fewer than 3 characters counts as none).
    static juce::String withSaveExtension (const juce::String& path, const juce::StringArray& patterns);

    //==============================================================================
    // What a chooser is asked. Tests answer it instead of the native dialog:
    // std::nullopt is a cancel, a File is the user's pick.
    struct ChooserRequest
    {
        bool forSaving = false;
        juce::String title;
        juce::String filter;
        juce::File initialLocation;   // empty: the platform's default folder
    };

    using ChooserFunction = std::function<std::optional<juce::File> (const ChooserRequest&)>;

    // An empty function brings back the native chooser.
    static void setChooserForTesting (ChooserFunction chooser);

    //==============================================================================
    juce::String dialogTitle;
    juce::StringArray dialogPatterns;
    juce::String chosenPath;
    juce::MemoryBlock fileBytes;
    SettingsFiles::ReadProblem lastReadProblem = SettingsFiles::ReadProblem::none;
    juce::MemoryBlock programMessages;          // every message readSysexProgram took
    std::unique_ptr<DSI_Program> lastProgram;

private:
    static std::optional<juce::File> runChooser (const ChooserRequest& request);

    juce::Component& caller;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileMan)
};
