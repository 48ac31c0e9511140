#include "machine/keyboard/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace splane {
namespace {

struct KeyCase {
  std::string_view bytes;
  bool complete;
  std::optional<Key> key;  // nullopt: more bytes are needed
  size_t length;
  bool answer = false;
  bool cut = false;
  bool string = false;
  bool theme_changed = false;
};

Key named(KeyName name) { return Key::named(name); }

// ESC [, parameters and a final byte: kLongestSequence bytes, and one more.
const std::string kLongestKeySequence = "\x1b[" + std::string(kLongestSequence - 3, '1') + "~";
const std::string kOneByteTooLong = "\x1b[" + std::string(kLongestSequence - 2, '1') + "~";
const std::string kSs3TooLong = "\x1bO" + std::string(kLongestSequence - 2, '5') + "C";
// A string of kLongestString bytes with no end in them, and one byte short.
const std::string kStringTooLong = "\x1b_G" + std::string(kLongestString - 3, 'A');
const std::string kLongestStringBut1 = "\x1b_G" + std::string(kLongestString - 4, 'A');
const std::string kLongestWholeString = kLongestStringBut1 + "\x1b\\";
const std::string kStringTooLongEnded = kStringTooLong + "\x1b\\";
const Key kEsc = named(KeyName::escape);
const Key kUnknown = named(KeyName::unknown);

// The keys a typed answer is edited with, as each kind of terminal sends
// them: xterm (CSI in normal mode, SS3 in application mode, modifiers as
// parameters), rxvt (numbered keys, '$' '^' '@' for the modifiers, small
// letters for modified arrows) and the Linux console (numbered Home and
// End). Each is taken whole, with the next key left for later.
TEST(DecodeKey, EditingKeysInEachTerminalsForms) {
  struct EditingKey {
    const char* terminal;
    std::string_view bytes;
    KeyName name;
  };
  const EditingKey keys[] = {
      {"xterm", "\x1b[H", KeyName::home},        {"xterm", "\x1bOH", KeyName::home},
      {"xterm", "\x1b[1;5H", KeyName::home},     {"xterm", "\x1b[F", KeyName::end},
      {"xterm", "\x1bOF", KeyName::end},         {"xterm", "\x1b[1;2F", KeyName::end},
      {"xterm", "\x1b[3~", KeyName::delete_key}, {"xterm", "\x1b[3;5~", KeyName::delete_key},
      {"xterm", "\x1b[A", KeyName::up},          {"xterm", "\x1bOA", KeyName::up},
      {"xterm", "\x1b[1;3A", KeyName::up},       {"xterm", "\x1b[B", KeyName::down},
      {"xterm", "\x1bOB", KeyName::down},        {"xterm", "\x1b[1;5B", KeyName::down},
      {"xterm", "\x1bOC", KeyName::right},       {"xterm", "\x1bOD", KeyName::left},
      {"rxvt", "\x1b[7~", KeyName::home},        {"rxvt", "\x1b[7^", KeyName::home},
      {"rxvt", "\x1b[7$", KeyName::home},        {"rxvt", "\x1b[8~", KeyName::end},
      {"rxvt", "\x1b[8@", KeyName::end},         {"rxvt", "\x1b[3~", KeyName::delete_key},
      {"rxvt", "\x1b[3^", KeyName::delete_key},  {"rxvt", "\x1b[3$", KeyName::delete_key},
      {"rxvt", "\x1b[A", KeyName::up},           {"rxvt", "\x1b[a", KeyName::up},
      {"rxvt", "\x1bOa", KeyName::up},           {"rxvt", "\x1b[b", KeyName::down},
      {"rxvt", "\x1bOb", KeyName::down},         {"rxvt", "\x1b[c", KeyName::right},
      {"rxvt", "\x1bOd", KeyName::ctrl_left},    {"linux", "\x1b[1~", KeyName::home},
      {"linux", "\x1b[4~", KeyName::end},        {"linux", "\x1b[3~", KeyName::delete_key},
      {"linux", "\x1b[A", KeyName::up},          {"linux", "\x1b[B", KeyName::down},
      {"linux", "\x1b[D", KeyName::left},        {"linux", "\x1b[C", KeyName::right},
  };
  for (const EditingKey& k : keys) {
    SCOPED_TRACE(std::string(k.terminal) + " " + ::testing::PrintToString(std::string(k.bytes)));
    const std::string followed = std::string(k.bytes) + "x";
    const std::optional<DecodedKey> decoded = decode_key(followed, false);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->key, Key::named(k.name));
    EXPECT_EQ(decoded->length, k.bytes.size());
    EXPECT_FALSE(decoded->answer);
    // Arrived a byte at a time, each start waits for the rest.
    for (size_t n = 1; n < k.bytes.size(); ++n) EXPECT_FALSE(decode_key(k.bytes.substr(0, n), false)) << n;
  }
}

