#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/entryform.h"

namespace app {

// One value of the entry form as `--neu` takes it and the channel carries
// it: the command line gives its words to Read, the channel sends the words
// Write gives back and reads them on the other end with the same Read. A
// new option of --neu is a row here (and its line in the help).
struct TFormOption {
  const char* Name;   // the option; also its key on the channel
  std::size_t Words;  // the words that follow it
  bool Typed;         // offered on the command line (else only --import fills it)
  bool Kind;          // one of --programm and --nachricht
  // Fills the form from the words; a refusal (Windows-1252, the words
  // quoted) when they are not a value of the option.
  std::optional<std::string> (*Read)(forms::TEntryForm& form, std::span<const std::string> words);
  // The words Read takes back; none when the form leaves the value out.
  std::optional<std::vector<std::string>> (*Write)(const forms::TEntryForm& form);
};

extern const std::span<const TFormOption> kFormOptions;

// A value as typed (UTF-8) in quotes, for a message in Windows-1252.
std::string QuotedUtf8AsCp1252(const std::string& utf8);

// A number on the channel: decimal digits, perhaps after a minus, nothing else.
std::optional<int> ChannelNumber(std::string_view text);

// The row of `name`, or null.
const TFormOption* FindFormOption(std::string_view name);

}  // namespace app
