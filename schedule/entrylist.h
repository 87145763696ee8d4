#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "schedule/entry.h"
#include "schedule/objectstream.h"

namespace schedule {

// Orders next runs as Compare does, in 64 bits, for the stamps a calendar
// holds (any Year, Month 0..15, Day and Hour 0..31, Minute and Second
// 0..63); every other stamp gets kCheckKey, the zero stamp kNeverKey.
inline uint64_t NextRunKey(const TTimeStamp& NextRun);
inline constexpr uint64_t kCheckKey = 0;
inline constexpr uint64_t kNeverKey = UINT64_MAX;

// Year (offset to be unsigned), Month, Day, Hour, Minute, Second in 16, 4, 5,
// 5, 6 and 6 bits, plus one so that no packed stamp is kCheckKey; false for a
// stamp outside those ranges. Inline, as a load keys 16,380 stamps.
inline bool PackStamp(const TTimeStamp& s, uint64_t& key) {
  const auto within = [](int16_t value, uint16_t high) {
    return static_cast<uint16_t>(value) <= high;
  };
  // One test for all five, without a branch each.
  if (!(within(s.Month, 15) & within(s.Day, 31) & within(s.Hour, 31) & within(s.Minute, 63) &
        within(s.Second, 63))) {
    return false;
  }
  const auto year = static_cast<uint64_t>(static_cast<int32_t>(s.Year) + 32768);
  key = (year << 26 | static_cast<uint64_t>(s.Month) << 22 | static_cast<uint64_t>(s.Day) << 17 |
         static_cast<uint64_t>(s.Hour) << 12 | static_cast<uint64_t>(s.Minute) << 6 |
         static_cast<uint64_t>(s.Second)) +
        1;
  return true;
}

inline uint64_t NextRunKey(const TTimeStamp& NextRun) {
  // Packing is one to one, so only the zero stamp packs to this.
  constexpr uint64_t kZeroStampKey = (uint64_t{32768} << 26) + 1;
  uint64_t key;
  if (!PackStamp(NextRun, key)) return kCheckKey;
  return key == kZeroStampKey ? kNeverKey : key;
}
// The key of `Now` (for the check, the current minute): an entry whose key is
// larger is not due by then. Past every key but kNeverKey for a stamp
// NextRunKey cannot order.
uint64_t NowKey(const TTimeStamp& Now);

// All schedule entries, in the order they were appended (not sorted). The
// list owns them. Limit is the capacity the data file records; it grows by
// Delta when the list is full and never beyond kMaxCount.
//
// Beside the entries the list keeps their next-run keys packed, so that the
// check of every second reads 8 bytes per entry (or, with none due, one
// word) instead of a cache line of each. The keys are recomputed after any
// member that hands out an entry to change or changes the list; the check
// and the start-up skip re-key the entries they move on (RunMovedOn). A list
// read from a file comes with its keys. A pointer kept from
// EntryAt or FindByDescription is for the moment: a NextRun written through
// it after the next tick needs another EntryAt (or Touch) to be seen.
class TEntryList : public TStreamable {
 public:
  static constexpr int16_t TypeNumber = 1001;
  static constexpr int16_t kMaxCount = 16380;

  TEntryList() = default;  // Limit 20, Delta 5

  int16_t Count() const { return static_cast<int16_t>(items_.size()); }
  int16_t Limit() const { return limit_; }
  int16_t Delta() const { return delta_; }

  // Null outside 0 <= i < Count.
  TEntry* EntryAt(int i) const;
  // For reading only: leaves the next-run keys alone. 0 <= i < Count.
  const TEntry& At(int i) const { return *items_[static_cast<std::size_t>(i)]; }
  // Makes the keys be recomputed before the next check reads them.
  void Touch() const { keysValid_ = false; }

  // For the check and the start-up skip, which write NextRun only through
  // RunMovedOn. True when
  // no entry may be due at `nowKey` (see NowKey).
  bool NoneDue(uint64_t nowKey) const;
  // The entry at `i` when it may be due at `nowKey`, else null (also outside
  // the list); the exact test is the caller's.
  TEntry* DueCandidate(int i, uint64_t nowKey) const;
  // The check or the skip has moved the NextRun of the entry at `i` on.
  void RunMovedOn(int i);
  // Takes the entry and returns true; with kMaxCount entries already there (or
  // a null entry) returns false and leaves `entry` with the caller.
  bool Append(std::unique_ptr<TEntry>&& entry);
  // The first entry in list order whose Description is exactly `text`.
  TEntry* FindByDescription(const std::string& text) const;
  // Takes that entry out (the ones behind move up) and hands it over; null
  // when none matches.
  std::unique_ptr<TEntry> RemoveByDescription(const std::string& text);

  // An entry out of the list for a while (its change dialog is open): Count,
  // EntryAt and the finds do not see it, so the tick neither runs it, yet every
  // save writes it behind the list's entries, where appending it again puts it.
  // The caller owns it and ends the hold before it goes.
  void HoldOut(const TEntry* entry);
  void EndHold(const TEntry* entry);
  // The held-out entry whose Description is exactly `text`, if any.
  const TEntry* FindHeldOut(const std::string& text) const;

  int16_t StreamType() const override { return TypeNumber; }
  // Count, Limit, Delta as 16-bit words, then every entry through Put, the
  // held-out ones last (counted and making room as if appended).
  void WriteTo(ObjectStream& stream) const override;
  // Keeps the entries read whole before any fault in the file and drops the
  // rest (the stream status then tells of the fault). Null when not even
  // Count, Limit and Delta could be read.
  static std::unique_ptr<TStreamable> ReadFrom(ObjectStream& stream);

 private:
  std::size_t Find(const std::string& text) const;
  void UpdateKeys() const;

  std::vector<std::unique_ptr<TEntry>> items_;
  std::vector<const TEntry*> heldOut_;
  // Parallel to items_; valid only with keysValid_. earliest_ is their
  // minimum when earliestValid_.
  mutable std::vector<uint64_t> keys_;
  mutable uint64_t earliest_ = kNeverKey;
  mutable bool keysValid_ = false;
  mutable bool earliestValid_ = false;
  int16_t limit_ = 20;
  int16_t delta_ = 5;
};

}  // namespace schedule
