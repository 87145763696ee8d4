#include "calendar/mirrorstate.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

namespace calendar {
namespace {

constexpr std::string_view kHeader = "Deroziri-Kalenderordner 1\t";

std::vector<std::string_view> Split(std::string_view line, char at) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t cut = line.find(at);
    parts.push_back(line.substr(0, cut));
    if (cut == std::string_view::npos) return parts;
    line.remove_prefix(cut + 1);
  }
}

template <typename T>
std::optional<T> Number(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The description in hex: a damaged data file's may hold any byte.
std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const auto byte = Number<unsigned>(hex.substr(i, 2));
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
  }
  return out;
}

}  // namespace

uint64_t Hash(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

uint64_t CommandHash(std::string_view command) {
  const uint64_t hash = Hash(command);
  return hash == 0 ? 1 : hash;
}

bool SameFile(const platform::FileIdentity& a, const platform::FileIdentity& b) {
  return a.Exists && b.Exists && a.Device == b.Device && a.Inode == b.Inode && a.Size == b.Size &&
         a.ModifiedSeconds == b.ModifiedSeconds && a.ModifiedNanoseconds == b.ModifiedNanoseconds;
}

TMirrorState TMirrorState::Parse(std::string_view text, const std::string& folder) {
  TMirrorState state;
  state.Folder = folder;
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos || text.substr(0, end) != std::string(kHeader) + folder)
    return state;
  const auto damaged = [&folder] { return TMirrorState{folder, {}, {}}; };
  for (const std::string_view line : Split(text.substr(end + 1), '\n')) {
    if (line.empty()) continue;
    const std::vector<std::string_view> f = Split(line, '\t');
    if (f.size() == 3 && f[0].empty()) {
      auto from = FromHex(f[1]), to = FromHex(f[2]);
      if (!from || !to) return damaged();
      state.Renamed[std::move(*from)] = std::move(*to);
      continue;
    }
    if (f.size() != 12 || f[2].size() != 1 || f[0].empty()) return damaged();
    TMirrorRecord r;
    r.Uid = f[1];
    r.State = static_cast<TMirrorRecord::Kind>(f[2][0]);
    using U = unsigned long long;
    const auto device = Number<U>(f[3]), inode = Number<U>(f[4]), size = Number<U>(f[5]),
               seconds = Number<U>(f[6]), nanoseconds = Number<U>(f[7]), fileHash = Number<U>(f[8]),
               entryHash = Number<U>(f[9]), confirmed = Number<U>(f[10]);
    const auto description = FromHex(f[11]);
    if (!device || !inode || !size || !seconds || !nanoseconds || !fileHash || !entryHash ||
        !confirmed || !description ||
        (r.State != TMirrorRecord::Kind::Entry && r.State != TMirrorRecord::Kind::Skipped &&
         r.State != TMirrorRecord::Kind::Waiting))
      return damaged();
    r.Identity.Exists = true;
    r.Identity.Device = *device;
    r.Identity.Inode = *inode;
    r.Identity.Size = static_cast<long long>(*size);
    r.Identity.ModifiedSeconds = static_cast<long long>(*seconds);
    r.Identity.ModifiedNanoseconds = static_cast<long long>(*nanoseconds);
    r.FileHash = *fileHash;
    r.EntryHash = *entryHash;
    r.Confirmed = *confirmed;
    r.Description = *description;
    state.Records.emplace(std::string(f[0]), std::move(r));
  }
  return state;
}

std::string TMirrorState::Text() const {
  std::string out = std::string(kHeader) + Folder + "\n";
  for (const auto& [file, r] : Records) {
    char numbers[256];
    std::snprintf(
        numbers, sizeof numbers, "%llx\t%llx\t%llx\t%llx\t%llx\t%llx\t%llx\t%llx",
        r.Identity.Device, r.Identity.Inode, static_cast<unsigned long long>(r.Identity.Size),
        static_cast<unsigned long long>(r.Identity.ModifiedSeconds),
        static_cast<unsigned long long>(r.Identity.ModifiedNanoseconds),
        static_cast<unsigned long long>(r.FileHash), static_cast<unsigned long long>(r.EntryHash),
        static_cast<unsigned long long>(r.Confirmed));
    out += file + "\t" + r.Uid + "\t" + static_cast<char>(r.State) + "\t" + numbers + "\t" +
           Hex(r.Description) + "\n";
  }
  for (const auto& [from, to] : Renamed) {
    out += '\t';
    out += Hex(from);
    out += '\t';
    out += Hex(to);
    out += '\n';
  }
  return out;
}

}  // namespace calendar
