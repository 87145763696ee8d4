#pragma once

#include <string>

#include "platform/core/messagestyle.h"

namespace platform {

class Window;

// Boxes open at once, nested in each other's message loops, beyond which
// MessageBox refuses further boxes. An ordinary thread stack holds them with a
// wide margin.
inline constexpr int MaxNestedMessageBoxes = 64;

// Shows a modal message box and returns the button chosen, or 0 when the box
// could not be shown (also when MaxNestedMessageBoxes are open already). Text and caption are
// Windows-1252; a carriage return breaks the line. Other windows' timers keep running while it is
// open.
int MessageBox(const Window* owner, const std::string& text, const std::string& caption,
               unsigned style);

// As MessageBox, for a text that names characters Windows-1252 cannot hold:
// `text` is UTF-8 (a carriage return still breaks the line).
int MessageBoxUtf8(const Window* owner, const std::string& text, const std::string& caption,
                   unsigned style);

// Message boxes open right now, nested in each other's message loops.
int OpenMessageBoxes();

class MessageBoxHandler {
 public:
  virtual ~MessageBoxHandler() = default;
  virtual int Show(const Window* owner, const std::string& text, const std::string& caption,
                   unsigned style) = 0;
  // A box of MessageBoxUtf8; the text is UTF-8.
  virtual int ShowUtf8(const Window* owner, const std::string& text, const std::string& caption,
                       unsigned style) = 0;
};

// Installs `handler` (nullptr: the real message box) and returns the one it
// replaces, so that a test double can put it back. The caller keeps ownership.
MessageBoxHandler* SetMessageBoxHandler(MessageBoxHandler* handler);

// The answer of a box of `style` closed with Escape: Cancel, else No, else
// its only button.
int EscapeAnswer(unsigned style);

}  // namespace platform
