/*
 * Converts between UTF-8 bytes and code points. Decoding looks at the lead byte for the length,
 * gathers six bits from each following byte and rejects what is not a valid sequence; encoding
 * picks the shortest form by the size of the code point. Nothing here keeps state between calls.
 */
#include "machine/model/utf8.h"

namespace splane {

size_t utf8_sequence_length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

DecodedCharacter decode_character(std::string_view bytes) {
  const unsigned char lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {lead, 1};
  const size_t length = utf8_sequence_length(lead);
  constexpr DecodedCharacter kInvalid{kReplacementCharacter, 1};
  if (length == 1 || length > bytes.size()) return kInvalid;
  // The lead byte's own bits: 5 of a two-byte lead, 4 of three, 3 of four.
  char32_t c = lead & (0x7Fu >> length);
  for (size_t k = 1; k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(bytes[k]);
    if ((next & 0xC0) != 0x80) return kInvalid;
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms and the surrogates are no characters.
  if (length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) return kInvalid;
  if (length == 4 && (c < 0x10000 || c > 0x10FFFF)) return kInvalid;
  return {c, length};
}

// Counts by decoding, so each invalid byte counts as one character, just as for_each_character
// hands it on. "a\xE2\x82" gives 3.
size_t character_count(std::string_view text) {
  size_t count = 0;
  for_each_character(text, [&](char32_t) { ++count; });
  return count;
}

// Appends to what `out` already holds. U+20AC is below 0x10000 and becomes three bytes: 0xE0 |
// 0x2, 0x80 | 0x02 and 0x80 | 0x2C, that is E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace splane
