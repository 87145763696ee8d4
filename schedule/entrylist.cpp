#include "schedule/entrylist.h"

#include <algorithm>
#include <string_view>

namespace schedule {
namespace {

// Whole records where the stream's types are the data file's: the same bytes
// as Put and Get field by field, at a fraction of the cost.
bool RecordsFit(const ObjectStream& stream) {
  return stream.ReaderOf(TEntry::TypeNumber) == &TEntry::ReadFrom &&
         stream.ReaderOf(TTimeStamp::TypeNumber) == &TTimeStamp::ReadFrom;
}

}  // namespace

uint64_t NowKey(const TTimeStamp& Now) {
  uint64_t key;
  return PackStamp(Now, key) ? key : kNeverKey - 1;
}

TEntry* TEntryList::EntryAt(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  Touch();  // the caller may change the entry
  return items_[static_cast<std::size_t>(i)].get();
}

void TEntryList::UpdateKeys() const {
  if (!keysValid_) {
    keys_.resize(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) keys_[i] = NextRunKey(items_[i]->NextRun);
    keysValid_ = true;
    earliestValid_ = false;
  }
  if (!earliestValid_) {
    earliest_ = kNeverKey;
    for (const uint64_t key : keys_) earliest_ = std::min(earliest_, key);
    earliestValid_ = true;
  }
}

bool TEntryList::NoneDue(uint64_t nowKey) const {
  UpdateKeys();
  return earliest_ > nowKey;
}

TEntry* TEntryList::DueCandidate(int i, uint64_t nowKey) const {
  if (i < 0 || i >= Count()) return nullptr;
  UpdateKeys();
  const auto at = static_cast<std::size_t>(i);
  return keys_[at] <= nowKey ? items_[at].get() : nullptr;
}

void TEntryList::RunMovedOn(int i) {
  if (i < 0 || i >= Count() || !keysValid_) return;
  const auto at = static_cast<std::size_t>(i);
  const uint64_t key = NextRunKey(items_[at]->NextRun);
  // The entry was due, so it may have been the earliest.
  if (keys_[at] <= earliest_) {
    earliestValid_ = false;
  } else if (key < earliest_) {
    earliest_ = key;
  }
  keys_[at] = key;
}

namespace {

// The limit once a list of `count` entries is full: it grows by Delta, and by
// at least 1 where a damaged file gave a Delta below 1.
int16_t GrownLimit(int16_t limit, int16_t delta, int count) {
  int grown = limit;
  while (count >= grown && grown < TEntryList::kMaxCount) grown += std::max<int>(delta, 1);
  return static_cast<int16_t>(std::min<int>(grown, TEntryList::kMaxCount));
}

}  // namespace

bool TEntryList::Append(std::unique_ptr<TEntry>&& entry) {
  if (!entry || Count() + static_cast<int>(heldOut_.size()) >= kMaxCount) return false;
  limit_ = GrownLimit(limit_, delta_, Count());
  items_.push_back(std::move(entry));
  keys_.push_back(kNeverKey);
  Touch();
  return true;
}

void TEntryList::HoldOut(const TEntry* entry) {
  if (entry && std::find(heldOut_.begin(), heldOut_.end(), entry) == heldOut_.end())
    heldOut_.push_back(entry);
}

void TEntryList::EndHold(const TEntry* entry) { std::erase(heldOut_, entry); }

const TEntry* TEntryList::FindHeldOut(const std::string& text) const {
  const auto match = std::find_if(heldOut_.begin(), heldOut_.end(), [&](const TEntry* entry) {
    return std::string_view(entry->Description) == text;
  });
  return match == heldOut_.end() ? nullptr : *match;
}

std::size_t TEntryList::Find(const std::string& text) const {
  const auto match = std::find_if(items_.begin(), items_.end(), [&](const auto& entry) {
    return std::string_view(entry->Description) == text;
  });
  return static_cast<std::size_t>(match - items_.begin());
}

TEntry* TEntryList::FindByDescription(const std::string& text) const {
  const std::size_t i = Find(text);
  if (i == items_.size()) return nullptr;
  Touch();
  return items_[i].get();
}

std::unique_ptr<TEntry> TEntryList::RemoveByDescription(const std::string& text) {
  const std::size_t i = Find(text);
  if (i == items_.size()) return nullptr;
  std::unique_ptr<TEntry> entry = std::move(items_[i]);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
  keys_.pop_back();
  Touch();
  return entry;
}

void TEntryList::WriteTo(ObjectStream& stream) const {
  const int count = Count() + static_cast<int>(heldOut_.size());
  int16_t limit = limit_;
  for (int n = Count(); n < count; ++n) limit = GrownLimit(limit, delta_, n);
  stream.WriteWord(static_cast<int16_t>(count));
  stream.WriteWord(limit);
  stream.WriteWord(delta_);
  if (!RecordsFit(stream)) {
    for (const auto& entry : items_) stream.Put(entry.get());
    for (const TEntry* entry : heldOut_) stream.Put(entry);
    return;
  }
  // Records go out in runs of about 900 KB, each in one write: in 57 KB
  // writes the same file took a third longer to reach the disk.
  constexpr std::size_t kRun = 4096;
  const auto run = std::make_unique_for_overwrite<char[]>(kRun * TEntry::kRecordSize);
  std::size_t inRun = 0;
  const auto put = [&](const TEntry& entry) {
    entry.ToRecord(run.get() + inRun * TEntry::kRecordSize);
    if (++inRun == kRun) {
      stream.WriteBytes(run.get(), inRun * TEntry::kRecordSize);
      inRun = 0;
    }
  };
  for (const auto& entry : items_) put(*entry);
  for (const TEntry* entry : heldOut_) put(*entry);
  if (inRun > 0) stream.WriteBytes(run.get(), inRun * TEntry::kRecordSize);
}

// Room is reserved for the Count the header announces, never beyond the
// largest list: a hostile Count costs at most 256 KB of vectors and a block of
// slots whose pages become resident only as far as entries are read (a huge
// page at a time where the block has them).
std::unique_ptr<TStreamable> TEntryList::ReadFrom(ObjectStream& stream) {
  const int16_t count = stream.ReadWord();
  const int16_t limit = stream.ReadWord();
  const int16_t delta = stream.ReadWord();
  if (stream.Status() != stOk) return nullptr;
  auto list = std::make_unique<TEntryList>();
  list->delta_ = delta;
  // A Count beyond the largest list still gives the entries that fit in one.
  const int16_t wanted = std::clamp<int16_t>(count, 0, kMaxCount);
  const bool records = RecordsFit(stream);
  list->items_.reserve(static_cast<std::size_t>(wanted));
  list->keys_.reserve(static_cast<std::size_t>(wanted));
  TEntry::ReserveSlots(static_cast<std::size_t>(wanted));
  int i = 0;
  while (i < wanted && stream.Status() == stOk) {
    // The whole records the reader holds, in one go; the first that is not
    // one (or is cut off) goes through the stream, which decides.
    std::size_t taken = 0;
    if (const char* bytes = records ? stream.Peek(TEntry::kRecordSize) : nullptr) {
      const std::size_t run =
          std::min(stream.Held() / TEntry::kRecordSize, static_cast<std::size_t>(wanted - i));
      taken = TEntry::FromRecords(bytes, run, list->items_, list->keys_);
      stream.Skip(taken * TEntry::kRecordSize);
      i += static_cast<int>(taken);
    }
    if (taken > 0) continue;
    std::unique_ptr<TEntry> entry = stream.GetRequired<TEntry>();
    if (!entry) break;
    list->keys_.push_back(NextRunKey(entry->NextRun));
    list->items_.push_back(std::move(entry));
    ++i;
  }
  if (count != wanted) stream.Error(stGetError);
  list->limit_ = std::clamp<int16_t>(limit, list->Count(), kMaxCount);
  // Keyed as read (the load may run on a thread of its own): the start-up skip
  // and the first check then read 8 bytes an entry.
  list->keysValid_ = true;
  return list;
}

}  // namespace schedule
