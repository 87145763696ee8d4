#pragma once

#include <string>

#include "platform/core/program.h"

namespace platform {

// The desktop's log-on list: an XDG autostart entry for the program, named
// like its other files, ConfigHome() + "autostart/" + name + ".desktop", so
// that a copy under another name keeps its own.
std::string AutostartEntryPath(const std::string& name = Program().FileName);

// One argument of a desktop entry's Exec key, before the string escaping of
// the file: in double quotes when it holds a reserved character, with '"',
// '`', '$' and '\' escaped by a backslash inside them, and '%' doubled.
std::string DesktopExecArgument(const std::string& argument);

// The string escaping of a desktop entry value: '\' as "\\", and the
// control characters that have an escape as "\n", "\t", "\r".
std::string DesktopStringValue(const std::string& text);

// Writes the entry that starts `programPath` (UTF-8, as the system gives it)
// at log-on, replacing the file as a whole. False when the path is not valid
// UTF-8 (the entry must be) or the file could not be written.
bool WriteAutostartEntry(const std::string& programPath,
                         const std::string& name = Program().FileName);

// Removes the entry; true when it is gone (or was never there).
bool RemoveAutostartEntry(const std::string& name = Program().FileName);

}  // namespace platform
