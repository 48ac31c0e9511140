// For the tests of single stages: a console on a scripted machine, so a
// stage can be called directly with its records and its dialogue read back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/scripted_session.h"

namespace splane {

class StageConsole {
 public:
  explicit StageConsole(std::string_view input) : session_(input), console_(session_.machine()) {}
  Console& console() { return console_; }
  std::string transcript() {
    session_.machine().presenter().present(session_.machine().screen());
    return session_.transcript();
  }
  const std::vector<Tone>& tones() const { return session_.tones(); }

 private:
  ScriptedSession session_;
  Console console_;
};

}  // namespace splane
