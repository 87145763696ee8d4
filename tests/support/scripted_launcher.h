#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/launcher.h"

namespace testsupport {

// Records every launch and answers from a script; with the script used up it
// answers what AnswerFor gives for the command line, or 33 (started). It is
// installed for its lifetime and then puts back what was there.
class ScriptedLauncher : public platform::LauncherHandler {
 public:
  struct Launched {
    std::string CommandLine;
    int Show;
  };

  ScriptedLauncher() : previous_(platform::SetLauncherHandler(this)) {}
  ~ScriptedLauncher() override { platform::SetLauncherHandler(previous_); }
  ScriptedLauncher(const ScriptedLauncher&) = delete;
  ScriptedLauncher& operator=(const ScriptedLauncher&) = delete;

  int Launch(const std::string& commandLine, int show) override {
    Launches.push_back({commandLine, show});
    if (Answers.empty()) return AnswerFor ? AnswerFor(commandLine) : 33;
    const int answer = Answers.front();
    Answers.pop_front();
    return answer;
  }

  std::deque<int> Answers;
  std::function<int(const std::string& commandLine)> AnswerFor;
  std::vector<Launched> Launches;

 private:
  platform::LauncherHandler* previous_;
};

}  // namespace testsupport
