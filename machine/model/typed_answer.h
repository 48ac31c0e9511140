// The answer being typed after a prompt, as the screen shows it. The
// keyboard edits the answer and the console shows each state of it on the
// screen, so a display can show it as it is typed; the screen's log gets
// only the answer as it stood when it was ended.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace splane {

// A cell of the text grid, 1-based.
struct CellPlace {
  int row = 1;
  int column = 1;
  friend bool operator==(const CellPlace&, const CellPlace&) = default;
};

// One character of the answer and the cell that shows it.
struct AnswerCell {
  char32_t character = 0;  // as the cell shows it
  CellPlace place;
  bool wrapped = false;  // the line wrapped just before it
  friend bool operator==(const AnswerCell&, const AnswerCell&) = default;
};

struct TypedAnswer {
  std::string text;               // UTF-8, as typed
  size_t cursor = 0;              // bytes of the text before the cursor
  std::vector<AnswerCell> cells;  // one for each character of the text
};

}  // namespace splane
