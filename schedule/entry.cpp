#include "schedule/entry.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/core/memory.h"
#include "platform/core/text.h"
#include "schedule/entrylist.h"

namespace schedule {
namespace {

// The pool behind TEntry's operator new. Each thread hands out and takes back
// slots without a lock; a slot freed on another thread joins that thread's
// free list, and the free list of a thread that ends is not used again (the
// worker that loads ahead frees nothing). Free slots are poisoned for the
// address sanitizer, so a use after delete is still caught.
//
// Free slots side by side form a run. The pool holds the first run's bounds;
// each run below it is noted in its own first slot when it is pushed down. A
// list freed in order gives its slots back as a few runs, and the next load
// takes them without reading each slot first (that was a cache miss per
// entry).
struct RunNote {
  std::size_t Count;
  char* Below;  // the next run's first slot, or null
};

struct SlotPool {
  char* RunFirst = nullptr;  // the first free run, or null
  std::size_t RunCount = 0;
  char* RunBelow = nullptr;
  std::size_t FreeCount = 0;
  char* Fresh = nullptr;  // the newest slab's slots never handed out
  std::size_t FreshCount = 0;
};

thread_local SlotPool pool;

constexpr std::size_t kSlotSize = sizeof(TEntry);
constexpr std::size_t kSlabSlots = 256;
static_assert(kSlotSize % alignof(TEntry) == 0 && kSlotSize >= sizeof(RunNote));

// Free slots are poisoned; only the pool reads or writes a note in one.
RunNote ReadNote(const char* first) {
  ASAN_UNPOISON_MEMORY_REGION(first, sizeof(RunNote));
  RunNote note;
  std::memcpy(&note, first, sizeof note);
  ASAN_POISON_MEMORY_REGION(first, sizeof(RunNote));
  return note;
}

void WriteNote(char* first, const RunNote& note) {
  ASAN_UNPOISON_MEMORY_REGION(first, sizeof(RunNote));
  std::memcpy(first, &note, sizeof note);
  ASAN_POISON_MEMORY_REGION(first, sizeof(RunNote));
}

std::uintptr_t Address(const void* at) { return reinterpret_cast<std::uintptr_t>(at); }

// Every slab stays reachable from here, so leak checkers see none lost, and
// none is ever freed (not even at exit, where a static list may still hold
// entries).
void KeepSlab(char* slab) {
  static std::mutex mutex;
  static auto* const slabs = new std::vector<char*>;
  const std::lock_guard lock(mutex);
  slabs->push_back(slab);
}

// A new slab when the newest one is used up.
[[gnu::noinline]] void NewSlab() {
  auto* slab = static_cast<char*>(::operator new(kSlotSize* kSlabSlots));
  KeepSlab(slab);
  ASAN_POISON_MEMORY_REGION(slab, kSlotSize * kSlabSlots);
  pool.Fresh = slab;
  pool.FreshCount = kSlabSlots;
}

// A load of a full list fills 3.7 MB of slots; in a block with huge pages
// that is some 430 page faults instead of 900. Freed slots are taken first,
// so a block is made only for what they lack; it replaces the newest slab,
// whose slots left are not used again.
void ReserveBlock(std::size_t count) {
  const std::size_t have = pool.FreeCount + pool.FreshCount;
  if (have >= count || kSlotSize * (count - have) < platform::kHugePageSize) return;
  const std::size_t slots = count - pool.FreeCount;
  auto* block = static_cast<char*>(platform::MapLargeBlock(kSlotSize * slots));
  if (!block) return;  // slabs, as without
  ASAN_POISON_MEMORY_REGION(block, kSlotSize * slots);
  pool.Fresh = block;
  pool.FreshCount = slots;
}

// The first slot of the first run, so that a run is handed out in the order
// of its addresses.
inline void* TakeSlot() {
  if (char* slot = pool.RunFirst) {
    --pool.FreeCount;
    if (--pool.RunCount > 0) {
      pool.RunFirst += kSlotSize;
    } else if (pool.RunBelow) {
      const RunNote note = ReadNote(pool.RunBelow);
      pool.RunFirst = pool.RunBelow;
      pool.RunCount = note.Count;
      pool.RunBelow = note.Below;
    } else {
      pool.RunFirst = nullptr;
    }
    ASAN_UNPOISON_MEMORY_REGION(slot, kSlotSize);
    return slot;
  }
  if (pool.FreshCount == 0) NewSlab();
  char* slot = pool.Fresh;
  pool.Fresh += kSlotSize;
  --pool.FreshCount;
  ASAN_UNPOISON_MEMORY_REGION(slot, kSlotSize);
  return slot;
}

// A slot right behind or before the first run joins it; any other starts the
// first run, and the one before is pushed down.
void GiveSlot(void* memory) {
  auto* slot = static_cast<char*>(memory);
  ASAN_POISON_MEMORY_REGION(slot, kSlotSize);
  if (pool.RunFirst && Address(slot) == Address(pool.RunFirst) + pool.RunCount * kSlotSize) {
    ++pool.RunCount;
  } else if (pool.RunFirst && Address(slot) + kSlotSize == Address(pool.RunFirst)) {
    pool.RunFirst = slot;
    ++pool.RunCount;
  } else {
    if (pool.RunFirst) {
      WriteNote(pool.RunFirst, {pool.RunCount, pool.RunBelow});
      pool.RunBelow = pool.RunFirst;
    }
    pool.RunFirst = slot;
    pool.RunCount = 1;
  }
  ++pool.FreeCount;
}

using Units = schedule::IntervalUnit;

constexpr int16_t Unit(Units unit) { return static_cast<int16_t>(unit); }

long long FloorDiv(long long a, long long b) {
  const long long q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

void SetDayNumber(TTimeStamp& s, long long n) {
  const long long cycles = FloorDiv(n, 1461);  // four years, the first a leap year
  long long rest = n - cycles * 1461;
  long long year = cycles * 4;
  if (rest >= 366) {
    rest -= 366;
    year += 1 + rest / 365;
    rest %= 365;
  }
  s.Year = static_cast<int16_t>(year);
  s.Month = 1;
  while (rest >= MonthLength(s.Month, s.Year)) {
    rest -= MonthLength(s.Month, s.Year);
    ++s.Month;
  }
  s.Day = static_cast<int16_t>(rest + 1);
}

// A stamp on which adding minutes, hours or days is plain calendar addition.
bool IsCalendarStamp(const TTimeStamp& s) {
  return s.Second >= 0 && s.Second < 60 && s.Minute >= 0 && s.Minute < 60 && s.Hour >= 0 &&
         s.Hour < 24 && s.Month >= 1 && s.Month <= 12 && s.Day >= 1 &&
         s.Day <= MonthLength(s.Month, s.Year);
}

// Minutes, hours and days: on a calendar stamp one step adds a fixed number of
// minutes, as long as the field being added to cannot pass 32767. Takes all
// the steps that end more than a minute before `now` at once; each of them
// ends before `now`, so the single-step loop would have taken them too, and
// none can pass now's year, so no field wraps.
void SkipWholeSteps(TTimeStamp& next, const TTimeStamp& now, int16_t unit, int16_t count) {
  if (!IsCalendarStamp(next) || !IsCalendarStamp(now)) return;
  long long step = count;
  if (unit == Unit(Units::Minutes)) {
    if (count > 32767 - 59) return;
  } else if (unit == Unit(Units::Hours)) {
    if (count > 32767 - 23) return;
    step *= 60;
  } else {
    if (count > 32767 - 31) return;
    step *= 1440;
  }
  const long long from = MinuteNumber(next);
  const long long to = MinuteNumber(now);
  if (to - from <= step) return;
  const long long target = from + (to - from - 1) / step * step;
  SetDayNumber(next, FloorDiv(target, 1440));
  const long long minuteOfDay = target - FloorDiv(target, 1440) * 1440;
  next.Hour = static_cast<int16_t>(minuteOfDay / 60);
  next.Minute = static_cast<int16_t>(minuteOfDay % 60);
}

// The record's pieces at their offsets, each word little-endian.
constexpr std::size_t kDescriptionAt = 2, kCommandAt = 83, kDaysAt = 164, kFlagsAt = 171,
                      kCountAt = 177, kUnitAt = 179, kStampsAt = 181, kStampSize = 14;

// Words in the file are little-endian; on such a machine a copy is the word.
template <std::size_t N>
void PutWords(char* at, const int16_t (&words)[N]) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, words, sizeof words);
  } else {
    for (std::size_t i = 0; i < N; ++i) {
      const auto u = static_cast<uint16_t>(words[i]);
      at[2 * i] = static_cast<char>(u & 0xFF);
      at[2 * i + 1] = static_cast<char>(u >> 8);
    }
  }
}

