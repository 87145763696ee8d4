#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Window;

// Styles and answers by their old numbers.
enum : unsigned {
  MB_OK = 0x00,
  MB_OKCANCEL = 0x01,
  MB_YESNOCANCEL = 0x03,
  MB_YESNO = 0x04,
  MB_RETRYCANCEL = 0x05,
  MB_ICONERROR = 0x10,  // also MB_ICONHAND / MB_ICONSTOP
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_DEFBUTTON2 = 0x100,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };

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
