// UTF-8, the encoding of every text the programs print and read: the one
// decoder of the machine (one code point a character) and its encoder. A
// byte that does not start or continue a valid sequence decodes as the
// replacement character, one byte at a time, so no input can make the
// decoder skip or join what follows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace splane {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct DecodedCharacter {
  char32_t character = 0;
  size_t length = 0;  // bytes taken
};

// The bytes of the sequence a lead byte starts: 2 to 4, or 1 for an ASCII
// byte and for a byte that starts no sequence.
inline size_t utf8_sequence_length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

// The character at the start of `bytes`, which must not be empty. Inline:
// every character printed passes through it.
inline DecodedCharacter decode_character(std::string_view bytes) {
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

template <typename Sink>
void for_each_character(std::string_view text, Sink&& sink) {
  while (!text.empty()) {
    const DecodedCharacter decoded = decode_character(text);
    sink(decoded.character);
    text.remove_prefix(decoded.length);
  }
}

size_t character_count(std::string_view text);

// The UTF-8 bytes of `c` written to `out`; returns how many (1 to 4). It
// allocates nothing, so a signal handler may use it.
size_t encode_utf8(char32_t c, char (&out)[4]);

void append_utf8(std::string& out, char32_t c);

}  // namespace splane
