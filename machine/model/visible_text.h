// The one rule for showing text we did not write (what was typed, read
// from a file, or taken from the environment or the command line) on a
// terminal, in a transcript or on standard error: every character that
// could steer the terminal or change how the text around it reads is shown
// as the replacement character, and everything else as it is.
#pragma once

#include <string>
#include <string_view>

namespace splane {

// The replacement character for: the C0 controls, DEL and the C1 controls
// (a terminal acts on them: ESC, the 8-bit CSI U+009B); anything that is not
// a Unicode scalar value (a surrogate, a value beyond U+10FFFF); the line
// and paragraph separators U+2028 and U+2029, which break a line where none
// was written; and the bidirectional marks, embeddings, overrides and
// isolates, which reorder the text around them so that what is read
// differs from what was typed. Every other character is itself.
inline char32_t visible_character(char32_t c);
// The same rule without the shortcut for printable ASCII, which is nearly
// every character printed and is always itself.
char32_t visible_beyond_ascii(char32_t c);

inline char32_t visible_character(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return c;
  return visible_beyond_ascii(c);
}

// `bytes` as UTF-8 with every character made visible; a byte that is not
// valid UTF-8 is one replacement character.
std::string visible_text(std::string_view bytes);

}  // namespace splane
