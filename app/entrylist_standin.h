#pragma once
// Stand-in until the scheduler's list arrives.
namespace schedule {
class TEntryList {};
}  // namespace schedule
