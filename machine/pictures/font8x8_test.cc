#include "machine/pictures/font8x8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace splane {
namespace {

// The characters beyond ASCII that engineers put in titles, labels and
// answers: Latin-1, the Greek letters, superscripts and subscripts, arrows
// and the common mathematical signs.
std::vector<char32_t> characters_beyond_ascii() {
  std::vector<char32_t> characters;
  const auto add_range = [&](char32_t first, char32_t last) {
    for (char32_t c = first; c <= last; ++c) characters.push_back(c);
  };
  add_range(0xA0, 0xFF);    // Latin-1
  add_range(0x391, 0x3A1);  // Greek capitals (U+03A2 is no character)
  add_range(0x3A3, 0x3A9);
  add_range(0x3B1, 0x3C9);  // Greek small letters, final sigma among them
  add_range(0x2074, 0x207B);
  characters.insert(characters.end(), {0x2070, 0x207F});
  add_range(0x2080, 0x208B);
  add_range(0x2190, 0x2194);
  characters.insert(characters.end(), {0x2022, 0x2026, 0x2126, 0x2202, 0x2206, 0x2211, 0x2212, 0x2219, 0x221A, 0x221E,
                                       0x2220, 0x222B, 0x2248, 0x2260, 0x2264, 0x2265, 0x22C5});
  return characters;
}

std::vector<char32_t> every_drawn_character() {
  std::vector<char32_t> characters;
  for (char32_t c = kFirstPrintable; c < kFirstUnprintable; ++c) characters.push_back(c);
  for (const char32_t c : characters_beyond_ascii()) characters.push_back(c);
  characters.push_back(0xFFFD);
  return characters;
}

// Characters that look the same wherever they are printed: the first of
// each pair is drawn as the second.
const std::map<char32_t, char32_t>& look_alikes() {
  static const std::map<char32_t, char32_t> pairs = {
      {0x00A0, U' '},   {0x00AD, U'-'},   {0x0391, U'A'}, {0x0392, U'B'},   {0x0395, U'E'},   {0x0396, U'Z'},
      {0x0397, U'H'},   {0x0399, U'I'},   {0x039A, U'K'}, {0x039C, U'M'},   {0x039D, U'N'},   {0x039F, U'O'},
      {0x03A1, U'P'},   {0x03A4, U'T'},   {0x03A5, U'Y'}, {0x03A7, U'X'},   {0x03BC, 0x00B5}, {0x03BF, U'o'},
      {0x2126, 0x03A9}, {0x2206, 0x0394}, {0x2212, U'-'}, {0x2219, 0x00B7}, {0x22C5, 0x00B7},
  };
  return pairs;
}

std::string named(char32_t c) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

TEST(Font8x8, EveryGlyphKeepsItsRightColumnAndBottomRowClear) {
  for (const char32_t c : every_drawn_character()) {
    const Glyph& glyph = glyph_of(c);
    EXPECT_EQ(glyph[7], 0) << "bottom row of " << named(c);
    for (int row = 0; row < 8; ++row) {
      EXPECT_EQ(glyph[static_cast<size_t>(row)] & 1u, 0u) << "right column of " << named(c);
    }
  }
}

TEST(Font8x8, EveryPrintableCharacterHasAShapeOfItsOwn) {
  std::map<Glyph, char32_t> seen;
  for (const char32_t c : every_drawn_character()) {
    if (look_alikes().contains(c)) continue;
    const Glyph& glyph = glyph_of(c);
    if (c != U' ') {
      EXPECT_NE(glyph, Glyph{}) << named(c) << " has no points";
    }
    const auto [it, fresh] = seen.emplace(glyph, c);
    EXPECT_TRUE(fresh) << named(c) << " looks like " << named(it->second);
  }
  EXPECT_EQ(glyph_of(U' '), Glyph{});
}

TEST(Font8x8, LookAlikesAreDrawnAsTheirTwins) {
  for (const auto& [c, twin] : look_alikes()) EXPECT_EQ(glyph_of(c), glyph_of(twin)) << named(c);
}

TEST(Font8x8, CharactersBeyondAsciiAreDrawnNotBoxed) {
  const Glyph& box = glyph_of(0xFFFD);
  for (const char32_t c : characters_beyond_ascii()) EXPECT_NE(glyph_of(c), box) << named(c);
}

// Unchanged for the characters still outside the font. (The hollow box no
// longer stands for é or ω, which now have glyphs of their own.)
TEST(Font8x8, CharactersTheFontLacksShowAHollowBox) {
  const Glyph& box = glyph_of(0xFFFD);
  EXPECT_EQ(box[0], 0xFE);
  EXPECT_EQ(box[6], 0xFE);
  for (int row = 1; row < 6; ++row) EXPECT_EQ(box[static_cast<size_t>(row)], 0xC6);
  const char32_t lacking[] = {0x00,  0x1F,   0x7F,   0x80,   0x9B,   0x9F,   0x100,   0x3A2,   0x3CA,
                              0x410, 0x2027, 0x2195, 0x2801, 0x4E2D, 0xD800, 0x1F600, 0x110000};
  for (const char32_t c : lacking) EXPECT_EQ(glyph_of(c), box) << named(c);
}

}  // namespace
}  // namespace splane
