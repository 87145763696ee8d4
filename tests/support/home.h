#pragma once

#include <string>

#include "platform/core/paths.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace testsupport {

// Fresh data and settings directories (and HOME) for one test, made as at the
// program's start.
class Home {
 public:
  Home()
      : data_("XDG_DATA_HOME", dir_.File("data")),
        config_("XDG_CONFIG_HOME", dir_.File("config")),
        home_("HOME", dir_.Path()) {
    platform::DataDirectory();
    platform::SettingsDirectory();
  }
  std::string Data() const { return dir_.File("data/deroziri/"); }
  std::string Config() const { return dir_.File("config/deroziri/"); }

 private:
  TempDir dir_;
  ScopedEnv data_, config_, home_;
};

}  // namespace testsupport