// The arrows with Ctrl held are keys of their own (the plot cursor steps
// ten points with them); with Shift or Alt alone they stay the arrows.
TEST(DecodeKey, ArrowsWithCtrlInEachTerminalsForms) {
  const std::pair<std::string_view, KeyName> keys[] = {
      {"\x1b[1;5D", KeyName::ctrl_left}, {"\x1b[1;5C", KeyName::ctrl_right}, {"\x1b[1;6C", KeyName::ctrl_right},
      {"\x1b[1;7D", KeyName::ctrl_left}, {"\x1b[1;8D", KeyName::ctrl_left},  {"\x1bO5D", KeyName::ctrl_left},
      {"\x1bOc", KeyName::ctrl_right},   {"\x1bOd", KeyName::ctrl_left},     {"\x1b[1;2C", KeyName::right},
      {"\x1b[1;3D", KeyName::left},      {"\x1b[1;4D", KeyName::left},       {"\x1b[c", KeyName::right},
      {"\x1b[1;5A", KeyName::up},        {"\x1b[5;5~", KeyName::page_up},    {"\x1b[1;99999C", KeyName::right},
  };
  for (const auto& [bytes, name] : keys) {
    SCOPED_TRACE(::testing::PrintToString(std::string(bytes)));
    const std::optional<DecodedKey> decoded = decode_key(bytes, false);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->key, Key::named(name));
    EXPECT_EQ(decoded->length, bytes.size());
  }
}

// A report of the mouse in SGR form is taken whole, as no key; whatever is
// not three numbers after '<' is an unknown key, taken whole too.
TEST(DecodeKey, MouseReportsInSgrForm) {
  struct MouseCase {
    std::string_view bytes;
    std::optional<MouseReport> mouse;
  };
  const MouseCase cases[] = {
      {"\x1b[<0;12;7M", MouseReport{0, 12, 7, false}},
      {"\x1b[<0;12;7m", MouseReport{0, 12, 7, true}},
      {"\x1b[<32;1;1M", MouseReport{32, 1, 1, false}},
      {"\x1b[<65;80;25M", MouseReport{65, 80, 25, false}},
      {"\x1b[<0;1280;399M", MouseReport{0, 1280, 399, false}},
      {"\x1b[<0;12M", std::nullopt},
      {"\x1b[<0;12;7;1M", std::nullopt},
      {"\x1b[<0;;7M", std::nullopt},
      {"\x1b[<0;123456;7M", std::nullopt},
      {"\x1b[0;12;7M", std::nullopt},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
    const std::string followed = std::string(c.bytes) + "x";
    const std::optional<DecodedKey> decoded = decode_key(followed, false);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->length, c.bytes.size());
    EXPECT_EQ(decoded->mouse, c.mouse);
    EXPECT_EQ(decoded->key, c.mouse ? Key{} : Key::named(KeyName::unknown));
    EXPECT_FALSE(decoded->answer);
  }
}

// Ctrl and a letter arrive as one control byte, which is a character key.
TEST(DecodeKey, ControlKeysAreCharacters) {
  for (char32_t c = 1; c < 0x20; ++c) {
    if (c == 0x1B) continue;
    const std::string byte(1, static_cast<char>(c));
    const std::optional<DecodedKey> decoded = decode_key(byte, false);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->key, Key::of(c));
    EXPECT_EQ(decoded->length, 1u);
  }
}

