// Print zones: the columns a value printed with "next zone" moves on to.
// Zones are 14 columns wide and start at columns 1, 15, 29, ...; the screen
// and colpick's output file both lay out their values by them.
#pragma once

namespace splane {

inline constexpr int kZoneWidth = 14;

// The start of the first zone after `column` (counted from 1): from a
// cursor already at a zone start, the next one, so that at least one blank
// stands between two values.
constexpr int next_zone_start(int column) { return ((column - 1) / kZoneWidth + 1) * kZoneWidth + 1; }

}  // namespace splane
