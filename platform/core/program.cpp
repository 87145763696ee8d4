#include "platform/core/program.h"

#include <utility>

#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace platform {
namespace {

ProgramIdentity& Identity() {
  static ProgramIdentity identity = [] {
    const std::string file = FileNamePart(ProgramFilePath());
    return ProgramIdentity{file, file, {}};
  }();
  return identity;
}

}  // namespace

void SetProgramIdentity(ProgramIdentity identity) { Identity() = std::move(identity); }

const ProgramIdentity& Program() { return Identity(); }

}  // namespace platform
