#include "machine/key_decoder.h"

#include <gtest/gtest.h>

namespace splane {
namespace {

struct KeyCase {
  std::string_view bytes;
  bool complete;
  std::optional<Key> key;  // nullopt: more bytes are needed
  size_t length;
};

Key extended(char scan) { return Key{'\0', scan}; }
const Key kEsc(1, kEscape);

TEST(DecodeKey, TableOfTerminalSequences) {
  const KeyCase cases[] = {
      {"a", false, Key("a"), 1},
      {"\r", false, Key("\r"), 1},
      {"\x7f", false, Key("\x7f"), 1},
      {"\x1b[C", false, extended(kScanRight), 3},
      {"\x1bOC", false, extended(kScanRight), 3},
      {"\x1b[D", false, extended(kScanLeft), 3},
      {"\x1bOD", false, extended(kScanLeft), 3},
      {"\x1b[Cxyz", false, extended(kScanRight), 3},   // the next keys stay
      {"\x1b[1;5C", false, extended(kScanRight), 6},   // with a modifier
      {"\x1b[A", false, extended(72), 3},
      {"\x1b[3~", false, extended(83), 4},
      {"\x1b[15~", false, extended(0), 5},             // F5: no key of the old keyboard
      {"\x1b[Z", false, extended(0), 3},
      {"\x1bOP", false, extended(0), 3},
      {"\x1b[1\x03", false, extended(0), 3},           // broken off by a control byte, left for later
      {"\x1b", false, std::nullopt, 0},                // the rest may still come
      {"\x1b", true, kEsc, 1},                         // nothing came: ESC alone
      {"\x1b[", false, std::nullopt, 0},
      {"\x1b[1;5", false, std::nullopt, 0},
      {"\x1b[", true, kEsc, 1},
      {"\x1bO", false, std::nullopt, 0},
      {"\x1bO", true, kEsc, 1},
      {"\x1bO\x01", false, kEsc, 1},
      {"\x1bx", false, kEsc, 1},                       // ESC, then x as a key of its own
      {"\x1b\x1b[C", false, kEsc, 1},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)) + (c.complete ? " complete" : ""));
    const std::optional<DecodedKey> decoded = decode_key(c.bytes, c.complete);
    ASSERT_EQ(decoded.has_value(), c.key.has_value());
    if (!decoded) continue;
    EXPECT_EQ(decoded->key, *c.key);
    EXPECT_EQ(decoded->length, c.length);
  }
}

}  // namespace
}  // namespace splane