TEST(DecodeKey, TableOfTerminalSequences) {
  const KeyCase cases[] = {
      {"a", false, Key::of(U'a'), 1},
      {"\r", false, Key::of(U'\r'), 1},
      {"\x7f", false, Key::of(0x7F), 1},
      {"\xc3\xa9", false, Key::of(0xC3), 1},  // a character key is one byte
      {"\x1b[C", false, named(KeyName::right), 3},
      {"\x1bOC", false, named(KeyName::right), 3},
      {"\x1b[D", false, named(KeyName::left), 3},
      {"\x1bOD", false, named(KeyName::left), 3},
      {"\x1b[Cxyz", false, named(KeyName::right), 3},       // the next keys stay
      {"\x1b[1;5C", false, named(KeyName::ctrl_right), 6},  // with Ctrl
      {"\x1b[A", false, named(KeyName::up), 3},
      {"\x1b[3~", false, named(KeyName::delete_key), 4},
      {"\x1b[2~", false, named(KeyName::insert), 4},
      {"\x1b[5~", false, named(KeyName::page_up), 4},
      {"\x1b[6;2~", false, named(KeyName::page_down), 6},
      {"\x1b[H", false, named(KeyName::home), 3},
      {"\x1bOF", false, named(KeyName::end), 3},
      {"\x1b[8~", false, named(KeyName::end), 4},
      {"\x1b[15~", false, kUnknown, 5},                // F5: no key the machine has
      {"\x1b[Z", false, named(KeyName::back_tab), 3},  // Shift-Tab
      {"\x1b[1;2Z", false, named(KeyName::back_tab), 6},
      {"\x1bOP", false, kUnknown, 3},
      {"\x1b[1\x03", false, kUnknown, 3},  // broken off by a control byte, left for later
      // F12 as xterm, the VT220 and the Linux console send it, with a
      // modifier, and as rxvt sends it with Shift, Ctrl and both.
      {"\x1b[24~", false, named(KeyName::f12), 5},
      {"\x1b[24;2~", false, named(KeyName::f12), 7},
      {"\x1b[24$", false, named(KeyName::f12), 5},
      {"\x1b[24^", false, named(KeyName::f12), 5},
      {"\x1b[24@", false, named(KeyName::f12), 5},
      {"\x1b[23~", false, kUnknown, 5},  // F11
      {"\x1b[[A", false, kUnknown, 4},   // the Linux console's F1
      {"\x1b[[", false, std::nullopt, 0},
      {"\x1bO5C", false, named(KeyName::ctrl_right), 4},  // Ctrl+right as early xterm sent it
      {"\x1bO2P", false, kUnknown, 4},
      // The terminal's answers, which no key sends.
      {"\x1b[?62;4;22c", false, Key{}, 11, true},
      {"\x1b[>41;390;0c", false, Key{}, 12, true},
      {"\x1b[6;16;8t", false, Key{}, 9, true},
      {"\x1b[?62;4", false, std::nullopt, 0},
      {"\x1b_Gi=31;OK\x1b\\x", false, Key{}, 12, true},
      {"\x1b_Gi=31;\r\x7f\xff junk\x1b\\", false, Key{}, 18, true},  // garbled, still taken whole
      {"\x1b_Gi=31;OK", false, std::nullopt, 0},
      {"\x1b_Gi=31;OK\x1b", false, std::nullopt, 0},
      {"\x1b_Gi=31;OK", true, Key{}, 10, true},      // its end never came
      {"\x1b_Gi=31;OK\x1b", true, Key{}, 10, true},  // the ESC is left for the next key
      {"\x1b_Gi=3\x1b[C", false, Key{}, 6, true},    // broken off: the arrow stays
      // Every kind of string a terminal answers with, to ST or BEL.
      {"\x1bP1+r544e=787465726d\x1b\\", false, Key{}, 22, true},    // DCS: a capability
      {"\x1b]11;rgb:0000/0000/0000\x07x", false, Key{}, 24, true},  // OSC: a colour
      {"\x1b]11;rgb:0000/0000/0000\x1b\\", false, Key{}, 25, true},
      {"\x1bXtext\x1b\\", false, Key{}, 8, true},  // SOS
      {"\x1b^text\x1b\\", false, Key{}, 8, true},  // PM
      {"\x1bP1+r", false, std::nullopt, 0},
      // The longest string still waited for, and one that reaches the limit
      // with no end, cut off whether its end has come or not.
      {kLongestStringBut1, false, std::nullopt, 0},
      {kLongestWholeString, false, Key{}, kLongestString + 1, true},
      {kStringTooLong, false, Key{}, kLongestString, false, true, true},
      {kStringTooLongEnded, false, Key{}, kLongestString, false, true, true},
      {"\x1b", false, std::nullopt, 0},  // the rest may still come
      {"\x1b", true, kEsc, 1},           // nothing came: ESC alone
      {"\x1b[?2;0;1000;1000S", false, Key{}, 17, true},
      {"\x1b[?2026;2$y", false, Key{}, 11, true},
      {"\x1b[2026;2$y", false, kUnknown, 10},  // not a private mode's report
      // The colour theme's reports, dark and light; another number is an
      // answer of no meaning here.
      {"\x1b[?997;1n", false, Key{}, 9, true, false, false, true},
      {"\x1b[?997;2nx", false, Key{}, 9, true, false, false, true},
      {"\x1b[?997;3n", false, Key{}, 9, true},
      {"\x1b[?997;2", false, std::nullopt, 0},
      {"\x1b[?6n", false, kUnknown, 5},
      {"\x1b]11;rgb:ffff/ffff/ffff\x1b\\", false, Key{}, 25, true},
      {"\x1b]10;rgb:00/00/00\ax", false, Key{}, 18, true},  // BEL ends a colour report too
      {"\x1b]10;rgb:00", false, std::nullopt, 0},
      {"\x1b[", false, std::nullopt, 0},
      {"\x1b[1;5", false, std::nullopt, 0},
      // The start of a sequence whose rest did not come is taken whole, so
      // none of it is typed into a line.
      {"\x1b[", true, kUnknown, 2},
      {"\x1b[1;5", true, kUnknown, 5},
      {"\x1bO", false, std::nullopt, 0},
      {"\x1bO", true, kUnknown, 2},
      {"\x1bO\x01", false, kUnknown, 2},
      {"\x1bx", false, kEsc, 1},  // ESC, then x as a key of its own
      {"\x1b\x1b[C", false, kEsc, 1},
      // The longest sequence taken as a key, and one byte more, which is
      // cut off at the limit whether its end has come or not.
      {kLongestKeySequence, false, kUnknown, kLongestSequence},
      {kOneByteTooLong, false, Key{}, kLongestSequence, false, true},
      {std::string_view(kOneByteTooLong).substr(0, kLongestSequence), false, Key{}, kLongestSequence, false, true},
      {std::string_view(kOneByteTooLong).substr(0, kLongestSequence - 1), false, std::nullopt, 0},
      {kSs3TooLong, false, Key{}, kLongestSequence, false, true},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)) + (c.complete ? " complete" : ""));
    const std::optional<DecodedKey> decoded = decode_key(c.bytes, c.complete);
    ASSERT_EQ(decoded.has_value(), c.key.has_value());
    if (!decoded) continue;
    EXPECT_EQ(decoded->key, *c.key);
    EXPECT_EQ(decoded->length, c.length);
    EXPECT_EQ(decoded->answer, c.answer);
    EXPECT_EQ(decoded->cut, c.cut);
    EXPECT_EQ(decoded->string, c.string);
    EXPECT_EQ(decoded->theme_changed, c.theme_changed);
  }
}

