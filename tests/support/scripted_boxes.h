#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/dialog/messagebox.h"

namespace testsupport {

// Records every message box and answers from a script; with the script used
// up it answers as Escape would, so that a test whose code keeps asking (a
// lasting save fault answered "Wiederholen") ends instead of looping. OnShow
// runs while the box "is open", so a test can act as the message loop would.
// It is installed for its lifetime and then puts back what was there.
class ScriptedMessageBoxes : public platform::MessageBoxHandler {
 public:
  struct Shown {
    const platform::Window* Owner;
    std::string Text;
    std::string Caption;
    unsigned Style;
    bool Utf8 = false;  // Text is UTF-8 (MessageBoxUtf8), else Windows-1252
  };

  ScriptedMessageBoxes() : previous_(platform::SetMessageBoxHandler(this)) {}
  ~ScriptedMessageBoxes() override { platform::SetMessageBoxHandler(previous_); }
  ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
  ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

  int Show(const platform::Window* owner, const std::string& text, const std::string& caption,
           unsigned style) override {
    return Record({owner, text, caption, style, false});
  }
  int ShowUtf8(const platform::Window* owner, const std::string& text, const std::string& caption,
               unsigned style) override {
    return Record({owner, text, caption, style, true});
  }

  std::deque<int> Answers;
  std::vector<Shown> Boxes;
  std::function<void(const Shown&)> OnShow;
  int OpenCount = 0;   // boxes open right now (nested through OnShow)
  int Unscripted = 0;  // boxes answered with the script used up

 private:
  int Record(Shown shown) {
    Boxes.push_back(shown);
    ++OpenCount;
    if (OnShow) OnShow(shown);
    --OpenCount;
    if (Answers.empty()) {
      ++Unscripted;
      return platform::EscapeAnswer(shown.Style);
    }
    const int answer = Answers.front();
    Answers.pop_front();
    return answer;
  }

  platform::MessageBoxHandler* previous_;
};

}  // namespace testsupport
