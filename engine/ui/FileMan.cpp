/*
 * Drives the load and save dialogs and the reads that follow them. A dialog code is looked up in a
 * table to set dialogTitle and dialogPatterns, and chooseFile turns these into a ChooserRequest.
 * That request goes to the test chooser when one is set, and to the native chooser otherwise,
 * inside a ModalLoop on the caller. A confirmed pick lands in chosenPath, which the readers then
 * open. Each read fills fileBytes and lastReadProblem, and the SysEx readers also fill
 * lastProgram, so the loadSysex functions must run chooseFile first.
 */
#include "FileMan.h"
#include "ModalLoop.h"
#include "SettingsFiles.h"

namespace
{
// The second pattern slot is nullptr when a dialog has only one pattern.
struct DialogSpec
{
    int code;
    const char* title;
    const char* patterns[2];
};

// Codes above 100 are save dialogs; the lookup scans the table in order and stops at the first
// matching code.
const DialogSpec dialogSpecs[] = {
    { 1,   "Load Single Prophet 12 Program",  { "*.p12p", "*.syx" } },
    { 2,   "Load Prophet 12 Main Settings",   { "*.p12m", "*.syx" } },
    { 3,   "Load Prophet 12 Program Bank",    { "*.p12b", "*.syx" } },
    { 4,   "Load Program 12 Library",         { "*.p12l", "*.p12b" } },
    { 5,   "Load Sequence Templates",         { "*.p12s", nullptr } },
    { 6,   "Load Prophet 12 Data",            { ".p_12", nullptr } },
    { 7,   "Load Sysex File",                 { "*.syx", nullptr } },
    { 10,  "Load FX Preset Bank",             { "*.fxb", nullptr } },
    { 11,  "Load FX Preset",                  { "*.fxp", nullptr } },
    { 101, "Save Prophet 12 Program",         { "*.p12p", "*.syx" } },
    { 102, "Save Prophet 12 Main Settings",   { "*.p12m", "*.syx" } },
    { 103, "Save Prophet 12 Program Bank",    { "*.p12b", "*.syx" } },
    { 104, "Save Prophet 12 Program Library", { "*.p12l", nullptr } },
    { 105, "Save Sequence Templates",         { "*.p12s", nullptr } },
    { 106, "Save Prophet 12 Data",            { "*.p_12", nullptr } },
    { 110, "Save FX Preset Bank",             { "*.fxb", nullptr } },
    { 111, "Save FX Preset",                  { "*.fxp", nullptr } },
};

// One lock guards the test chooser, which is shared by every FileMan because both of its accessors
// are static.
juce::CriticalSection chooserLock;
FileMan::ChooserFunction chooserForTesting;

const juce::uint8* bytesOf (const juce::MemoryBlock& block)
{
    return static_cast<const juce::uint8*> (block.getData());
}
}

// Without a caller the reference binds to this object itself, and it can never be rebound later.
FileMan::FileMan (juce::Component* c) : caller (c != nullptr ? *c : *this) {}
FileMan::~FileMan() = default;

void FileMan::setChooserForTesting (ChooserFunction chooser)
{
    const juce::ScopedLock sl (chooserLock);
    chooserForTesting = std::move (chooser);
}

std::optional<juce::File> FileMan::runChooser (const ChooserRequest& request)
{
    {
        const juce::ScopedLock sl (chooserLock);

        // The test chooser is called while the lock is still held, since the return happens inside
        // the lock's scope.
        if (chooserForTesting)
            return chooserForTesting (request);
    }

   #if JUCE_MODAL_LOOPS_PERMITTED
    // The last argument asks for the operating system's native dialog.
    juce::FileChooser chooser (request.title, request.initialLocation, request.filter, true);

    // Passing true makes the save dialog warn before it overwrites an existing file.
    const bool confirmed = request.forSaving ? chooser.browseForFileToSave (true)
                                             : chooser.browseForFileToOpen();

    if (! confirmed)
        return std::nullopt;

    return chooser.getResult();
   #else
    // Without modal loops every request counts as cancelled.
    juce::ignoreUnused (request);
    return std::nullopt;
   #endif
}

void FileMan::getDialogSpec (int code)
{
    // Only the patterns are cleared; an unknown code leaves dialogTitle as it was before.
    dialogPatterns.clear();

    for (const auto& spec : dialogSpecs)
    {
        if (spec.code != code)
            continue;

        dialogTitle = spec.title;

        for (const auto* pattern : spec.patterns)
            if (pattern != nullptr)
                dialogPatterns.add (pattern);

        return;
    }
}

juce::String FileMan::withSaveExtension (const juce::String& path, const juce::StringArray& patterns)
{
    const auto lastDot = path.lastIndexOfChar ('.');
    const auto lastSeparator = path.lastIndexOfChar (juce::File::getSeparatorChar());

    // A dot in a folder's name is no extension of the file.
    const auto extensionLength = lastDot > lastSeparator ? path.length() - lastDot : 0;

    // For example, "tune.x" has an extension of length 2 and so becomes "tune.x.p12p".
    // "/a/b.c/tune" has no extension, so it becomes "/a/b.c/tune.p12p". "tune.p1" has length 3 and
    // is kept as it is.
    if (extensionLength >= 3 || patterns.isEmpty())
        return path;

    // substring (1) drops the leading "*" of a pattern such as "*.p12p".
    return path + patterns[0].substring (1);
}

