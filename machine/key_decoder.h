// Keys from the bytes a terminal sends when they are pressed. The cursor and
// editing keys arrive as escape sequences, CSI ("ESC [", parameters, a final
// byte) or SS3 ("ESC O" and a final byte), and become an extended key: code
// 0 and the scan code of the old keyboard (77 right arrow, 75 left arrow).
// ESC on its own is 27, and every other byte is a one-character key.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "machine/presenter.h"

namespace splane {

struct DecodedKey {
  Key key;
  size_t length = 0;  // bytes of the input it took
};

// Decodes the key at the start of `bytes` (which must not be empty).
// nullopt while the bytes may still be the start of an escape sequence whose
// rest has not arrived; call again with more bytes, or with `complete` set
// once nothing more has come within a short wait: then an ESC that starts no
// finished sequence is the ESC key alone.
std::optional<DecodedKey> decode_key(std::string_view bytes, bool complete);

}  // namespace splane
