#include "machine/key_decoder.h"

namespace splane {
namespace {

constexpr char kScanUp = 72;
constexpr char kScanDown = 80;
constexpr char kScanHome = 71;
constexpr char kScanEnd = 79;
constexpr char kScanPageUp = 73;
constexpr char kScanPageDown = 81;
constexpr char kScanInsert = 82;
constexpr char kScanDelete = 83;
// A sequence this keyboard had no key for still arrives as one extended key.
constexpr char kScanUnknown = 0;

bool is_final_byte(unsigned char b) { return b >= 0x40 && b <= 0x7E; }
bool is_parameter_or_intermediate(unsigned char b) { return b >= 0x20 && b <= 0x3F; }

// Cursor keys share their final letter in both CSI and SS3 form.
char scan_of_letter(char final_byte) {
  switch (final_byte) {
    case 'A': return kScanUp;
    case 'B': return kScanDown;
    case 'C': return kScanRight;
    case 'D': return kScanLeft;
    case 'H': return kScanHome;
    case 'F': return kScanEnd;
    default: return kScanUnknown;
  }
}

// "ESC [ n ~": the editing keys by number (the VT220 and xterm codes).
char scan_of_tilde(std::string_view parameters) {
  int number = 0;
  for (const char c : parameters) {
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
    if (number > 99) return kScanUnknown;
  }
  switch (number) {
    case 1: case 7: return kScanHome;
    case 4: case 8: return kScanEnd;
    case 2: return kScanInsert;
    case 3: return kScanDelete;
    case 5: return kScanPageUp;
    case 6: return kScanPageDown;
    default: return kScanUnknown;
  }
}

DecodedKey extended(char scan, size_t length) { return {Key{'\0', scan}, length}; }
DecodedKey escape_alone() { return {Key(1, kEscape), 1}; }

std::optional<DecodedKey> decode_csi(std::string_view bytes, bool complete) {
  size_t i = 2;
  while (i < bytes.size() && is_parameter_or_intermediate(static_cast<unsigned char>(bytes[i]))) ++i;
  if (i == bytes.size()) return complete ? std::optional(escape_alone()) : std::nullopt;
  const char final_byte = bytes[i];
  // A control byte inside the sequence ends it unfinished; the byte itself
  // is left for the next key.
  if (!is_final_byte(static_cast<unsigned char>(final_byte))) return extended(kScanUnknown, i);
  const char scan = final_byte == '~' ? scan_of_tilde(bytes.substr(2, i - 2)) : scan_of_letter(final_byte);
  return extended(scan, i + 1);
}

std::optional<DecodedKey> decode_ss3(std::string_view bytes, bool complete) {
  if (bytes.size() < 3) return complete ? std::optional(escape_alone()) : std::nullopt;
  if (!is_final_byte(static_cast<unsigned char>(bytes[2]))) return escape_alone();
  return extended(scan_of_letter(bytes[2]), 3);
}

}  // namespace

std::optional<DecodedKey> decode_key(std::string_view bytes, bool complete) {
  if (bytes[0] != kEscape) return DecodedKey{Key(1, bytes[0]), 1};
  if (bytes.size() == 1) return complete ? std::optional(escape_alone()) : std::nullopt;
  if (bytes[1] == '[') return decode_csi(bytes, complete);
  if (bytes[1] == 'O') return decode_ss3(bytes, complete);
  return escape_alone();
}

}  // namespace splane