template <std::size_t N>
void GetWords(const char* at, int16_t (&words)[N]) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(words, at, sizeof words);
  } else {
    for (std::size_t i = 0; i < N; ++i) {
      words[i] = static_cast<int16_t>(static_cast<unsigned char>(at[2 * i]) |
                                      static_cast<unsigned char>(at[2 * i + 1]) << 8);
    }
  }
}

void PutWord(char* at, int16_t value) { PutWords(at, {value}); }

int16_t GetWord(const char* at) {
  int16_t word[1];
  GetWords(at, word);
  return word[0];
}

// The six words follow the tag in the stamp's own order, so on a
// little-endian machine they are its bytes.
constexpr bool kStampIsItsWords =
    std::endian::native == std::endian::little && std::is_standard_layout_v<TTimeStamp> &&
    std::is_trivially_copyable_v<TTimeStamp> && sizeof(TTimeStamp) == 12 &&
    offsetof(TTimeStamp, Day) == 0 && offsetof(TTimeStamp, Month) == 2 &&
    offsetof(TTimeStamp, Year) == 4 && offsetof(TTimeStamp, Hour) == 6 &&
    offsetof(TTimeStamp, Minute) == 8 && offsetof(TTimeStamp, Second) == 10;

void PutStamp(char* at, const TTimeStamp& s) {
  PutWord(at, TTimeStamp::TypeNumber);
  if constexpr (kStampIsItsWords) {
    std::memcpy(at + 2, &s, sizeof s);
  } else {
    PutWord(at + 2, s.Day);
    PutWord(at + 4, s.Month);
    PutWord(at + 6, s.Year);
    PutWord(at + 8, s.Hour);
    PutWord(at + 10, s.Minute);
    PutWord(at + 12, s.Second);
  }
}

