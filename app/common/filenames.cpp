/*
 * Derives the program's file paths from one short name, and from those the channel path and the
 * set of files to clean up after.
 */
#include "app/common/filenames.h"

#include "platform/core/autostart.h"
#include "platform/core/channel.h"
#include "platform/core/file.h"
#include "platform/core/profile.h"
#include "platform/core/text.h"

namespace app {

TFileNames MakeFileNames(const std::string& programPath, const std::string& dataDirectory) {
  const std::string name = platform::ShortNamePart(programPath);
  return {dataDirectory + name + ".DAT", name + ".INI", dataDirectory + name + ".LOG",
          dataDirectory + name + ".SNZ", dataDirectory + name + ".lock"};
}

std::string ChannelPathOf(const TFileNames& names) {
  const std::string& lock = names.LockFileName;
  // The slash stays: "/d/X.lock" gives "/d/". Without a slash, npos + 1 wraps to 0 and the
  // directory is empty.
  return platform::ChannelPath(lock, lock.substr(0, lock.rfind('/') + 1));
}

int RemoveSaveLeftovers(const TFileNames& names, const std::string& programPath) {
  int removed = 0;
  // The INI name is bare, so ProfileFilePath has to complete it; log and lock are not swept.
  for (const std::string& path :
       {names.DataFileName, names.SnoozeFileName, platform::ProfileFilePath(names.IniFileName),
        platform::WinIniPath(),
        platform::AutostartEntryPath(platform::ShortNamePart(programPath))}) {
    removed += platform::RemoveReplacementLeftovers(path);
  }
  return removed;
}

}  // namespace app
