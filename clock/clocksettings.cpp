#include "clock/clocksettings.h"

#include <cstddef>

namespace iconclock {

// The transfer record's layout is fixed by the settings dialog's controls.
static_assert(offsetof(TClockSettings, HourLine) == 54);
static_assert(offsetof(TClockSettings, KeepLog) == 74);

}  // namespace iconclock
