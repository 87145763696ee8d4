#pragma once

namespace resources {

// Resource path of the class icon, a 36 x 36 picture.
inline constexpr const char* ClassIconPath = ":/HAUPTICON";

}  // namespace resources