// Bytes that arrive `piece` at a time, each wait bringing the next piece.
class Arrivals : public ArrivingBytes {
 public:
  Arrivals(std::string_view bytes, size_t piece) : bytes_(bytes), piece_(piece) {}
  std::string_view waiting() override { return input_; }
  void take(size_t count) override { input_.erase(0, count); }
  bool wait_for_more() override {
    if (bytes_.empty()) return false;
    const size_t count = std::min(piece_, bytes_.size());
    input_ += bytes_.substr(0, count);
    bytes_.remove_prefix(count);
    return true;
  }

 private:
  std::string_view bytes_;  // still to come
  size_t piece_;
  std::string input_;
};

// The keys in the bytes as they arrive in pieces of `piece` bytes, taken
// as a keyboard takes them: a cut sequence's rest is dropped as it comes.
std::vector<Key> keys_as_they_arrive(std::string_view bytes, size_t piece) {
  Arrivals input(bytes, piece);
  std::vector<Key> keys;
  for (;;) {
    if (input.waiting().empty() && !input.wait_for_more()) return keys;
    const DecodedKey decoded = take_decoded_key(input);
    if (!decoded.key.empty()) keys.push_back(decoded.key);
  }
}

TEST(DecodeKey, PastedJunkLongerThanAnySequenceIsDroppedWholeAndTheKeysAfterItDecode) {
  const std::string digits(100'000, '7');
  struct Case {
    const char* name;
    std::string junk;
    std::vector<Key> after;  // the keys that follow the junk's last byte
  };
  const Case cases[] = {
      {"parameters and a final byte", "\x1b[" + digits + "x", {Key::of(U'b'), named(KeyName::right)}},
      {"parameters and intermediates",
       "\x1b[" + digits + "  ;?$" + digits + "~",
       {Key::of(U'b'), named(KeyName::right)}},
      {"ended by a control byte, which is a key",
       "\x1b[" + digits + "\r",
       {Key::of(U'\r'), Key::of(U'b'), named(KeyName::right)}},
      {"in SS3 form", "\x1bO" + digits + "P", {Key::of(U'b'), named(KeyName::right)}},
      // A string with no end in its first kLongestString bytes, whatever
      // else it holds, up to its terminator.
      {"a string to ST", "\x1b_G" + digits + "[C\r\x7f" + digits + "\x1b\\", {Key::of(U'b'), named(KeyName::right)}},
      {"a string to BEL", "\x1b]11;" + digits + "\x07", {Key::of(U'b'), named(KeyName::right)}},
      {"a string broken off by a key",
       "\x1bP" + digits + "\x1b[C",
       {named(KeyName::right), Key::of(U'b'), named(KeyName::right)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const size_t piece : {size_t{1}, size_t{63}, size_t{4096}, c.junk.size() + 10}) {
      SCOPED_TRACE(piece);
      std::vector<Key> expected{Key::of(U'a')};
      expected.insert(expected.end(), c.after.begin(), c.after.end());
      EXPECT_EQ(keys_as_they_arrive("a" + c.junk + "b\x1b[C", piece), expected);
    }
  }
}

}  // namespace
}  // namespace splane
