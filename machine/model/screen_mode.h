// The screen's two modes, and the text grid of 25 rows by 80 columns that
// both of them show.
#pragma once

namespace splane {

inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 80;

enum class ScreenMode { text, graphics };

}  // namespace splane
