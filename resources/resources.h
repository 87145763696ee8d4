#pragma once

namespace resources {

// Resource path of the class icon, a 36 x 36 picture, and its format.
inline constexpr const char* ClassIconPath = ":/HAUPTICON";
inline constexpr const char* ClassIconFormat = "XPM";

}  // namespace resources
