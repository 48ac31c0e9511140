/*
 * Tests for kitty first, then sixel, and falls through to braille, handing the caller a new view.
 * A named choice ignores what the terminal said it draws.
 */
#include "machine/terminal/graphics_view_choice.h"

#include "machine/terminal/braille_view.h"
#include "machine/terminal/kitty_view.h"
#include "machine/terminal/sixel_or_braille_view.h"

namespace splane {

PictureColours picture_colours(const TerminalAnswers& answers) {
  // Both or neither: a stroke in the terminal's foreground on the
  // pictures' own background might not show.
  if (!answers.foreground || !answers.background) return {};
  return {*answers.foreground, *answers.background};
}

std::unique_ptr<GraphicsView> choose_graphics_view(GraphicsChoice choice, const TerminalAnswers& answers) {
  const bool open = choice == GraphicsChoice::automatic || choice == GraphicsChoice::automatic_sixel_first;
  // False when sixel was not answered, so the kitty test below still runs: with kitty alone the
  // view is kitty, with both answered it is sixel.
  const bool sixel_first = choice == GraphicsChoice::automatic_sixel_first && answers.sixel;
  const PictureColours colours = picture_colours(answers);
  if (choice == GraphicsChoice::kitty || (open && answers.kitty && !sixel_first)) {
    return std::make_unique<KittyView>(colours);
  }
  if (choice == GraphicsChoice::sixel || (open && answers.sixel)) {
    return std::make_unique<SixelOrBrailleView>(colours, answers.sixel_limit);
  }
  // Reached by a named braille choice, or an open one with neither answer.
  return std::make_unique<BrailleView>();
}

}  // namespace splane
