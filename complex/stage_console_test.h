// For the tests of single stages of complex: a console on a scripted
// machine, so a stage can be called with its records and its dialogue,
// tones and screen cells read back.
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
  // The characters of `count` cells from (row, column), a blank where none was written.
  std::string cells(int row, int column, int count) {
    std::string text;
    for (int c = column; c < column + count; ++c) {
      const char32_t cell = session_.machine().screen().cell(row, c);
      text.push_back(cell == 0 ? ' ' : static_cast<char>(cell));
    }
    return text;
  }

 private:
  ScriptedSession session_;
  Console console_;
};

}  // namespace splane
