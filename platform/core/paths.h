#pragma once

#include <string>

namespace platform {

// Per-user directories, each ending in '/', created with mode 0700 on first
// use. Paths are in the system's own encoding (UTF-8), never converted.
// The data file and the event log live in DataDirectory():
//   $XDG_DATA_HOME/<program>/ (default ~/.local/share/<program>/), named by
//   Program().FileName.
std::string DataDirectory();
// The settings file and WIN.INI live in SettingsDirectory():
//   $XDG_CONFIG_HOME/<program>/ (default ~/.config/<program>/).
std::string SettingsDirectory();
// DataDirectory() without creating it, for readers that must change nothing.
std::string DataDirectoryPath();
// $XDG_CONFIG_HOME itself (default ~/.config/), not created.
std::string ConfigHome();

// Full path of the running executable.
std::string ProgramFilePath();

// Creates the directory and its parents as needed (new ones with mode 0700).
bool MakeDirectories(const std::string& path);

}  // namespace platform
