#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "schedule/objectstream.h"
#include "schedule/timestamp.h"

namespace schedule {

// Values of TEntry::IntervalUnit, which stores them as plain numbers (a
// damaged file may hold others).
enum class IntervalUnit : int16_t {
  Once = 0,
  Minutes = 1,
  Hours = 2,
  Days = 3,
  Months = 4,
  Years = 5,
};

// "einmalig", "Minuten", ... "Jahre"; empty for a value outside 0..5.
std::string IntervalUnitName(int16_t Unit);

// One line of the schedule. Texts are Windows-1252 bytes.
class TEntry : public TStreamable {
 public:
  static constexpr int16_t TypeNumber = 1000;
  static constexpr int kTextSize = 81;  // 80 characters and the terminating zero

  // Texts are made one line (a line break or tab a blank, other control
  // characters left out) and cut to 80 characters. With CatchUpNone and a repeating unit,
  // runs before the clock's current second are skipped at once.
  TEntry(const std::string& Description, const std::string& Command, uint8_t Hour, uint8_t Minute,
         int16_t Day, int16_t Month, int16_t Year, bool Monday, bool Tuesday, bool Wednesday,
         bool Thursday, bool Friday, bool Saturday, bool Sunday, bool CatchUpAll, bool CatchUpLast,
         bool CatchUpNone, bool IsMessage, bool IsProgram, bool Minimized, int16_t IntervalCount,
         int16_t IntervalUnit);
  // All fields zero; filled by ReadFrom.
  TEntry() : Description{}, Command{} {}

  // NextRun on by one interval; Once makes it the zero stamp; an unknown unit
  // leaves it unchanged.
  void Advance();

  // The same as "while Compare(NextRun, now) < 0 (<= 0 with orEqual):
  // Advance()", only fast: whole runs of steps that provably give the same
  // stamp are taken at once. It never spins: a Once entry, an IntervalCount
  // below 1, an unknown unit or a zero NextRun leave NextRun alone, and a step
  // that does not move NextRun later ends it. A NextRun that is no calendar
  // date (negative or overflowing fields, only from a damaged file) gets at
  // most kMaxSingleSteps single steps.
  void AdvancePast(const TTimeStamp& now, bool orEqual);
  static constexpr long kMaxSingleSteps = 1L << 16;

  int16_t StreamType() const override { return TypeNumber; }
  // Layout (223 bytes with the type tag): Description[81], Command[81], the 13
  // flag bytes, IntervalCount, IntervalUnit, then FirstRun, LastRun and NextRun
  // each with its own type tag.
  void WriteTo(ObjectStream& stream) const override;
  // Null unless the whole entry with its three stamps was read.
  static std::unique_ptr<TStreamable> ReadFrom(ObjectStream& stream);

  // The same 223 bytes, type tag first, in one piece: what Put writes, and
  // what Get reads when every tag is in its place.
  static constexpr std::size_t kRecordSize = 223;
  void ToRecord(char* Record) const;
  // The entries of up to Count records side by side, appended to Entries,
  // and each one's NextRunKey to Keys while it is still in the cache; it
  // stops at the first record with a tag out of place, whose bytes the
  // stream's own reading then judges. Returns how many it took.
  static std::size_t FromRecords(const char* Records, std::size_t Count,
                                 std::vector<std::unique_ptr<TEntry>>& Entries,
                                 std::vector<uint64_t>& Keys);

  // Entries come from slabs of their own, kept for the program's life: a load
  // makes up to 16,380 of them at once, and the general allocator's cost per
  // object was a fifth of it. Other sizes (a derived class) go to ::new.
  static void* operator new(std::size_t Size);
  static void operator delete(void* Entry, std::size_t Size) noexcept;
  // Up to Count entries are about to be made on this thread, one after the
  // other (a load): a large list gets its slots in one block, of huge pages
  // where the kernel has them free.
  static void ReserveSlots(std::size_t Count);

  // Zeroed by the constructors, not here: the record's one copies them over
  // at once, and a load makes 16,380 of them.
  char Description[kTextSize];
  char Command[kTextSize];
  uint8_t Days[7] = {};  // Monday first
  uint8_t CatchUpAll = 0;
  uint8_t CatchUpLast = 0;
  uint8_t CatchUpNone = 0;
  uint8_t IsMessage = 0;
  uint8_t IsProgram = 0;
  uint8_t Minimized = 0;
  int16_t IntervalCount = 0;
  int16_t IntervalUnit = 0;
  TTimeStamp FirstRun;
  TTimeStamp LastRun;
  TTimeStamp NextRun;

 private:
  struct RecordTag {};
  TEntry(RecordTag, const char* Record);
};

// The length of one of `E`'s steps in minutes for minutes, hours and days; 0
// for once and for the calendar units, whose steps differ in length.
long long StepMinutes(const TEntry& E);

}  // namespace schedule