void GetStamp(const char* at, TTimeStamp& s) {
  if constexpr (kStampIsItsWords) {
    std::memcpy(&s, at + 2, sizeof s);
  } else {
    s.Day = GetWord(at + 2);
    s.Month = GetWord(at + 4);
    s.Year = GetWord(at + 6);
    s.Hour = GetWord(at + 8);
    s.Minute = GetWord(at + 10);
    s.Second = GetWord(at + 12);
  }
}

// The six flag bytes after the weekdays, in their stored order.
void SetFlags(TEntry& e, const uint8_t (&flags)[6]) {
  e.CatchUpAll = flags[0];
  e.CatchUpLast = flags[1];
  e.CatchUpNone = flags[2];
  e.IsMessage = flags[3];
  e.IsProgram = flags[4];
  e.Minimized = flags[5];
}

bool SameButYear(const TTimeStamp& a, const TTimeStamp& b) {
  return a.Day == b.Day && a.Month == b.Month && a.Hour == b.Hour && a.Minute == b.Minute &&
         a.Second == b.Second;
}

}  // namespace

std::string IntervalUnitName(int16_t unit) {
  static const char* const kNames[6] = {"einmalig", "Minuten", "Stunden",
                                        "Tage",     "Monate",  "Jahre"};
  return unit >= 0 && unit < 6 ? kNames[unit] : "";
}

TEntry::TEntry(const std::string& description, const std::string& command, uint8_t hour,
               uint8_t minute, int16_t day, int16_t month, int16_t year, bool monday, bool tuesday,
               bool wednesday, bool thursday, bool friday, bool saturday, bool sunday,
               bool catchUpAll, bool catchUpLast, bool catchUpNone, bool isMessage, bool isProgram,
               bool minimized, int16_t intervalCount, int16_t intervalUnit)
    : Days{monday, tuesday, wednesday, thursday, friday, saturday, sunday},
      CatchUpAll(catchUpAll),
      CatchUpLast(catchUpLast),
      CatchUpNone(catchUpNone),
      IsMessage(isMessage),
      IsProgram(isProgram),
      Minimized(minimized),
      IntervalCount(intervalCount),
      IntervalUnit(intervalUnit),
      FirstRun(day, month, year, hour, minute, 0) {
  // One line each: a break would split the execution list's line and the
  // log's.
  platform::CopyText(Description, platform::OneLineCp1252(description));
  platform::CopyText(Command, platform::OneLineCp1252(command));
  CopyStamp(NextRun, FirstRun);
  if (CatchUpNone && IntervalUnit != Unit(Units::Once)) {
    // With the clock's seconds: a first run at 10:00 made at 10:00:30 is past.
    const platform::LocalTime t = platform::GetLocalTime();
    const TTimeStamp now(static_cast<int16_t>(t.Day), static_cast<int16_t>(t.Month),
                         static_cast<int16_t>(t.Year), static_cast<int16_t>(t.Hour),
                         static_cast<int16_t>(t.Minute), static_cast<int16_t>(t.Second));
    AdvancePast(now, false);
  }
}

