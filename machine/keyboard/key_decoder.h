// Keys, and the terminal's answers to our queries, from the bytes a
// terminal or a script sends. The cursor, editing and function keys arrive
// as escape sequences, CSI ("ESC [", parameters, a final byte) or SS3
// ("ESC O", parameters, a final byte), and become a named key (a sequence
// of a key without a name here is the unknown key). ESC on its own is the
// escape key, and every other byte is a one-character key. The terminal's
// answers to our queries are no keys: CSI reports, and the strings
// ESC _ ... ESC \ of the kitty graphics protocol. A sequence is
// always taken whole, so no part of one ever reaches a line as typed text.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "machine/keyboard/key.h"

namespace splane {

// ESC, which opens every sequence a terminal sends for a key.
inline constexpr char kEscape = 0x1B;

struct DecodedKey {
  Key key;
  size_t length = 0;  // bytes of the input it took
  // An answer of the terminal to a query (its device attributes, its cell
  // size, its graphics protocol), which no key sends: it is not given to
  // the program.
  bool answer = false;
};

// Decodes the key at the start of `bytes` (which must not be empty).
// nullopt while the bytes may still be the start of an escape sequence whose
// rest has not arrived; call again with more bytes, or with `complete` set
// once nothing more has come within a short wait: then an ESC on its own is
// the ESC key, and the start of a sequence broken off is taken as one
// unknown key.
std::optional<DecodedKey> decode_key(std::string_view bytes, bool complete);

}  // namespace splane
