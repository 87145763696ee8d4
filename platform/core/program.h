#pragma once

#include <string>

namespace platform {

// What the layers name after the program: FileName its directories, lock
// and autostart entry ("deroziri"), Name its messages, captions and desktop
// entries ("Deroziri"), Summary the entries' comment, Version what it says
// of itself ("1.0").
struct ProgramIdentity {
  std::string FileName;
  std::string Name;
  std::string Summary;
  std::string Version;
};

// Handed in by main before anything else runs.
void SetProgramIdentity(ProgramIdentity identity);
// Until then: the running executable's file name for both names, no version.
const ProgramIdentity& Program();

}  // namespace platform
