#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/messagestyle.h"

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

// Message boxes open right now, nested in each other's message loops.
int OpenMessageBoxes();

class MessageBoxHandler {
 public:
  virtual ~MessageBoxHandler() = default;
  virtual int Show(const Window* owner, const std::string& text, const std::string& caption,
                   unsigned style) = 0;
};

// nullptr restores the real message box. The caller keeps ownership.
void SetMessageBoxHandler(MessageBoxHandler* handler);

// Test double: records every box and answers from a script; with the script
// used up it answers the box's first button (OK, Retry, Yes). OnShow runs
// while the box "is open", so a test can act as the message loop would.
class ScriptedMessageBoxes : public MessageBoxHandler {
 public:
  struct Shown {
    const Window* Owner;
    std::string Text;
    std::string Caption;
    unsigned Style;
  };

  ScriptedMessageBoxes();  // installs itself
  ~ScriptedMessageBoxes() override;
  ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
  ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

  int Show(const Window* owner, const std::string& text, const std::string& caption,
           unsigned style) override;

  std::deque<int> Answers;
  std::vector<Shown> Boxes;
  std::function<void(const Shown&)> OnShow;
  int OpenCount = 0;  // boxes open right now (nested through OnShow)
};

}  // namespace platform
