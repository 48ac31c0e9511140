// For the tests of single stages: a console on a scripted machine, so a
// stage can be called directly with its records, and its dialogue, tones
// and screen read back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/testing/scripted_session.h"

namespace splane {

// The characters of `count` cells of a screen from (row, column): a blank
// where none was written, '?' for a character outside ASCII.
inline std::string screen_text(const Screen& screen, int row, int column, int count) {
  std::string text;
  for (int c = column; c < column + count; ++c) {
    const char32_t cell = screen.cell(row, c);
    text.push_back(cell == 0 ? ' ' : (cell < 128 ? static_cast<char>(cell) : '?'));
  }
  return text;
}

class StageConsole {
 public:
  explicit StageConsole(std::string_view input) : session_(input), console_(session_.machine()) {}
  Console& console() { return console_; }
  // The transcript so far, with what the display has not yet written.
  std::string transcript() {
    session_.machine().present();
    return session_.transcript();
  }
  // The tones so far, with those not yet presented.
  const std::vector<Tone>& tones() {
    session_.machine().present();
    return session_.tones();
  }
  const Screen& screen() { return session_.machine().screen(); }
  std::string cells(int row, int column, int count) { return screen_text(screen(), row, column, count); }
  // Ends the session as the end of a program does, so a graphics screen
  // still shown is kept with the others.
  void finish() { session_.machine().finish(RunEnding::normal); }
  const std::vector<Screen>& graphics_screens() const { return session_.graphics_screens(); }

 private:
  ScriptedSession session_;
  Console console_;
};

}  // namespace splane
