/*
 * Checks the UTF-8 decoder against a table of valid and broken byte strings, then sends code
 * points through the encoder and back. The table is also run through character_count, which has to
 * agree with the decoder about how many characters a text has.
 */
#include "machine/model/utf8.h"

#include <gtest/gtest.h>

namespace splane {
namespace {

std::u32string decoded(std::string_view text) {
  std::u32string characters;
  for_each_character(text, [&](char32_t c) { characters.push_back(c); });
  return characters;
}

TEST(Utf8, EachInvalidByteIsOneReplacementAndDecodingGoesOn) {
  constexpr char32_t kBad = kReplacementCharacter;
  struct Case {
    const char* name;
    std::string_view bytes;
    std::u32string characters;
  };
  // When a sequence is refused only its first byte is consumed, and the continuation bytes after
  // it are then refused one by one, so E0 80 80 gives three replacements. A literal is split
  // before "a" because the hex escape would otherwise take that letter as another digit.
  const Case cases[] = {
      {"ASCII", "a~", U"a~"},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {0xE9, 0x20AC, 0x1F600}},
      {"no lead byte",
       "\x80\xBF"
       "a",
       {kBad, kBad, U'a'}},
      {"leads that start no sequence", "\xC0\xC1\xF5\xFF", {kBad, kBad, kBad, kBad}},
      {"cut off at the end", "a\xE2\x82", {U'a', kBad, kBad}},
      {"continuation missing",
       "\xC3"
       "a",
       {kBad, U'a'}},
      {"overlong three bytes", "\xE0\x80\x80", {kBad, kBad, kBad}},
      {"surrogate", "\xED\xA0\x80", {kBad, kBad, kBad}},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
      {"largest and smallest of each length",
       "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xF4\x8F\xBF\xBF",
       {0x7F, 0x80, 0x7FF, 0x800, 0x10FFFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decoded(c.bytes), c.characters);
    EXPECT_EQ(character_count(c.bytes), c.characters.size());
  }
}

TEST(Utf8, EncodingDecodesBackAtEveryLengthBoundary) {
  // Both sides of each change of length: 0x7F takes one byte and 0x80 two, 0x7FF two and 0x800
  // three, 0xFFFF three and 0x10000 four.
  for (const char32_t c : {char32_t(0), char32_t(0x7F), char32_t(0x80), char32_t(0x7FF), char32_t(0x800),
                           char32_t(0xFFFF), char32_t(0x10000), char32_t(0x10FFFF)}) {
    std::string bytes;
    append_utf8(bytes, c);
    const DecodedCharacter back = decode_character(bytes);
    EXPECT_EQ(back.character, c);
    EXPECT_EQ(back.length, bytes.size());
    // The lead byte alone has to announce the length that the encoder wrote.
    EXPECT_EQ(utf8_sequence_length(static_cast<unsigned char>(bytes[0])), bytes.size());
  }
}

}  // namespace
}  // namespace splane
