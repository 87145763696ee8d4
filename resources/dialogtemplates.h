#pragma once

#include <span>

#include "platform/ui/controls/dialogtemplate.h"
#include "resources/dialogids.h"

namespace resources {

// The four templates. Linking this library registers them with the dialog
// framework before main runs.
std::span<const platform::DialogTemplate> DialogTemplates();

}  // namespace resources