bool FileMan::chooseFile (int mode, int code, const juce::String& proposedName)
{
    // Any other mode is refused before any member is touched.
    if (mode != loadMode && mode != saveMode)
        return false;

    getDialogSpec (code);

    ChooserRequest request;
    request.forSaving = mode == saveMode;
    request.title = dialogTitle;
    // Patterns are joined with semicolons, as in "*.p12p;*.syx", and "*" is used when the code was
    // unknown.
    request.filter = dialogPatterns.isEmpty() ? juce::String ("*") : dialogPatterns.joinIntoString (";");

    if (request.forSaving)
    {
        const auto folder = SettingsFiles::getSettingsFolder();

        if (folder != juce::File())
            request.initialLocation = folder.getChildFile (proposedName);
    }

    // The caller may be this object itself, so a separate SafePointer is needed to tell whether
    // this FileMan was deleted during the loop.
    const juce::Component::SafePointer<FileMan> self (this);
    std::optional<juce::File> picked;
    {
        // The loop is scoped so that it ends, and its listeners hear so, before the pick is used.
        const ModalLoop loop (caller);
        picked = runChooser (request);

        // When the caller or this object is gone, the function returns without touching any
        // member.
        if (loop.isCallerGone() || self == nullptr)
            return false;
    }

    if (! picked.has_value())
        return false;

    const auto path = picked->getFullPathName();

    if (! request.forSaving)
    {
        chosenPath = path;
        return true;
    }

    // An empty path stays empty; any other path gets its extension and is normalised through
    // juce::File.
    chosenPath = path.isEmpty() ? path : juce::File (withSaveExtension (path, dialogPatterns)).getFullPathName();
    return true;
}

const juce::MemoryBlock& FileMan::readFile (const juce::String& path, size_t maxBytes)
{
    // Both are reset first, so a refused path yields an empty block with the problem set to
    // missing.
    fileBytes.reset();
    lastReadProblem = SettingsFiles::ReadProblem::missing;

    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return fileBytes;

    auto read = SettingsFiles::readFile (juce::File (path), maxBytes);
    lastReadProblem = read.problem;

    // Only a successful read replaces the empty block.
    if (read.status == SettingsFiles::ReadStatus::ok)
        fileBytes = std::move (read.bytes);

    return fileBytes;
}

bool FileMan::readSysexBank (const juce::String& path)
{
    // lastProgram is replaced before reading, so even a failed read leaves a fresh, empty program
    // behind.
    lastProgram = std::make_unique<DSI_Program>();

    readFile (path);

    if (fileBytes.getSize() < (size_t) minimumSysexFileSize)
        return false;

    // The scan takes whole 1178-byte F0 .. F7 runs and nothing else.
    auto stream = fileBytes;
    // The split works on a copy, and fileBytes is replaced only when at least one dump was found.
    lastProgram->splitSysexStream (stream);

    if (lastProgram->dumpCount < 1)
        return false;

    fileBytes = lastProgram->data;
    return true;
}

bool FileMan::readSysexProgram (const juce::String& path)
{
    // Unlike readSysexBank, this leaves lastProgram as it was until a complete message has been
    // found.
    readFile (path);

    const auto size = fileBytes.getSize();

    if (size < (size_t) minimumSysexFileSize)
        return false;

    const auto* bytes = bytesOf (fileBytes);
    size_t start = 0;

    // The message runs from the first F0 to the first F7 after it. For the bytes 00 F0 43 F7,
    // start is 1, end is 3, and the message is 3 bytes long. An F7 that comes before the first F0
    // is skipped.
    while (start < size && bytes[start] != 0xf0)
        ++start;

    size_t end = start;

    while (end < size && bytes[end] != 0xf7)
        ++end;

    if (start >= size || end >= size)
        return false;

    juce::MemoryBlock message (bytes + start, end - start + 1);
    // Messages accumulate across calls until loadSysexProgramFile clears them.
    programMessages.append (message.getData(), message.getSize());

    lastProgram = std::make_unique<DSI_Program>();
    return lastProgram->loadFromSysex (message);
}

juce::String FileMan::describeRefusal (const juce::String& lacks) const
{
    const auto name = juce::File (chosenPath).getFileName();

    // A failed read takes precedence over what the caller says the file lacks.
    if (lastReadProblem != SettingsFiles::ReadProblem::none)
        return name + " could not be read: " + SettingsFiles::describe (lastReadProblem) + ".";

    return name + " " + lacks;
}

bool FileMan::loadSysexBankFile()
{
    // A cancelled dialog short-circuits the chain, so no read takes place.
    return chooseFile (loadMode, 3) && readSysexBank (chosenPath);
}

bool FileMan::loadSysexProgramFile()
{
    // Cleared before the dialog, so a cancel leaves it empty.
    programMessages.reset();
    return chooseFile (loadMode, 1) && readSysexProgram (chosenPath);
}
