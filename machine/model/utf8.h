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

// The bytes of the sequence a lead byte starts: 2 to 4, or 1 for an ASCII
// byte and for a byte that starts no sequence.
size_t utf8_sequence_length(unsigned char lead);

struct DecodedCharacter {
  char32_t character = 0;
  size_t length = 0;  // bytes taken
};

// The character at the start of `bytes`, which must not be empty.
DecodedCharacter decode_character(std::string_view bytes);

template <typename Sink>
void for_each_character(std::string_view text, Sink&& sink) {
  while (!text.empty()) {
    const DecodedCharacter decoded = decode_character(text);
    sink(decoded.character);
    text.remove_prefix(decoded.length);
  }
}

size_t character_count(std::string_view text);

void append_utf8(std::string& out, char32_t c);

}  // namespace splane