void TEntry::Advance() {
  switch (static_cast<Units>(IntervalUnit)) {
    case Units::Once:
      NextRun.SetZero();
      break;
    case Units::Minutes:
      NextRun.AddMinutes(IntervalCount);
      break;
    case Units::Hours:
      NextRun.AddHours(IntervalCount);
      break;
    case Units::Days:
      NextRun.AddDays(IntervalCount);
      break;
    case Units::Months:
      NextRun.AddMonths(IntervalCount);
      break;
    case Units::Years:
      NextRun.AddYears(IntervalCount);
      break;
  }
}

// Months and years: a step depends only on day, month, time of day and
// whether the year is a leap year, and adds to the year. So once the stamp
// comes back to the same day, month and time with the year moved on by a
// multiple of 4, the steps since then repeat exactly; whole rounds of them are
// taken at once while they all stay in years before now's.
void TEntry::AdvancePast(const TTimeStamp& now, bool orEqual) {
  if (IntervalCount < 1 || IntervalUnit < Unit(Units::Minutes) ||
      IntervalUnit > Unit(Units::Years) || NextRun.IsZero()) {
    return;
  }
  const auto due = [&] {
    const int16_t c = Compare(NextRun, now);
    return orEqual ? c <= 0 : c < 0;
  };
  const bool linear = IntervalUnit <= Unit(Units::Days);
  TTimeStamp round;  // where the current round of month or year steps began
  bool inRound = false;
  for (long steps = 0; steps < kMaxSingleSteps && due(); ++steps) {
    if (linear) {
      SkipWholeSteps(NextRun, now, IntervalUnit, IntervalCount);
    } else if (inRound && SameButYear(NextRun, round) && NextRun.Year > round.Year &&
               (NextRun.Year - round.Year) % 4 == 0) {
      const int years = NextRun.Year - round.Year;
      const int rounds = (now.Year - 1 - NextRun.Year) / years;
      if (rounds > 0) NextRun.Year = static_cast<int16_t>(NextRun.Year + rounds * years);
      round = NextRun;
    }
    const TTimeStamp before = NextRun;
    Advance();
    if (Compare(NextRun, before) <= 0) return;
    if (!linear && (!inRound || NextRun.Day != round.Day || NextRun.Hour != round.Hour ||
                    NextRun.Minute != round.Minute || NextRun.Second != round.Second)) {
      round = NextRun;
      inRound = true;
    }
  }
}

void TEntry::WriteTo(ObjectStream& stream) const {
  stream.WriteBytes(Description, sizeof Description);
  stream.WriteBytes(Command, sizeof Command);
  stream.WriteBytes(Days, sizeof Days);
  const uint8_t flags[6] = {CatchUpAll, CatchUpLast, CatchUpNone, IsMessage, IsProgram, Minimized};
  stream.WriteBytes(flags, sizeof flags);
  stream.WriteWord(IntervalCount);
  stream.WriteWord(IntervalUnit);
  for (const TTimeStamp* stamp : {&FirstRun, &LastRun, &NextRun}) {
    const TStampObject object(*stamp);
    stream.Put(&object);
  }
}

void TEntry::ToRecord(char* __restrict record) const {
  PutWord(record, TypeNumber);
  std::memcpy(record + kDescriptionAt, Description, sizeof Description);
  std::memcpy(record + kCommandAt, Command, sizeof Command);
  std::memcpy(record + kDaysAt, Days, sizeof Days);
  const uint8_t flags[6] = {CatchUpAll, CatchUpLast, CatchUpNone, IsMessage, IsProgram, Minimized};
  std::memcpy(record + kFlagsAt, flags, sizeof flags);
  PutWord(record + kCountAt, IntervalCount);
  PutWord(record + kUnitAt, IntervalUnit);
  PutStamp(record + kStampsAt, FirstRun);
  PutStamp(record + kStampsAt + kStampSize, LastRun);
  PutStamp(record + kStampsAt + 2 * kStampSize, NextRun);
}

