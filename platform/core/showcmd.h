#pragma once

namespace platform {

// Show commands by their old numbers, for windows and started programs.
enum : int {
  SW_HIDE = 0,
  SW_SHOWNORMAL = 1,
  SW_SHOWMINIMIZED = 2,
  SW_MINIMIZE = 6,
  SW_SHOWMINNOACTIVE = 7,
};

}  // namespace platform
