// Keys, and the terminal's answers to our queries, from the bytes a
// terminal or a script sends. The cursor, editing and function keys arrive
// as escape sequences, CSI ("ESC [", parameters, a final byte) or SS3
// ("ESC O", parameters, a final byte), and become a named key (a sequence
// of a key without a name here is the unknown key). ESC on its own is the
// escape key, and every other byte is a one-character key. The terminal's
// answers to our queries are no keys: CSI reports, and the strings a
// terminal sends (DCS, SOS, OSC, PM and APC: ESC P, X, ], ^ or _, up to
// ESC \ or BEL), such as those of the kitty graphics protocol and the
// colour reports. Nor is a report of the mouse (SGR form, "ESC [ < button
// ; x ; y" and M for a press, m for a release), which is handed over as it
// came, for the keyboard to place. A sequence is always taken whole, so no
// part of one ever reaches a line as typed text. A sequence longer than
// any key or answer sends (pasted junk) is cut off after its first
// kLongestSequence bytes (a string after kLongestString) and dropped, with
// its rest, so a paste of any length costs time in proportion to its bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "machine/keyboard/control_characters.h"
#include "machine/keyboard/key.h"

namespace splane {

// A report of the mouse as the terminal sent it: the button code (0 to 2
// the buttons, 32 added while the pointer moves with one held, 64 and 65
// the wheel, 4, 8 and 16 for Shift, Alt and Ctrl), and the place, counted
// from 1 at the top left, in cells or, where the terminal was asked for
// them, in pixels.
struct MouseReport {
  int button = 0;
  int x = 1;
  int y = 1;
  bool release = false;
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

// The terminal's answer to DECRQM about a private mode: its number and
// state (0 not known, 1 set, 2 reset, 3 always set, 4 always reset).
struct ModeReport {
  int mode = 0;
  int state = 0;
  friend bool operator==(const ModeReport&, const ModeReport&) = default;
};

struct DecodedKey {
  Key key;
  size_t length = 0;  // bytes of the input it took
  // An answer of the terminal to a query (its device attributes, its cell
  // size, its graphics protocol), which no key sends: it is not given to
  // the program.
  bool answer = false;
  // The sequence is longer than any key sends: the key is empty, `length`
  // is its first kLongestSequence bytes, and its rest, which may still be
  // on its way, is to be dropped with rest_of_cut_sequence.
  bool cut = false;
  // The cut sequence is a string: `length` is its first kLongestString
  // bytes, and its rest is to be dropped with rest_of_cut_string.
  bool string = false;
  // A report of the mouse: the key is empty.
  std::optional<MouseReport> mouse;
  // With `answer`: a report of a mode's state.
  std::optional<ModeReport> mode;
  // With `answer`: the terminal's report that its colour theme changed
  // ("ESC [ ? 997 ; 1 n" dark, "ESC [ ? 997 ; 2 n" light).
  bool theme_changed = false;
};

// Longer than any sequence of a key or of an answer to our queries.
inline constexpr size_t kLongestSequence = 64;
// Longer than any string a terminal answers with (a graphics protocol's
// reply, a colour, a capability), with room to spare.
inline constexpr size_t kLongestString = 4096;

// Decodes the key at the start of `bytes` (which must not be empty).
// nullopt while the bytes may still be the start of an escape sequence whose
// rest has not arrived; call again with more bytes, or with `complete` set
// once nothing more has come within a short wait: then an ESC on its own is
// the ESC key, and the start of a sequence broken off is taken as one
// unknown key.
std::optional<DecodedKey> decode_key(std::string_view bytes, bool complete);

// The rest of a cut sequence at the start of `bytes`: its parameter and
// intermediate bytes, and its final byte where that has come (`ended`).
// A byte that belongs to no sequence ends it too, and is left for the next
// key. Not ended: every byte belonged to it, and more may follow.
struct SequenceRest {
  size_t length = 0;
  bool ended = false;
};
SequenceRest rest_of_cut_sequence(std::string_view bytes);
// The rest of a cut string: every byte up to its terminator (ESC \ or
// BEL), which is taken with it; an ESC that starts something else ends it
// and is left for the next key.
SequenceRest rest_of_cut_string(std::string_view bytes);

// Bytes a keyboard reads as they arrive: a terminal's input, a script.
class ArrivingBytes {
 public:
  ArrivingBytes() = default;
  virtual ~ArrivingBytes() = default;
  ArrivingBytes(const ArrivingBytes&) = delete;
  ArrivingBytes& operator=(const ArrivingBytes&) = delete;
  // What has come and is not yet taken.
  virtual std::string_view waiting() = 0;
  virtual void take(size_t count) = 0;
  // Waits for more as long as the rest of a sequence may take to come;
  // false where nothing more came or can come.
  virtual bool wait_for_more() = 0;
};

// Takes the key or answer at the start of what has come (which must not
// be empty), waiting for the rest of a sequence. A cut sequence is dropped
// with its rest, as that arrives, and comes back with `cut` set.
DecodedKey take_decoded_key(ArrivingBytes& input);

}  // namespace splane
