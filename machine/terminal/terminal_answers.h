// The terminal's answers to the queries about what it can draw: its
// primary device attributes, its cell size in pixels and its answer to the
// query image of the kitty graphics protocol. They arrive among
// the keys typed meanwhile; the key decoder knows them for answers, so no
// key is made of them, and they are taken out here.
#pragma once

#include <optional>
#include <string>

#include "machine/terminal/terminal_size.h"

namespace splane {

struct TerminalAnswers {
  bool device_attributes = false;  // the primary device attributes came
  bool sixel = false;              // and they list attribute 4, sixel graphics
  std::optional<CellSize> cell;    // a reported character cell size in pixels
  bool kitty = false;              // the kitty graphics query image was taken
};

// Takes the terminal's answers out of the bytes read so far, noting them in
// `answers`, and leaves every other byte (the keys typed meanwhile) in
// place and in order. An answer whose rest has not arrived yet stays in
// `bytes` until it has.
void take_terminal_answers(std::string& bytes, TerminalAnswers& answers);

}  // namespace splane
