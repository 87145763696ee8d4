// The properties every profile file must keep, whatever its bytes: shared by
// the libFuzzer target and the bounded mutation loop that the tests run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/cp1252literal.h"
#include "platform/core/profile.h"

namespace fuzzcheck {

// Names and values as the program writes them, in spellings that must meet:
// case, umlauts, blanks around names.
inline constexpr std::string_view kSections[] = {"Allgemeines", "ALLGEMEINES", " a ",           "a",
                                                 "Grün"_cp,     "GRÜN"_cp,     "Sekundenzeiger"};
inline constexpr std::string_view kKeys[] = {"X", "x", "Rot", "Grün"_cp, "GRÜN"_cp, " k", "K"};
inline constexpr std::string_view kValues[] = {"", "12", "Ja", "v=w", "ä ä"_cp, "[x]", ";c"};

// Empty when the properties hold, else what failed. `choice` picks the names.
inline std::string CheckProfileBytes(std::string_view bytes, std::size_t choice) {
  const auto pick = [&](const auto& list) {
    const auto& item = list[choice % std::size(list)];
    choice /= std::size(list);
    return item;
  };
  const std::string_view section = pick(kSections);
  const std::string_view key = pick(kKeys);
  const std::string_view value = pick(kValues);
  const std::string_view otherSection = pick(kSections);
  const std::string_view otherKey = pick(kKeys);

  // Reading never fails and fills at most the buffer.
  const std::string before = platform::ProfileStringFromBytes(bytes, section, key, "-", 8);
  if (before.size() > 7) return "value longer than its buffer";
  const std::string otherBefore =
      platform::ProfileStringFromBytes(bytes, otherSection, otherKey, "-", 127);

  const auto written = platform::ProfileBytesWithValue(bytes, section, key, value);
  if (!written) return "a valid write was refused";
  if (platform::ProfileStringFromBytes(*written, section, key, "-", 127) != value) {
    return "the written value does not read back";
  }
  const auto again = platform::ProfileBytesWithValue(*written, section, key, value);
  if (!again || *again != *written) return "writing the same value again changed the bytes";
  const std::string otherAfter =
      platform::ProfileStringFromBytes(*written, otherSection, otherKey, "-", 127);
  const bool same =
      platform::ProfileStringFromBytes("[" + std::string(section) + "]\n" + std::string(key) + "=1",
                                       otherSection, otherKey, "-", 127) == "1";
  if (!same && otherAfter != otherBefore) return "a write changed another key";
  // A new key only adds lines.
  const bool missing =
      before == "-" && platform::ProfileStringFromBytes(bytes, section, key, "+", 8) == "+";
  if (missing && written->size() < bytes.size()) return "a new key lost bytes of the file";
  return {};
}

}  // namespace fuzzcheck
