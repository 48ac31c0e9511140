// The control characters the keyboards, the line editor and the terminal
// display name, each once.
#pragma once

namespace splane {

// ESC, which opens every sequence a terminal sends for a key, and every
// control sequence sent to it.
inline constexpr char kEscape = 0x1B;
inline constexpr char kCarriageReturn = '\r';  // CR: the Enter key; to the line's start
inline constexpr char kLineFeed = '\n';        // LF: a line end in a paste or a script

}  // namespace splane
