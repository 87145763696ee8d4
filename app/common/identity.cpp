/*
 * Packs the build's name and version macros with the description text.
 */
#include "app/common/identity.h"

namespace app {

platform::ProgramIdentity Identity() {
  return {DEROZIRI_FILE_NAME, DEROZIRI_NAME, "Uhr im Symbol und Terminplaner", DEROZIRI_VERSION};
}

}  // namespace app
