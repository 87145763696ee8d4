/*
 * Keeps one display name for the whole process; SetDisplayName replaces what DisplayName's
 * reference shows.
 */
#include "platform/ui/x11/display.h"

#include <utility>

namespace platform {
namespace {

std::string displayName;

}  // namespace

const std::string& DisplayName() { return displayName; }

void SetDisplayName(std::string name) { displayName = std::move(name); }

}  // namespace platform
