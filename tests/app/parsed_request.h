#pragma once

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/terminal/changecommands.h"

namespace testrun {

// The request `deroziri --neu` makes of `words` (after the option); a wrong
// call fails the test.
inline app::TEntryRequest Parsed(const std::vector<std::string>& words) {
  const auto parsed = app::ParseNewEntry(words);
  if (const auto* wrong = std::get_if<app::TWrongCall>(&parsed)) ADD_FAILURE() << wrong->Message;
  return std::holds_alternative<app::TEntryRequest>(parsed) ? std::get<app::TEntryRequest>(parsed)
                                                            : app::TEntryRequest{};
}

}  // namespace testrun
