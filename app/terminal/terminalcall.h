#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/filenames.h"

// What every command of the terminal works with, and how it answers a wrong
// call.
namespace app {

// One call from a terminal: the values after the option, the program's files,
// `Program` to name it in messages, and where the answer goes.
struct TTerminalCall {
  const std::vector<std::string>& Values;
  const TFileNames& Names;
  const std::string& Program;
  std::ostream& Out;
  std::ostream& Err;
};

// Every %s of `pattern` becomes `name`.
std::string FillName(std::string_view pattern, const std::string& name);

// Windows-1252 `text` for the terminal, in UTF-8. Control bytes, and the five
// bytes Windows-1252 leaves unassigned (C1 controls once converted), could
// steer the terminal; they show as '?' (a tab too, which would break columns).
std::string TerminalText(std::string_view text);

// UTF-8 `text` from outside (a calendar's names and values) for the terminal:
// control characters, C1 ones too, show escaped as "\x1B", so that none
// steers the terminal.
std::string TerminalUtf8(std::string_view text);

// The message (Windows-1252) and the pointer to the help on `err`; returns 2.
int WrongCall(const std::string& message, const std::string& program, std::ostream& err);

}  // namespace app
