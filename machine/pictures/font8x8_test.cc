/*
 * Checks the font's glyphs as bit rows, through glyph_of alone. Two tests walk every printable
 * ASCII character and the replacement character, for clear edges and for distinct shapes; the last
 * pins down the hollow box and the characters that share it.
 */
#include "machine/pictures/font8x8.h"

#include <gtest/gtest.h>

#include <map>

namespace splane {
namespace {

// The 95 characters from the blank to the tilde, and U+FFFD to stand for all those drawn as the
// box.
std::vector<char32_t> every_drawn_character() {
  std::vector<char32_t> characters;
  for (char32_t c = kFirstPrintable; c < kFirstUnprintable; ++c) characters.push_back(c);
  characters.push_back(0xFFFD);
  return characters;
}

TEST(Font8x8, EveryGlyphKeepsItsRightColumnAndBottomRowClear) {
  for (const char32_t c : every_drawn_character()) {
    const Glyph& glyph = glyph_of(c);
    EXPECT_EQ(glyph[7], 0) << "bottom row of U+" << std::hex << static_cast<unsigned>(c);
    for (int row = 0; row < 8; ++row) {
      // The leftmost point is the high bit, so bit 0 is the right column.
      EXPECT_EQ(glyph[static_cast<size_t>(row)] & 1u, 0u)
          << "right column of U+" << std::hex << static_cast<unsigned>(c);
    }
  }
}

TEST(Font8x8, EveryPrintableCharacterHasAShapeOfItsOwn) {
  std::map<Glyph, char32_t> seen;
  for (const char32_t c : every_drawn_character()) {
    const Glyph& glyph = glyph_of(c);
    if (c != U' ') {
      EXPECT_NE(glyph, Glyph{}) << "U+" << std::hex << static_cast<unsigned>(c) << " has no points";
    }
    // emplace leaves an existing entry alone, so on a clash `it` points to the earlier character
    // with the same glyph and the message can name both.
    const auto [it, fresh] = seen.emplace(glyph, c);
    EXPECT_TRUE(fresh) << "U+" << std::hex << static_cast<unsigned>(c) << " looks like U+"
                       << static_cast<unsigned>(it->second);
  }
  EXPECT_EQ(glyph_of(U' '), Glyph{});
}

TEST(Font8x8, CharactersTheFontLacksShowAHollowBox) {
  const Glyph& box = glyph_of(0xFFFD);
  EXPECT_EQ(box[0], 0xFE);
  EXPECT_EQ(box[6], 0xFE);
  // 0xC6 is 11000110: two points at each side with three empty ones between them.
  for (int row = 1; row < 6; ++row) EXPECT_EQ(box[static_cast<size_t>(row)], 0xC6);
  for (const char32_t c : {char32_t{0x1F}, char32_t{0x7F}, char32_t{0xE9}, char32_t{0x3C9}, char32_t{0x2801}}) {
    EXPECT_EQ(glyph_of(c), box) << "U+" << std::hex << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace splane
