// Keys, and the terminal's answers to our queries, from the bytes a
// terminal or a script sends. The cursor, editing and function keys arrive
// as escape sequences, CSI ("ESC [", parameters, a final byte) or SS3
// ("ESC O", parameters, a final byte), and become a named key (a sequence
// of a key without a name here is the unknown key). ESC on its own is the
// escape key, and every other byte is a one-character key. A sequence is
// always taken whole, so no part of one ever reaches a line as typed text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "machine/keyboard/key.h"
#include "machine/terminal_view.h"

namespace splane {

struct DecodedKey {
  Key key;
  size_t length = 0;  // bytes of the input it took
  // An answer of the terminal to a query (its device attributes, its cell
  // size), which no key sends: it is not given to the program.
  bool answer = false;
};

// Decodes the key at the start of `bytes` (which must not be empty).
// nullopt while the bytes may still be the start of an escape sequence whose
// rest has not arrived; call again with more bytes, or with `complete` set
// once nothing more has come within a short wait: then an ESC on its own is
// the ESC key, and the start of a sequence broken off is taken as one
// unknown key.
std::optional<DecodedKey> decode_key(std::string_view bytes, bool complete);

// What the terminal answered to the queries about what it can draw.
struct TerminalAnswers {
  bool device_attributes = false;  // the primary device attributes came
  bool sixel = false;              // and they list attribute 4, sixel graphics
  std::optional<CellSize> cell;    // a reported character cell size in pixels
};

// Takes the terminal's answers out of the bytes read so far, noting them in
// `answers`, and leaves every other byte (the keys typed meanwhile) in
// place and in order. An answer whose rest has not arrived yet stays in
// `bytes` until it has.
void take_terminal_answers(std::string& bytes, TerminalAnswers& answers);

}  // namespace splane
