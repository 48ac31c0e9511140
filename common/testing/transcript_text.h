// What the dialogue tests put in scripts and count in transcripts.
#pragma once

#include <string>
#include <string_view>

namespace splane {

// The keys of the plot cursor as a script sends them, each on a line of
// its own.
inline const std::string kRightKey = "\x1b[C\n";
inline const std::string kLeftKey = "\x1b[D\n";
inline const std::string kUpKey = "\x1b[A\n";
inline const std::string kEscKey = "\x1b\n";

// How often `piece` stands in `text`, overlapping runs counted each.
inline size_t count_of(std::string_view text, std::string_view piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

// `piece` `times` times over, such as a key pressed again and again.
inline std::string repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

}  // namespace splane
