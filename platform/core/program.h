#pragma once

#include <string>

namespace platform {

// What the platform names after the program: FileName its directories, lock
// and autostart entry ("deroziri"), Name its messages and desktop entries
// ("Deroziri"), Summary the entries' comment.
struct ProgramIdentity {
  std::string FileName;
  std::string Name;
  std::string Summary;
};

// Handed in by main before anything else runs.
void SetProgramIdentity(ProgramIdentity identity);
// Until then: the running executable's file name for both names.
const ProgramIdentity& Program();

}  // namespace platform
