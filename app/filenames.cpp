/*
 * Builds the .DAT and .LOG paths in dataDirectory, which must bring its closing separator, and a
 * bare .INI name.
 */
#include "app/filenames.h"

#include "app/autostart.h"

namespace app {

TFileNames MakeFileNames(const std::string& programPath, const std::string& dataDirectory) {
  const std::string name = ShortNamePart(programPath);
  return {dataDirectory + name + ".DAT", name + ".INI", dataDirectory + name + ".LOG"};
}

}  // namespace app
