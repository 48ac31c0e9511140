/*
 * Pins the replacement rule at two levels: single code points through visible_character, then
 * whole byte strings through visible_text, which decodes, replaces and encodes again. Both tests
 * walk a table of cases and share no state. The first passes code points directly, so it can try
 * surrogates and values past U+10FFFF, which valid UTF-8 cannot carry.
 */
#include "machine/model/visible_text.h"

#include <gtest/gtest.h>

#include "machine/model/utf8.h"

namespace splane {
namespace {

TEST(VisibleText, EachEdgeOfTheReplacedRanges) {
  struct Case {
    char32_t character;
    bool replaced;
  };
  // Each range that is replaced, with the characters on either side of it.
  const Case cases[] = {
      {0x00, true},    {0x1F, true},      {0x20, false},    {0x7E, false},   {0x7F, true},    {0x80, true},
      {0x9B, true},    {0x9F, true},      {0xA0, false},    {0x061B, false}, {0x061C, true},  {0x061D, false},
      {0x200D, false}, {0x200E, true},    {0x200F, true},   {0x2010, false}, {0x2027, false}, {0x2028, true},
      {0x2029, true},  {0x202A, true},    {0x202E, true},   {0x202F, false}, {0x2065, false}, {0x2066, true},
      {0x2069, true},  {0x206A, false},   {0xD7FF, false},  {0xD800, true},  {0xDFFF, true},  {0xE000, false},
      {0xFFFD, false}, {0x10FFFF, false}, {0x110000, true}, {0x2800, false}, {0x00E9, false}, {0x1F600, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.character));
    EXPECT_EQ(visible_character(c.character), c.replaced ? kReplacementCharacter : c.character);
  }
}

TEST(VisibleText, BytesFromOutsideCannotSteerTheTerminal) {
  struct Case {
    const char* name;
    std::string_view bytes;
    std::string_view shown;
  };
  // The CSI literal is split because a hex escape takes every hex digit after it, so \x9B31 would
  // be one escape. The encoded surrogate gives three replacements: ED A0 80 decodes to U+D800 and
  // is refused one byte long, then A0 and 80 each start no sequence.
  const Case cases[] = {
      {"ordinary text stays byte for byte", "/tmp/out dir/é €-1.csv", "/tmp/out dir/é €-1.csv"},
      {"empty", "", ""},
      {"the 8-bit CSI",
       "\xC2\x9B"
       "31m",
       "\uFFFD31m"},
      {"a title set and a forged line", "a\n\x1B]0;owned\x07z", "a\uFFFD\uFFFD]0;owned\uFFFDz"},
      {"carriage return and tab", "a\rb\tc", "a\uFFFDb\uFFFDc"},
      {"each invalid byte once", "\xFF\xC2", "\uFFFD\uFFFD"},
      {"a lone surrogate encoded", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
      {"a bidi override and a line separator", "x\u202Ey\u2028", "x\uFFFDy\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(visible_text(c.bytes), c.shown) << c.name;
  }
}

}  // namespace
}  // namespace splane