// The record is never the entry: with __restrict the members' default zeroes,
// which the copy overwrites, are not stored first.
TEntry::TEntry(RecordTag, const char* __restrict record) {
  std::memcpy(Description, record + kDescriptionAt, sizeof Description);
  std::memcpy(Command, record + kCommandAt, sizeof Command);
  Description[kTextSize - 1] = 0;
  Command[kTextSize - 1] = 0;
  std::memcpy(Days, record + kDaysAt, sizeof Days);
  uint8_t flags[6];
  std::memcpy(flags, record + kFlagsAt, sizeof flags);
  SetFlags(*this, flags);
  IntervalCount = GetWord(record + kCountAt);
  IntervalUnit = GetWord(record + kUnitAt);
  GetStamp(record + kStampsAt, FirstRun);
  GetStamp(record + kStampsAt + kStampSize, LastRun);
  GetStamp(record + kStampsAt + 2 * kStampSize, NextRun);
}

void* TEntry::operator new(std::size_t size) {
  return size == kSlotSize ? TakeSlot() : ::operator new(size);
}

void TEntry::ReserveSlots(std::size_t count) { ReserveBlock(count); }

void TEntry::operator delete(void* entry, std::size_t size) noexcept {
  if (!entry) return;
  if (size == kSlotSize) {
    GiveSlot(entry);
  } else {
    ::operator delete(entry, size);
  }
}

namespace {

bool TagsInPlace(const char* record) {
  return GetWord(record) == TEntry::TypeNumber &&
         GetWord(record + kStampsAt) == TTimeStamp::TypeNumber &&
         GetWord(record + kStampsAt + kStampSize) == TTimeStamp::TypeNumber &&
         GetWord(record + kStampsAt + 2 * kStampSize) == TTimeStamp::TypeNumber;
}

// The slots a load fills lie side by side (a run of freed ones, a block). The
// slot a few entries on is asked for, for writing, while this one is built:
// with other programs keeping the memory busy, waiting on each slot's first
// store made the load about a quarter longer. Only a hint, which never faults,
// wherever the slots end.
void PrefetchSlotsAfter(const TEntry* entry) {
  constexpr std::size_t kAhead = 8;
  const std::uintptr_t ahead = Address(entry) + kAhead * kSlotSize;
  for (std::size_t line = 0; line < kSlotSize; line += 64) {
    __builtin_prefetch(reinterpret_cast<const void*>(ahead + line), 1);
  }
}

}  // namespace

std::size_t TEntry::FromRecords(const char* records, std::size_t count,
                                std::vector<std::unique_ptr<TEntry>>& entries,
                                std::vector<uint64_t>& keys) {
  std::size_t taken = 0;
  for (; taken < count; ++taken) {
    const char* record = records + taken * kRecordSize;
    if (!TagsInPlace(record)) break;
    // Keyed from the record, which is in the cache, not from the new entry.
    TTimeStamp nextRun;
    GetStamp(record + kStampsAt + 2 * kStampSize, nextRun);
    std::unique_ptr<TEntry> entry(new TEntry(RecordTag{}, record));
    PrefetchSlotsAfter(entry.get());
    keys.push_back(NextRunKey(nextRun));
    entries.push_back(std::move(entry));
  }
  return taken;
}

std::unique_ptr<TStreamable> TEntry::ReadFrom(ObjectStream& stream) {
  auto entry = std::make_unique<TEntry>();
  stream.ReadBytes(entry->Description, sizeof entry->Description);
  stream.ReadBytes(entry->Command, sizeof entry->Command);
  // A damaged file need not hold the terminating zero.
  entry->Description[kTextSize - 1] = 0;
  entry->Command[kTextSize - 1] = 0;
  stream.ReadBytes(entry->Days, sizeof entry->Days);
  uint8_t flags[6];
  stream.ReadBytes(flags, sizeof flags);
  SetFlags(*entry, flags);
  entry->IntervalCount = stream.ReadWord();
  entry->IntervalUnit = stream.ReadWord();
  for (TTimeStamp* stamp : {&entry->FirstRun, &entry->LastRun, &entry->NextRun}) {
    std::unique_ptr<TStampObject> read = stream.GetRequired<TStampObject>();
    if (!read) return nullptr;
    *stamp = read->Stamp;
  }
  if (stream.Status() != stOk) return nullptr;
  return entry;
}

long long StepMinutes(const TEntry& E) {
  switch (static_cast<IntervalUnit>(E.IntervalUnit)) {
    case IntervalUnit::Minutes:
      return E.IntervalCount;
    case IntervalUnit::Hours:
      return E.IntervalCount * 60LL;
    case IntervalUnit::Days:
      return E.IntervalCount * 1440LL;
    default:
      return 0;
  }
}

}  // namespace schedule
