// Text written straight onto the screen model, one character a cell, for
// the tests that lay out a screen without a console.
#pragma once

#include <string_view>

#include "machine/model/screen.h"
#include "machine/model/utf8.h"

namespace splane {

// At the cursor, wrapping at column 80 as the screen does.
inline void write_text(Screen& screen, std::string_view text) {
  for_each_character(text, [&](char32_t c) { screen.put_character(c); });
}

inline void print_at(Screen& screen, int row, int column, std::string_view text) {
  screen.locate(row, column);
  write_text(screen, text);
}

}  // namespace splane
