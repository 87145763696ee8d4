#pragma once

#include "platform/core/program.h"

namespace app {

// The program's names and version, set once in the build. main hands them to
// platform::SetProgramIdentity before anything else runs; every layer below
// reads them back from platform::Program().
platform::ProgramIdentity Identity();

}  // namespace app
