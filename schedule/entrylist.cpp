#include "schedule/entrylist.h"

#include <algorithm>
#include <string_view>

namespace schedule {

TEntry* TEntryList::EntryAt(int i) const {
  return i >= 0 && i < Count() ? items_[static_cast<std::size_t>(i)].get() : nullptr;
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
  return true;
}

void TEntryList::HoldOut(const TEntry* entry) {
  if (entry && std::find(heldOut_.begin(), heldOut_.end(), entry) == heldOut_.end())
    heldOut_.push_back(entry);
}

void TEntryList::EndHold(const TEntry* entry) { std::erase(heldOut_, entry); }

std::size_t TEntryList::Find(const std::string& text) const {
  const auto match = std::find_if(items_.begin(), items_.end(), [&](const auto& entry) {
    return std::string_view(entry->Description) == text;
  });
  return static_cast<std::size_t>(match - items_.begin());
}

TEntry* TEntryList::FindByDescription(const std::string& text) const {
  const std::size_t i = Find(text);
  return i < items_.size() ? items_[i].get() : nullptr;
}

std::unique_ptr<TEntry> TEntryList::RemoveByDescription(const std::string& text) {
  const std::size_t i = Find(text);
  if (i == items_.size()) return nullptr;
  std::unique_ptr<TEntry> entry = std::move(items_[i]);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
  return entry;
}

void TEntryList::WriteTo(ObjectStream& stream) const {
  const int count = Count() + static_cast<int>(heldOut_.size());
  int16_t limit = limit_;
  for (int n = Count(); n < count; ++n) limit = GrownLimit(limit, delta_, n);
  stream.WriteWord(static_cast<int16_t>(count));
  stream.WriteWord(limit);
  stream.WriteWord(delta_);
  for (const auto& entry : items_) stream.Put(entry.get());
  for (const TEntry* entry : heldOut_) stream.Put(entry);
}

// Nothing is reserved from the file's Count or Limit: the vector grows with
// the entries actually read, so a hostile Count costs nothing.
std::unique_ptr<TStreamable> TEntryList::ReadFrom(ObjectStream& stream) {
  const int16_t count = stream.ReadWord();
  const int16_t limit = stream.ReadWord();
  const int16_t delta = stream.ReadWord();
  if (stream.Status() != stOk) return nullptr;
  auto list = std::make_unique<TEntryList>();
  list->delta_ = delta;
  // A Count beyond the largest list still gives the entries that fit in one.
  const int16_t wanted = std::clamp<int16_t>(count, 0, kMaxCount);
  for (int16_t i = 0; i < wanted && stream.Status() == stOk; ++i) {
    std::unique_ptr<TEntry> entry = stream.GetRequired<TEntry>();
    if (!entry) break;
    list->items_.push_back(std::move(entry));
  }
  if (count != wanted) stream.Error(stGetError);
  list->limit_ = std::clamp<int16_t>(limit, list->Count(), kMaxCount);
  return list;
}

}  // namespace schedule
