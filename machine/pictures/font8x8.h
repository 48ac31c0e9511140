// The character shapes of the graphics screen: one 8 x 8 glyph for each
// printable ASCII character, for Latin-1, the Greek letters, and the
// superscripts, subscripts, arrows and mathematical signs engineers write,
// and a hollow box for every other character (the replacement character
// among them), for the text drawn into the graphics screen's points.
#pragma once

#include <array>
#include <cstdint>

namespace splane {

// Eight bit rows, top row first, the leftmost point in the high bit: the
// layout of Bitmap::cell_points.
using Glyph = std::array<std::uint8_t, 8>;

inline constexpr char32_t kFirstPrintable = 0x20;    // the blank
inline constexpr char32_t kFirstUnprintable = 0x7F;  // one past the tilde

const Glyph& glyph_of(char32_t c);

}  // namespace splane
