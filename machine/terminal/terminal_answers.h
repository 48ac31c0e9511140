// The terminal's answers to the queries about what it can draw: its
// primary device attributes, its cell size in pixels or the size of its
// text area, the largest sixel image it draws, its foreground and
// background colours, whether it keeps synchronized updates and reports
// the changes of its colour theme, and its answer to the query image of the
// kitty graphics protocol. They arrive among
// the keys typed meanwhile; the key decoder knows them for answers, so no
// key is made of them, and they are taken out here.
#pragma once

#include <optional>
#include <string>

#include "machine/pictures/png_snapshot.h"
#include "machine/terminal/terminal_size.h"

namespace splane {

struct TerminalAnswers {
  bool device_attributes = false;          // the primary device attributes came
  bool sixel = false;                      // and they list attribute 4, sixel graphics
  std::optional<CellSize> cell{};          // a reported character cell size in pixels
  bool kitty = false;                      // the kitty graphics query image was taken
  std::optional<PixelSize> text_area{};    // the reported text area in pixels
  std::optional<PixelSize> sixel_limit{};  // the largest sixel image drawn
  std::optional<Colour> foreground{};      // the colours text is drawn in
  std::optional<Colour> background{};
  bool synchronized_output = false;  // updates held and shown at once (mode 2026)
  bool theme_reports = false;        // each change of its colour theme reported (mode 2031)
};

// Takes the terminal's answers out of the bytes read so far, noting them in
// `answers`, and leaves every other byte (the keys typed meanwhile, and
// the terminal's reports that its colour theme changed, which the keyboard
// hands on to the display) in place and in order. An answer whose rest has not arrived yet stays in
// `bytes` until it has.
void take_terminal_answers(std::string& bytes, TerminalAnswers& answers);

}  // namespace splane
