// One character's shape as it is drawn in the font's tables: eight rows of
// eight points, top row first, '#' set and '.' clear.
#pragma once

#include <string_view>

namespace splane {

struct GlyphDrawing {
  char32_t character;
  std::string_view art;
};

}  // namespace splane
