#include "platform/core/program.h"

#include <optional>
#include <utility>

#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace platform {
namespace {

std::optional<ProgramIdentity>& Stored() {
  static std::optional<ProgramIdentity> identity;
  return identity;
}

}  // namespace

void SetProgramIdentity(ProgramIdentity identity) { Stored() = std::move(identity); }

// The executable's name is looked up only where nobody handed one in.
const ProgramIdentity& Program() {
  std::optional<ProgramIdentity>& identity = Stored();
  if (!identity) {
    const std::string file = FileNamePart(ProgramFilePath());
    identity = ProgramIdentity{file, file, {}, {}};
  }
  return *identity;
}

}  // namespace platform
