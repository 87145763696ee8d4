#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "schedule/entry.h"
#include "schedule/objectstream.h"

namespace schedule {

// All schedule entries, in the order they were appended (not sorted). The
// list owns them. Limit is the capacity the data file records; it grows by
// Delta when the list is full and never beyond kMaxCount.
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

  std::vector<std::unique_ptr<TEntry>> items_;
  std::vector<const TEntry*> heldOut_;
  int16_t limit_ = 20;
  int16_t delta_ = 5;
};

}  // namespace schedule
