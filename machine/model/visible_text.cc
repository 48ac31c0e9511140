#include "machine/model/visible_text.h"

#include "machine/model/utf8.h"

namespace splane {
namespace {

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool is_scalar_value(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

bool breaks_line(char32_t c) { return c == 0x2028 || c == 0x2029; }

// The arabic letter mark, the left-to-right and right-to-left marks, the
// embeddings and overrides, and the isolates.
bool reorders_text(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

char32_t visible_beyond_ascii(char32_t c) {
  if (is_control(c) || !is_scalar_value(c) || breaks_line(c) || reorders_text(c)) return kReplacementCharacter;
  return c;
}

std::string visible_text(std::string_view bytes) {
  std::string shown;
  shown.reserve(bytes.size());
  for_each_character(bytes, [&](char32_t c) { append_utf8(shown, visible_character(c)); });
  return shown;
}

}  // namespace splane
