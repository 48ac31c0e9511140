// The one choice of how the graphics screen is shown on a terminal, made
// once the terminal has answered what it draws.
#pragma once

#include <memory>

#include "machine/terminal/graphics_view.h"
#include "machine/terminal/terminal_answers.h"

namespace splane {

// How the graphics screen may be shown: as the terminal's answers say
// (asked when the graphics screen is first shown: kitty images, else
// sixel, else braille), or always in the one way named, without asking
// what the terminal draws.
// `automatic_sixel_first` is the same choice with sixel images before kitty
// images, for a terminal whose kitty images are known to be unreliable.
enum class GraphicsChoice { automatic, automatic_sixel_first, braille, sixel, kitty };

// The terminal's own foreground and background where it told both, else
// the pictures' own colours.
PictureColours picture_colours(const TerminalAnswers& answers);

// The view, drawn in picture_colours and, for sixel images, within the
// largest image the terminal says it draws, in braille where the window's
// pixels cannot show what its cells can (sixel_or_braille_view.h).
std::unique_ptr<GraphicsView> choose_graphics_view(GraphicsChoice choice, const TerminalAnswers& answers);

}  // namespace splane
